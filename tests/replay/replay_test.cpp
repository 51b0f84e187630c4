// The replay of a recorded group: what it draws for each kind of element and for labels, how a waiting
// key stops it, the flush dispatch, the extents of a group and of the picture, the nearest-object
// search and the nearer end, and a view zoomed so far that every point leaves the pixel range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "geometry/svg_out.h"
#include "tests/replay/replay_fixture.h"
#include "toolkit/stroke_font.h"
#include "view/hooks.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

namespace {

using Replay = RecordingReplay;
using ReplayPixels = WindowedReplay;

const char *const kDiamond329x206 = "M327,206 L329,204 L331,206 L329,208 L327,206 M329,206";

TEST_F(Replay, EachKindOfElementDrawsOnlyItsOwnPoints)
{
    struct Case {
        const char *name;
        std::function<void()> group;
        std::string trace; // the two solid line styles (after the elements, after the labels) follow
    } cases[] = {
        {"one point is the marker", [] { BUF_BEGIN(); Points({{10, 5}}); }, kDiamond329x206},
        {"one point of segment pairs is the marker too", [] { BUF_BEGINPAIRS(); Points({{10, 5}}); },
         kDiamond329x206},
        {"polyline", [] { BUF_BEGIN(); Points({{0, 0}, {10, 0}, {10, 10}}); },
         "M3 319,211,0 L3 329,211,0 L3 329,201,0"},
        {"segment pairs 1-4 draw 1-2 and 3-4",
         [] { BUF_BEGINPAIRS(); Points({{0, 0}, {10, 0}, {20, 0}, {30, 0}}); },
         "M3 319,211,0 L3 329,211,0 M3 339,211,0 L3 349,211,0"},
        {"an odd last point of segment pairs is left out",
         [] { BUF_BEGINPAIRS(); Points({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}); BUF_BEGIN(); },
         "M3 319,211,0 L3 329,211,0 M3 339,211,0 L3 349,211,0"},
        {"an empty element draws nothing, not its neighbour's point",
         [] { BUF_BEGIN(); BUF_BEGINPAIRS(); BUF_BEGIN(); Points({{0, 0}, {0, 10}}); },
         "M3 319,211,0 L3 319,201,0"},
        {"a polyline after segment pairs",
         [] {
             BUF_BEGINPAIRS();
             Points({{0, 0}, {10, 0}});
             BUF_BEGIN();
             Points({{20, 0}, {20, 5}, {25, 5}});
         },
         "M3 319,211,0 L3 329,211,0 M3 339,211,0 L3 339,206,0 L3 344,206,0"},
        {"nothing recorded", [] {}, ""},
    };
    for (const Case &c : cases) {
        RecordGroup(c.group);
        Recording.calls.clear();
        BUF_DRAW();
        EXPECT_EQ(CallTrace(), c.trace.empty() ? "S0 S0" : c.trace + " S0 S0") << c.name;
    }
}

TEST_F(Replay, LabelsFollowInTheStrokeFontAndNoColourIsSet)
{
    GraphicsDevice.SetColor(12);
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {10, 0}});
        Label("Mx", 0, 0, 20, 0, 0, 10);
        Label("\\Ж|", 5, -5, 5, -25, 15, -5, 1); // turned a quarter, lowered part, second glyph set
    });
    Recording.calls.clear();
    BUF_DRAW();
    const std::string replayed = CallTrace();

    Recording.calls.clear();
    DrawStrokeText(Cp866("Mx"), 319, 211, 339, 211, 319, 201, 0);
    const std::string first = CallTrace();
    Recording.calls.clear();
    DrawStrokeText(Cp866("\\Ж|"), 324, 216, 324, 236, 334, 216, 1);
    const std::string second = CallTrace();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The element in the device's colour as it stands: the replay sets none.
    EXPECT_EQ(replayed, "M3 319,211,0 L3 329,211,0 S0 " + first + " " + second + " S0");
}

TEST_F(Replay, AWaitingKeyStopsBeforeTheNextElementOrLabelWithSolidLines)
{
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {10, 0}});
        BUF_BEGIN();
        Points({{10, 5}});
        BUF_BEGINPAIRS();
        Points({{0, 10}, {10, 10}});
        Label("1", 0, 0, 10, 0, 0, 10);
        Label("2", 0, 20, 10, 20, 0, 30);
    });
    const std::string elements =
        "M3 319,211,0 L3 329,211,0 " + std::string(kDiamond329x206) + " M3 319,201,0 L3 329,201,0";
    Recording.calls.clear();
    DrawStrokeText(Cp866("1"), 319, 211, 329, 211, 319, 201, 0);
    const std::string firstLabel = CallTrace();
    ASSERT_FALSE(firstLabel.empty());
    struct Case {
        int keyAtPoll; // polls 1-3 come before the elements, 4 and 5 before the labels
        std::string trace;
    } cases[] = {
        {1, "S0"},
        {2, "M3 319,211,0 L3 329,211,0 S0"},
        {3, "M3 319,211,0 L3 329,211,0 " + std::string(kDiamond329x206) + " S0"},
        {4, elements + " S0 S0"},
        {5, elements + " S0 " + firstLabel + " S0"},
    };
    for (const Case &c : cases) {
        KeyPoll = KeyPollRecord{0, c.keyAtPoll};
        Recording.calls.clear();
        BUF_DRAW();
        ASSERT_FALSE(Recording.calls.empty());
        EXPECT_EQ(Recording.calls.back(), (RecordedCall{"SetLineStyle", {0, 0, 1}})) << c.keyAtPoll;
        EXPECT_EQ(KeyPoll.polls, c.keyAtPoll) << "polled on after the key";
        EXPECT_EQ(CallTrace(), c.trace) << c.keyAtPoll;
    }
}

TEST_F(ReplayPixels, AKeyQueuedBeforehandStaysAndNothingIsDrawn)
{
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {100, 0}});
        Label("A", 0, 0, 10, 0, 0, 10);
    });
    GraphicsDevice.SetLineStyle(1, 0, 1);
    EnqueueKey('x');
    BUF_DRAW();
    EXPECT_TRUE(Lit().empty());
    ASSERT_TRUE(GraphicsDevice.KeyPressed());
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'x');
    // The line style was left solid: a line afterwards has every pixel.
    GraphicsDevice.MoveTo(0, 0);
    GraphicsDevice.LineTo(20, 0);
    EXPECT_EQ(Lit().size(), 21u);
}

// The four values of a box, for comparisons.
std::vector<Real32> Box(const ExtentsRecord &e)
{
    return {e.xmin, e.ymin, e.xmax, e.ymax};
}

TEST_F(Replay, FlushDispatchesOnTheOutputMode)
{
    struct Case {
        int16_t mode;
        bool draws, widens;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, false}, {3, true, false},
                 {4, false, false}, {-1, false, false}}; // 2 and 3 draw before they write a plot file
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {10, 20}});
    });
    for (const Case &c : cases) {
        Extents = ExtentsRecord{-1, -2, 3, 4};
        ExtentsFirst = 1;
        OutputMode = c.mode;
        Recording.calls.clear();
        BUF_FLUSH();
        EXPECT_EQ(!CallTrace().empty(), c.draws) << c.mode;
        const std::vector<Real32> widened = {0, 0, 10, 20}, kept = {-1, -2, 3, 4};
        EXPECT_EQ(Box(Extents), c.widens ? widened : kept) << c.mode;
    }
    OutputMode = 0;
}

TEST_F(Replay, ExtentsTakeEveryPointAndTheFourthLabelCorner)
{
    RecordGroup([] {
        Points({{-50, 7}});   // recorded before any element begins: still a point of the group
        BUF_BEGIN();          // an empty element
        BUF_BEGIN();
        Points({{30, -20}});  // a one-point element
        BUF_BEGINPAIRS();
        Points({{0, 0}, {10, 10}});
        Label("A", 100, 0, 120, 10, 95, 20); // a turned box: its fourth corner (115, 30) is the top
    });
    ExtentsFirst = 1;
    Extents = ExtentsRecord{500, 500, 600, 600};
    BUF_EXTENTS(&Extents.xmin, &Extents.ymin, &Extents.xmax, &Extents.ymax);
    EXPECT_EQ(Box(Extents), (std::vector<Real32>{-50, -20, 120, 30}));
    EXPECT_EQ(ExtentsFirst, 0);

    // Without ExtentsFirst the next group widens the box.
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 45}, {-60, 0}});
    });
    BUF_EXTENTS(&Extents.xmin, &Extents.ymin, &Extents.xmax, &Extents.ymax);
    EXPECT_EQ(Box(Extents), (std::vector<Real32>{-60, -20, 120, 45}));
}

TEST_F(Replay, ExtentsOfAGroupWithNothingToMeasure)
{
    // A group whose point 1 is left from the group before, to be ignored.
    RecordGroup([] {
        BUF_BEGIN();
        Points({{1000, 1000}});
    });
    struct Case {
        const char *name;
        std::function<void()> group;
        std::vector<Real32> box;
    } cases[] = {
        {"nothing recorded", [] {}, {1, 2, 3, 4}},
        {"labels only", [] { Label("A", 5, 5, 15, 5, 5, 8); }, {5, 5, 15, 8}},
        {"elements without points start at the label, not at an old point",
         [] {
             BUF_BEGIN();
             Label("A", 5, 5, 15, 5, 5, 8);
         },
         {5, 5, 15, 8}},
        {"elements without points and no label", [] { BUF_BEGIN(); BUF_BEGINPAIRS(); }, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        RecordGroup(c.group);
        Extents = ExtentsRecord{1, 2, 3, 4};
        ExtentsFirst = 1;
        BUF_EXTENTS(&Extents.xmin, &Extents.ymin, &Extents.xmax, &Extents.ymax);
        EXPECT_EQ(Box(Extents), c.box) << c.name;
    }
}

// Picture hooks for the picture's extents: two groups in a tilted view, or nothing at all.
struct PictureRecord {
    std::vector<int16_t> modesSeen;
};
PictureRecord Picture;

void TwoGroupPicture(void)
{
    Picture.modesSeen.push_back(OutputMode);
    RecordGroup([] {
        BUF_BEGIN();
        BUF_POINT(0, 0, 0);
        BUF_POINT(10, 0, 5);
    });
    BUF_FLUSH();
    RecordGroup([] {
        BUF_BEGIN();
        BUF_POINT(-4, 3, 0);
    });
    BUF_FLUSH();
}

void EmptyPicture(void)
{
    Picture.modesSeen.push_back(OutputMode);
}

TEST_F(Replay, PictureExtentsRunThePictureWithoutDrawing)
{
    // A view turned a quarter about x: v is the world z, so the extents are taken in the view plane.
    SetTiltAboutX(ViewState.ViewMatrix, M_PI / 2);
    ViewState.ScaleX = ViewState.ScaleY = 7; // unscaled: the scale plays no part
    Picture = PictureRecord{};
    Extents = ExtentsRecord{-100, -100, 100, 100};
    WID_RIS = TwoGroupPicture;
    Real32 box[4] = {9, 9, 9, 9};
    BUF_GRAN(&box[0], &box[1], &box[2], &box[3]);
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(CallTrace(), "");
    EXPECT_EQ(Picture.modesSeen, (std::vector<int16_t>{1}));
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(box[k], (std::vector<Real32>{-4, 0, 10, 5})[k], 1e-5) << k;
    EXPECT_EQ(Box(Extents), (std::vector<Real32>{box[0], box[1], box[2], box[3]}));

    // A picture that records nothing leaves the extents of the computation before.
    WID_RIS = EmptyPicture;
    Real32 again[4] = {0, 0, 0, 0};
    BUF_GRAN(&again[0], &again[1], &again[2], &again[3]);
    EXPECT_EQ((std::vector<Real32>{again[0], again[1], again[2], again[3]}),
              (std::vector<Real32>{box[0], box[1], box[2], box[3]}));
    EXPECT_EQ(OutputMode, 0);
}

// What a picture run into a writer saw: the mode and the flush of each run, and the repaints that ran.
struct WriterRunRecord {
    std::vector<int16_t> modes;
    std::vector<void (*)(void)> flushes;
    int repaints;
};
WriterRunRecord WriterRun;

void CountRepaint(void)
{
    WriterRun.repaints++;
}

void OtherFlush(void) {}

// The picture of a writer's run; a repaint is asked for while it runs, as the window may at any poll.
void PictureAskingForARepaint(void)
{
    WriterRun.modes.push_back(OutputMode);
    WriterRun.flushes.push_back(BUF_FLUSH);
    (*DeviceHost.RepaintHook)();
}

TEST_F(Replay, APictureRunIntoAWriterHoldsTheRepaintAndRestoresWhatItChanged)
{
    void (*repaint)(void) = CountRepaint;
    void (**const hostRepaint)(void) = DeviceHost.RepaintHook;
    DeviceHost.RepaintHook = &repaint;
    WID_RIS = PictureAskingForARepaint;
    struct Case {
        int16_t mode;
        void (*flush)(void); // null: the mode's dispatch through BUF_FLUSH
    } cases[] = {{1, nullptr}, {2, nullptr}, {3, nullptr}, {OUTPUT_MODE_SVG, nullptr}, {0, OtherFlush}};
    for (const int16_t before : {int16_t{0}, int16_t{3}}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(before) + " before, mode " + std::to_string(c.mode));
            WriterRun = WriterRunRecord{};
            OutputMode = before;
            if (c.flush != nullptr)
                BUF_PICTURE(c.mode, c.flush);
            else
                BUF_PICTURE(c.mode);
            EXPECT_EQ(WriterRun.modes, (std::vector<int16_t>{c.mode}));
            EXPECT_EQ(WriterRun.flushes, (std::vector<void (*)(void)>{c.flush != nullptr ? c.flush : BUF_DISPATCH}));
            EXPECT_EQ(WriterRun.repaints, 0) << "a repaint ran the picture inside the writer's run";
            EXPECT_EQ(OutputMode, before);
            EXPECT_EQ(BUF_FLUSH, BUF_DISPATCH);
            EXPECT_EQ(repaint, CountRepaint) << "the repaint is the program's again afterwards";
        }
    }
    OutputMode = 0;
    DeviceHost.RepaintHook = hostRepaint;
}

TEST_F(Replay, PictureExtentsAtStartAreZeros)
{
    WID_RIS = EmptyPicture;
    Real32 box[4] = {9, 9, 9, 9};
    BUF_GRAN(&box[0], &box[1], &box[2], &box[3]);
    EXPECT_EQ((std::vector<Real32>{box[0], box[1], box[2], box[3]}), (std::vector<Real32>{0, 0, 0, 0}));
}

TEST_F(Replay, PickFindsTheNearestAndPrefersTheLaterOfEqualDistances)
{
    // The limit is the viewport's width in world units: 640 here, so the search starts at 640².
    const Real32 limit2 = 640.0f * 640.0f;
    struct Case {
        const char *name;
        std::function<void()> group;
        Real32 u, v;
        int16_t element;
        Real32 dist;
    } cases[] = {
        {"two elements at the same distance: the later",
         [] {
             BUF_BEGIN();
             Points({{0, 10}, {10, 10}});
             BUF_BEGIN();
             Points({{0, -10}, {10, -10}});
         },
         5, 0, 2, 100},
        {"the nearer segment of a polyline, and a nearer lone point",
         [] {
             BUF_BEGIN();
             Points({{0, 0}, {10, 0}, {10, 10}});
             BUF_BEGIN();
             Points({{13, 4}});
         },
         11, 5, 1, 1},
        {"a lone point",
         [] {
             BUF_BEGIN();
             Points({{0, 0}, {10, 0}});
             BUF_BEGIN();
             Points({{3, 3}});
         },
         4, 3, 2, 1},
        {"segment pairs are scanned as a polyline",
         [] {
             BUF_BEGINPAIRS();
             Points({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
         },
         15, 2, 1, 4},
        {"the top edge of a label",
         [] {
             BUF_BEGIN();
             Points({{0, 0}, {100, 0}});
             Label("AB", 0, 20, 40, 20, 0, 30);
         },
         20, 31, 0, 1},
        {"nothing nearer than the limit still ties with it",
         [] {
             BUF_BEGIN();
             Points({{5000, 0}, {6000, 0}});
         },
         0, 0, 1, limit2},
        {"an empty element ties with the limit as well", [] { BUF_BEGIN(); }, 0, 0, 1, limit2},
    };
    for (const Case &c : cases) {
        RecordGroup(c.group);
        int32_t tag = -1;
        int16_t element = -1;
        Real32 dist = limit2;
        BUF_PICK(c.u, c.v, 7, &tag, &element, &dist);
        EXPECT_EQ(element, c.element) << c.name;
        EXPECT_EQ(dist, c.dist) << c.name;
        EXPECT_EQ(tag, 7) << c.name;
    }

    // A second group at the same distance takes over; a farther one does not.
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 10}, {10, 10}});
    });
    int32_t tag = 0;
    int16_t element = 0;
    Real32 dist = limit2;
    BUF_PICK(5, 0, 1, &tag, &element, &dist);
    BUF_PICK(5, 0, 2, &tag, &element, &dist);
    EXPECT_EQ(tag, 2);
    BUF_PICK(5, 1, 3, &tag, &element, &dist);
    EXPECT_EQ(tag, 3);
    BUF_PICK(5, -1, 4, &tag, &element, &dist);
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(dist, 81);
}

TEST_F(Replay, PickEndGivesTheNearerEndAndTheFirstOnATie)
{
    RecordGroup([] {
        BUF_BEGIN();
        BUF_POINT(0, 0, 1);
        BUF_POINT(10, 4, 2);
        BUF_POINT(20, 0, 3);
        BUF_BEGIN(); // empty
        BUF_BEGIN();
        Points({{50, 50}});
    });
    struct Case {
        const char *name;
        int16_t element;
        Real32 u, v;
        std::vector<Real32> point;
        int16_t which;
    } cases[] = {
        {"the midpoint", 1, 10, 7, {0, 0, 1}, 1},
        {"nearer the last", 1, 10.5f, 0, {20, 0, 3}, 2},
        {"nearer the first", 1, 9.5f, 0, {0, 0, 1}, 1},
        {"a one-point element", 3, 0, 0, {50, 50, 0}, 1},
        {"a label's element number", 0, 0, 0, {-9, -9, -9}, -9},
        {"an empty element", 2, 0, 0, {-9, -9, -9}, -9},
        {"beyond the elements", 4, 0, 0, {-9, -9, -9}, -9},
    };
    for (const Case &c : cases) {
        Real32 x = -9, y = -9, z = -9;
        int16_t which = -9;
        BUF_PICKEND(c.u, c.v, c.element, &x, &y, &z, &which);
        EXPECT_EQ((std::vector<Real32>{x, y, z}), c.point) << c.name;
        EXPECT_EQ(which, c.which) << c.name;
        Real32 x2 = -9, y2 = -9, z2 = -9;
        BUF_PICKEND(c.u, c.v, c.element, &x2, &y2, &z2);
        EXPECT_EQ((std::vector<Real32>{x2, y2, z2}), c.point) << c.name << " (without which)";
    }

    RecordGroup([] {});
    Real32 x = -9, y = -9, z = -9;
    int16_t which = -9;
    BUF_PICKEND(0, 0, 1, &x, &y, &z, &which);
    EXPECT_EQ(which, -9) << "a group without elements";
}

TEST_F(ReplayPixels, AnExtremeZoomDrawsNoWrappedLine)
{
    // A hundred thousand pixels per world unit: points 1e6 units out lie 1e11 pixels out.
    ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 0.00001f;
    RecordGroup([] {
        BUF_BEGIN();
        Points({{1e6f, 1e6f}, {-1e6f, 1e6f}, {-1e6f, -1e6f + 1}}); // all beside the view
        BUF_BEGINPAIRS();
        Points({{1e6f, -1e6f}, {1e6f, 1e6f}, {-1e6f, 1e6f}, {1e6f, 1e6f}});
        BUF_BEGIN();
        Points({{1e6f, 0}}); // a marker far off
        BUF_BEGIN();
        Points({{-1e6f, -5e5f}, {1e6f, 5e5f}}); // the one line through the view, rising 1 in 2
        Label("FAR", 1e6f, 1e6f, 1e6f + 10, 1e6f, 1e6f, 1e6f + 5);
        // Starts at the centre, 100 pixels long, but 1e11 pixels high: its raised strokes would
        // leave the 16-bit range and come back across the view.
        Label("|1", 0, 0, 0.001f, 0, 0, 1e6f);
    });
    BUF_DRAW();
    const std::vector<std::pair<int, int>> lit = Lit();
    EXPECT_GE(lit.size(), 600u);
    for (const auto &p : lit) // on the line through the centre (319, 211), y downwards
        EXPECT_LE(std::abs((p.first - 319) + 2 * (p.second - 211)), 2) << p.first << "," << p.second;
}

} // namespace
