// The point entry: free points, cancels, typed coordinates, the pick of the nearest profile with
// its blink, and a pick that finds nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "section/pick.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "view/redraw.h"

namespace {

struct PickResult {
    int16_t index;
    Real32 x, y, z;
    KeyCode key;
};

PickResult Pick(int16_t mode, KeyCode pending = 0)
{
    PickResult r{-9, -1, -1, -1, pending};
    PICK_POINT(mode, &r.index, &r.x, &r.y, &r.z, &r.key);
    return r;
}

bool Blinked()
{
    for (int16_t ms : DialogWatch.delays)
        if (ms == PICK_BLINK_MS)
            return true;
    return false;
}

TEST_F(SectionScreen, PointsPicksAndCancels)
{
    struct Case {
        const char *what;
        int profiles;     // 0 none; 2 rectangles at (0, 0) and (100, 0); 3 also a copy of the second
        int16_t mode;
        std::string script;
        int16_t index;
        Real32 x, y;      // the point handed back
        KeyCode key;
    };
    const std::string offFirst = MoveTo(12, 10);   // 2 right of the first rectangle's edge
    const std::string nearSecond = MoveTo(95, 10); // 5 left of the second one
    const Case cases[] = {
        {"a free point", 0, 0, MoveTo(30, 40) + "<Space>", 0, 30, 40, ' '},
        {"a free point on a profile", 2, 0, MoveTo(5, 0) + "<Space>", 0, 5, 0, ' '},
        {"a click is a free point", 2, 0, ClickAt("L", 5, 0), 0, 5, 0, ' '},
        {"Enter cancels at the cursor's point", 2, 0, offFirst + "<Enter>", -1, 12, 10, 13},
        {"a right click too", 2, 2, ClickAt("R", 12, 10), -1, 12, 10, 13},
        {"Esc while picking", 2, 2, offFirst + "<Esc>", -1, 12, 10, 27},
        {"a letter with no meaning", 2, 0, offFirst + "w", -1, 12, 10, 'w'},
        {"a pick of nothing", 0, 2, offFirst + "<Space>", 0, 12, 10, 'H'},
        {"H of nothing in mode 0", 0, 0, offFirst + "H", 0, 12, 10, 'H'},
        // a pick snaps to the outline's end, the rectangle's first corner
        {"space picks in mode 2", 2, 2, offFirst + "<Space>", 1, 0, 0, 'H'},
        {"and gives Q in mode 1", 2, 1, nearSecond + "<Space>", 2, 100, 0, 'Q'},
        {"a click picks", 2, 2, ClickAt("L", 95, 10), 2, 100, 0, 'H'},
        {"q picks in mode 0", 2, 0, nearSecond + "q", 2, 100, 0, 'q'},
        {"the later of two equal profiles", 3, 2, nearSecond + "h", 3, 100, 0, 'h'},
    };
    for (const Case &c : cases) {
        PROF_START();
        if (c.profiles >= 2) {
            Add(KIND_RECTANGLE, 0, 0, 10, 20);
            Add(KIND_RECTANGLE, 100, 0, 10, 20);
        }
        if (c.profiles >= 3)
            Add(KIND_RECTANGLE, 100, 0, 10, 20);
        ViewState.LastPoint = WorldPointRecord{0, 0, 0};
        DialogWatch.delays.clear();
        Play(c.script);
        const PickResult r = Pick(c.mode);
        EXPECT_EQ(r.index, c.index) << c.what;
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.y, c.y) << c.what;
        EXPECT_EQ(r.z, 0) << c.what;
        EXPECT_EQ(r.key, c.key) << c.what;
        EXPECT_EQ(Blinked(), c.index > 0) << c.what << ": a blink only for a profile picked";
        // the cursor stays where the point is: on the picked end, else where it was left
        EXPECT_EQ(ViewState.LastPoint.x, c.x) << c.what;
        EXPECT_EQ(ViewState.LastPoint.y, c.y) << c.what;
        EXPECT_EQ(ViewState.LastUV[0], c.x) << c.what;
    }
}

TEST_F(SectionScreen, TypedCoordinatesStartFromTheCursor)
{
    struct Case {
        std::string script;
        Real32 x, y, z;
    };
    const Case cases[] = {
        {MoveTo(30, 40) + "G 5 <Enter> -6.5 <Enter> <Enter>", 5, -6.5f, 0},
        {MoveTo(30, 40) + "k <Esc> 7 <Enter> 2 <Enter>", 30, 7, 2}, // a cancelled X keeps the cursor's
    };
    for (const Case &c : cases) {
        Play(c.script);
        const PickResult r = Pick(2);
        EXPECT_EQ(r.index, 0) << c.script;
        EXPECT_EQ(r.x, c.x) << c.script;
        EXPECT_EQ(r.y, c.y) << c.script;
        EXPECT_EQ(r.z, c.z) << c.script;
    }
}

TEST_F(SectionScreen, APickedProfileBlinksOffAndOn)
{
    Add(KIND_RECTANGLE, 0, 0, 10, 20);
    WID_REDRAW();
    // a point of the rectangle's top edge, far from the cursor's hairs
    DialogWatch.watchX = PixelX(5);
    DialogWatch.watchY = PixelY(20);
    ASSERT_EQ(SurfacePixel(DialogWatch.watchX, DialogWatch.watchY), Palette[15]);
    Play(MoveTo(40, -30) + "<Space>");
    const PickResult r = Pick(2);
    ASSERT_EQ(r.index, 1);
    ASSERT_EQ(DialogWatch.delays, (std::vector<int16_t>{PICK_BLINK_MS}));
    EXPECT_EQ(DialogWatch.watchedAtDelay[0], Palette[0]) << "off during the blink";
    EXPECT_EQ(SurfacePixel(DialogWatch.watchX, DialogWatch.watchY), Palette[15]) << "on after it";
}

} // namespace
