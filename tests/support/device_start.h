// Starts the windowed device for a test the way the program's start-up does: the host layer on the
// given presenter, the window class, the device start-up, the table, the window and the surface.
#pragma once
#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"

inline void StartWindowedDevice(const PresenterOps *presenter)
{
    PlatReset();
    PlatUsePresenter(presenter);
    DeviceReset();
    RegisterHostClass();
    DeviceStart();
    FillDeviceDefaults(&GraphicsDevice);
    FillWindowedDevice(&GraphicsDevice);
    CreateHostWindow();
    GraphicsDevice.InitGraph();
}
