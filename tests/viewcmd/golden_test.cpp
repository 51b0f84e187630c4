// Whole screens of the view commands, pixel for pixel against reference images: the four windows of
// the test picture, and the band's thumbnails of the user and the standard views.
#include <string>

#include <gtest/gtest.h>

#include "geometry/replay.h"
#include "tests/support/golden.h"
#include "tests/support/test_picture.h"
#include "tests/viewcmd/viewcmd_fixture.h"
#include "view/commands.h"
#include "view/hooks.h"
#include "view/redraw.h"

namespace {

// The view the designer starts in, on the test picture with its real extents.
void StartUpView()
{
    WID_RIS = TestPicture;
    WID_GRAN = BUF_GRAN;
    WID_START_VIEW();
}

// User view n: standard view 10 - n tilted up n steps, at the start-up scale.
void StoreUserViews()
{
    for (int16_t n = 1; n <= USER_VIEWS; n++) {
        WID_LOAD_VIEW(VIEW_STANDARD, static_cast<int16_t>(10 - n));
        for (int k = 0; k < n; k++)
            WID_TILT_UP();
        WID_STORE_VIEW(VIEW_USER, n);
    }
    WID_LOAD_VIEW(VIEW_STANDARD, 1);
}

} // namespace

// Standard views 1, 2 and 3 and window 7's view 4, each window then fitted to the picture.
TEST_F(ViewCommands, FourWindowsOfTheTestPicture)
{
    StartUpView();
    WID_REDRAW();
    WID_COMMAND('$');
    WID_COMMAND(2);
    ExpectSurfaceMatches("viewcmd/golden/four_windows.png");
}

TEST_F(ViewCommands, ThumbnailsOfTheRecallPrompts)
{
    struct Case {
        std::string keys;
        const char *reference;
    };
    const Case cases[] = {
        {"q", "viewcmd/golden/user_thumbnails.png"},       // no view chosen: the user views stay shown
        {"07", "viewcmd/golden/standard_thumbnails.png"}, // standard view 7 chosen
    };
    for (const Case &c : cases) {
        StartUpView();
        StoreUserViews();
        WID_REDRAW();
        QueueKeys(c.keys);
        WID_COMMAND('v');
        ExpectSurfaceMatches(c.reference);
    }
}
