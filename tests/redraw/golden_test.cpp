// The full redraw of a recorded picture, pixel for pixel against reference images: polylines, segment
// pairs, one-point elements, an arc and labels with raised and lowered parts, in several colours.
#include <gtest/gtest.h>

#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/test_picture.h"
#include "tests/support/golden.h"
#include "view/hooks.h"
#include "view/redraw.h"
#include "view/views.h"

namespace {

// The view the designer starts in, on the test picture.
void StartUpView()
{
    WID_RIS = TestPicture;
    WID_START_VIEW();
}

} // namespace

TEST_F(DesignerScreen, RedrawAtTheStartUpView)
{
    StartUpView();
    WID_REDRAW();
    ExpectSurfaceMatches("redraw/golden/start_view.png");
}

TEST_F(DesignerScreen, RedrawInStandardView4WithThePlaneFrame)
{
    StartUpView();
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    ViewState.PlaneFrameOn = 1;
    WID_REDRAW();
    ExpectSurfaceMatches("redraw/golden/standard_view_4.png");
}
