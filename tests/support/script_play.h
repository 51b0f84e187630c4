// A key script played in process by the headless presenter: the copy of the presenter a test changes
// slots of, the close request refused, and the designer's start-up with a command line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text866.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "shell/shell.h"

// In process the close request that follows the end of a script would end the test binary. It comes
// only when the code under test waited for more keys than the script holds: a fault of the run.
inline int16_t RefuseClose(const char *, const char *)
{
    ADD_FAILURE() << "the key script ran out before the code under test was done with the keys";
    return PLAT_ANSWER_NO;
}

// Gives the headless presenter the script, its shots written under shotDir, on a drawing area of the
// size, and makes *ops a copy of it that refuses to close; the caller sets its own slots of *ops, then
// hands it to PlatUsePresenter.
inline ::testing::AssertionResult ScriptedPresenter(const std::string &script, const std::filesystem::path &shotDir,
                                                    PresenterOps *ops, int32_t width = 640, int32_t height = 480)
{
    HeadlessOptions options;
    options.width = width;
    options.height = height;
    options.shotDir = shotDir.string();
    std::string error;
    if (!HeadlessConfigureText(options, script, &error))
        return ::testing::AssertionFailure() << error;
    *ops = HeadlessPresenter;
    ops->MessageBoxYesNo = RefuseClose;
    return ::testing::AssertionSuccess();
}

// The designer's start-up on the windowed device over the presenter in use, with the command line's
// arguments (UTF-8); *args holds them in CP866 for as long as the run.
inline void StartDesignerWith(const std::vector<std::string> &arguments, std::vector<Text> *args)
{
    DeviceReset();
    LinkWindowedDevice();
    args->clear();
    for (const std::string &a : arguments)
        args->push_back(Cp866(a));
    KREMIKA_START(static_cast<int>(args->size()), args->data());
}
