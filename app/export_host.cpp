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

// The calculator has no keys and no end of a key script: an input point posts nothing, so a picture
// whose key checks look idle (a long stretch that draws nothing) goes on to its end.
void NoInput(bool) {}

// A picture that stops for the user to read a line of the band takes Enter and goes on.
void PassTheWait(void)
{
    PlatPostMessage(PLAT_MSG_CHAR, 13, 0, 13, false, false);
}

// The exports' questions are never asked of anyone: the harmless answer, No, without a word.
int16_t AnswerNo(const char *, const char *)
{
    return PLAT_ANSWER_NO;
}

// The headless presenter's surface without its key-script runner.
PresenterOps ExportPresenter;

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
    ExportPresenter = HeadlessPresenter;
    ExportPresenter.InputPoint = NoInput;
    ExportPresenter.WaitInput = PassTheWait;
    ExportPresenter.MessageBoxYesNo = AnswerNo;
    PlatUsePresenter(&ExportPresenter);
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
    ExportHost.EncodePng = PngEncode;
}
