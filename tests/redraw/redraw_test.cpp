// The axis tripod, the work-plane frame, the overlay of the aids, the redraw cycle and the default
// crosshair, on the windowed device.
#include <string>

#include <gtest/gtest.h>

#include "tests/redraw/redraw_fixture.h"
#include "tests/toolkit/recording_device.h"
#include "tests/view/view_fixture.h"
#include "toolkit/stroke_font.h"
#include "view/redraw.h"
#include "view/views.h"

namespace {

// The tripod of the identity view at (100, 100), 40 pixels long, drawn from the positions worked out by
// hand: X 40 pixels right, Y 40 up, Z a point; each label 1.25 times as far out, 2 left and 3 below.
std::vector<uint32_t> HandDrawnTripod()
{
    FillSurface(0);
    GraphicsDevice.SetColor(15);
    GraphicsDevice.MoveTo(100, 100);
    GraphicsDevice.LineTo(140, 100);
    DrawText("X", 148, 103, 7, 7);
    GraphicsDevice.MoveTo(100, 100);
    GraphicsDevice.LineTo(100, 60);
    DrawText("Y", 98, 53, 7, 7);
    GraphicsDevice.MoveTo(100, 100);
    GraphicsDevice.LineTo(100, 100);
    DrawText("Z", 98, 103, 7, 7);
    return Snapshot();
}

std::vector<uint32_t> Tripod()
{
    FillSurface(0);
    GraphicsDevice.SetColor(15);
    WID_TRIPOD(100, 100, 40);
    return Snapshot();
}

void SetFarView()
{
    ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 0.00001f;
    ViewState.ShiftX = 1e6f;
    ViewState.ShiftY = -1e6f;
}

// A few lines under the aids, so that their exclusive-or meets a picture.
void SomePicture()
{
    FillSurface(0);
    GraphicsDevice.SetColor(12);
    for (int16_t x = 30; x < 600; x += 37) {
        GraphicsDevice.MoveTo(x, 5);
        GraphicsDevice.LineTo(static_cast<int16_t>(640 - x), 415);
    }
}

} // namespace

TEST_F(DesignerScreen, TripodOfTheIdentityView)
{
    const std::vector<uint32_t> expected = HandDrawnTripod();
    const std::vector<uint32_t> drawn = Tripod();
    EXPECT_TRUE(drawn == expected);
    // the device viewport is the window inset by 1: the X line ends at surface x 141, Y at y 61
    EXPECT_NE(SurfacePixel(141, 101), 0u);
    EXPECT_EQ(SurfacePixel(142, 101), 0u);
    EXPECT_NE(SurfacePixel(101, 61), 0u);
    EXPECT_EQ(SurfacePixel(101, 60), 0u);

    // however far the origin lies off the window, the tripod shows the same orientation
    SetFarView();
    EXPECT_TRUE(Tripod() == expected);
}

TEST_F(DesignerScreen, FarViewShowsOnlyTheTripod)
{
    SetFarView();
    ViewState.PlaneFrameOn = 1;
    FillSurface(0);
    WID_AXES();
    const std::vector<uint32_t> axes = Snapshot();
    EXPECT_FALSE(ChangedSince(std::vector<uint32_t>(axes.size(), 0)).empty());
    FillSurface(0);
    WID_DRAW_OVERLAY();
    EXPECT_TRUE(Snapshot() == axes) << "no grid dot and no frame line wraps into the window";
}

TEST_F(DesignerScreen, OverlayTwiceLeavesThePicture)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    ViewState.PlaneFrameOn = 1;
    SomePicture();
    const std::vector<uint32_t> picture = Snapshot();
    WID_DRAW_OVERLAY();
    EXPECT_GT(ChangedSince(picture).size(), 500u);
    WID_DRAW_OVERLAY();
    EXPECT_TRUE(ChangedSince(picture).empty());
}

TEST_F(DesignerScreen, EachAidFollowsItsFlag)
{
    struct Case {
        int16_t axes, grid, frame;
    };
    const std::vector<uint32_t> black(640 * 480, 0);
    for (const Case &c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}}) {
        ViewState.AxesOn = c.axes;
        ViewState.GridOn = c.grid;
        ViewState.PlaneFrameOn = c.frame;
        FillSurface(0);
        WID_DRAW_OVERLAY();
        const auto changed = ChangedSince(black);
        const PixelBox box = BoxOf(changed);
        const std::string flags = std::to_string(c.axes) + std::to_string(c.grid) + std::to_string(c.frame);
        if (c.axes + c.grid + c.frame == 0) {
            EXPECT_TRUE(changed.empty());
        } else if (c.axes) {
            // the tripod at (50, height - 50) of the window inset by 1
            EXPECT_FALSE(changed.empty());
            EXPECT_GE(box.left, 45) << box;
            EXPECT_LE(box.right, 115) << box;
            EXPECT_GE(box.top, 310) << box;
            EXPECT_LE(box.bottom, 390) << box;
        } else if (c.grid) {
            // step 10 around the centre (320, 212) of the surface: a dot every 10 pixels both ways
            EXPECT_EQ(changed.size(), 63u * 43u);
            for (const auto &[x, y] : changed)
                ASSERT_TRUE(x % 10 == 0 && y % 10 == 2) << x << ", " << y;
        } else {
            // 160 x 113.12 world units at scale 1 around the centre pixel
            EXPECT_EQ(box, (PixelBox{240, 155, 400, 269}));
        }
    }
}

TEST(PlaneFrame, AQuarterOfA640PixelWindowAtScale1)
{
    ResetTestView();
    Real32 a = 0, b = 0;
    PlaneFrameHalfSides(&a, &b);
    EXPECT_EQ(2 * a, 160.0f);
    EXPECT_FLOAT_EQ(2 * b, 113.12f);
}

TEST(Redraw, PictureThenAidsWithThePointerHidden)
{
    ToolkitStart();
    WID_START();
    InstallRecordingDevice(640, 480);
    ResetTestView();
    ViewState.AxesOn = 1;
    GraphicsDevice.HideMouse = [] { Record("HideMouse", {}); };
    GraphicsDevice.ShowMouse = [] { Record("ShowMouse", {}); };
    WID_RIS = [] { Record("Picture", {}); };
    WID_OVERLAY = [] { Record("OverlaySlot", {}); };
    WID_REDRAW();
    const std::vector<RecordedCall> &calls = Recording.calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "HideMouse");
    EXPECT_EQ(calls[1].op, "Picture");
    EXPECT_EQ(calls[2], (RecordedCall{"SetWriteMode", {1}})) << "the tripod follows the picture";
    EXPECT_EQ(calls.back().op, "ShowMouse");
    for (const RecordedCall &c : calls)
        EXPECT_NE(c.op, "OverlaySlot") << "the redraw draws the aids itself";
}

TEST_F(DesignerScreen, CrosshairTwiceLeavesThePicture)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    SomePicture();
    const std::vector<uint32_t> picture = Snapshot();
    WID_CURSOR_SHAPE(10, 20, 30);
    const PixelBox box = BoxOf(ChangedSince(picture));
    EXPECT_GT(box.right - box.left, 560) << "the hairs cross the window: " << box;
    EXPECT_GT(box.bottom - box.top, 400) << box;
    WID_CURSOR_SHAPE(10, 20, 30);
    EXPECT_TRUE(ChangedSince(picture).empty());
}
