// The band of a shot against the text on row 0 of the band, as a failure report leaves it: the
// text is drawn on the surface as the program draws it, and the band's pixels compared.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/png_image.h"
#include "toolkit/screen.h"
#include "toolkit/view_state.h"
#include "base/text866.h"

inline ::testing::AssertionResult BandShowsText(const std::filesystem::path &shot, const char *utf8)
{
    std::vector<uint32_t> taken;
    int32_t w = 0, h = 0;
    if (!PngRead(shot.string(), &taken, &w, &h))
        return ::testing::AssertionFailure() << "no shot " << shot;
    ShowPrompt(0, Cp866(utf8));
    int32_t sw = 0, sh = 0;
    const uint32_t *now = PlatSurface(&sw, &sh);
    if (sw != w || sh != h)
        return ::testing::AssertionFailure() << "the shot is " << w << " x " << h;
    int differ = 0;
    for (int32_t y = ViewState.DrawHeight; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            differ += taken[static_cast<size_t>(y * w + x)] != now[y * w + x];
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels of the band differ from \"" << utf8 << "\"";
}
