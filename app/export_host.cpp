// The exports' host table filled with the headless presenter and the windowed device.
#include "app/export_host.h"

#include <cstdint>
#include <string>

#include "calc/export.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/png_image.h"
#include "platform/presenter.h"

namespace {

// The platform and the device from their start, so that a second export start finds nothing of the
// first; then the headless surface of the size asked and the windowed device drawing on it.
bool UseHeadlessSurface(int32_t width, int32_t height, std::string *error)
{
    PlatReset();
    DeviceReset();
    HeadlessOptions options;
    options.width = width;
    options.height = height;
    if (!HeadlessConfigure(options, error))
        return false;
    PlatUsePresenter(&HeadlessPresenter);
    LinkWindowedDevice();
    return true;
}

const uint32_t *SurfacePixels(int32_t *width, int32_t *height)
{
    return PlatSurface(width, height);
}

} // namespace

void LinkExportHost(void)
{
    ExportHost.UseSurface = UseHeadlessSurface;
    ExportHost.Surface = SurfacePixels;
    ExportHost.WritePng = PngWrite;
}
