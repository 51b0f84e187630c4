// The profile parameter dialog: the items of every kind, an edited dimension, the pipe's derived
// dimension, a cancelled entry, and a placed profile whose outline follows the change on the screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "section/dialog.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/golden.h"
#include "toolkit/toolkit_start.h"

namespace {

struct Dims {
    Real32 d[6];
};

Dims Dialog(int16_t slot, int16_t kind, Dims in)
{
    PROF_DIALOG(slot, kind, &in.d[0], &in.d[1], &in.d[2], &in.d[3], &in.d[4], &in.d[5]);
    return in;
}

bool StartsWith(const std::string &s, const std::string &head)
{
    return s.rfind(head, 0) == 0;
}
bool EndsWith(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(SectionScreen, EveryKindShowsItsDimensionsUnderItsLabels)
{
    struct Case {
        int16_t kind;
        const char *title;
        std::vector<std::pair<const char *, const char *>> items; // label, value shown
    };
    // Dimension k holds k + 0.25, so each value names the dimension its item edits.
    const Case cases[] = {
        {1, "Прямоугольник", {{"Ширина", "1.25"}, {"Высота", "2.25"}}},
        {2, "Уголок",
         {{"Ширина полки  1", "1.25"}, {"Толщина полки 1", "3.25"}, {"Радиус скругления", "5.25"},
          {"Ширина полки  2", "2.25"}, {"Толщина полки 2", "4.25"}}},
        {3, "Тавр",
         {{"Ширина основания", "1.25"}, {"Толщина основания", "3.25"}, {"Радиус скругления", "5.25"},
          {"Ширина полки", "2.25"}, {"Толщина полки", "4.25"}}},
        {4, "Швеллер",
         {{"Ширина полки", "1.25"}, {"Толщина полки", "3.25"}, {"Радиус скругления", "5.25"},
          {"Высота стенки", "2.25"}, {"Толщина стенки", "4.25"}}},
        {5, "Двутавр",
         {{"Ширина полки", "1.25"}, {"Толщина полки", "3.25"}, {"Радиус скругления", "5.25"},
          {"Высота стенки", "2.25"}, {"Толщина стенки", "4.25"}}},
        {6, "Труба", {{"Диаметр внешний", "1.25"}, {"Диаметр внутренний", "2.25"}, {"Толщина стенки", "3.25"}}},
        {7, "Болт", {{"Диаметр", "1.25"}, {"Толщина пакета", "3.25"}}},
    };
    const Dims start{{1.25f, 2.25f, 3.25f, 4.25f, 5.25f, 6.25f}};
    for (const Case &c : cases) {
        Play("<Esc>");
        const Dims out = Dialog(0, c.kind, start);
        EXPECT_EQ(MenuButtons.itemCount, static_cast<int16_t>(c.items.size())) << c.title;
        EXPECT_EQ(Utf8(MenuItems[0]), c.title);
        for (size_t i = 0; i < c.items.size(); i++) {
            const std::string item = Utf8(MenuItems[i + 1]);
            EXPECT_TRUE(StartsWith(item, c.items[i].first)) << c.title << ": " << item;
            EXPECT_TRUE(EndsWith(item, std::string(" ") + c.items[i].second)) << c.title << ": " << item;
        }
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(out.d[k], start.d[k]) << c.title << ": Esc changes nothing";
    }
    EXPECT_EQ(ProfileTable.Count, 0) << "a new profile is not put into the table";

    // Any other kind ends the dialog before it shows anything or reads a key.
    for (int16_t kind : {0, 8, -1}) {
        MENU_START();
        Play("");
        Dialog(0, kind, start);
        EXPECT_EQ(MenuButtons.itemCount, 0) << kind;
    }
}

TEST_F(SectionScreen, ChosenItemsEditTheirDimension)
{
    struct Case {
        const char *what;
        int16_t kind;
        Dims in;
        const char *script;
        Dims out;
    };
    const Dims ibeam{{20, 20, 2, 2, 2, 0}};
    const Dims pipe{{20, 16, 2, 2, 2, 0}};
    const Dims skewedPipe{{20, 16, 5, 2, 2, 0}}; // a wall that does not fit the diameters
    const Case cases[] = {
        {"the I-beam's height", 5, ibeam, "4 30 <Enter> <Esc>", {{20, 30, 2, 2, 2, 0}}},
        {"two items in turn", 5, ibeam, "1 24 <Enter> 5 1.5 <Enter> ]", {{24, 20, 2, 1.5f, 2, 0}}},
        {"a cancelled entry keeps the dialog open", 1, {{10, 20, 0, 0, 0, 0}}, "1 <Esc> 2 5 <Enter> <Esc>",
         {{10, 5, 0, 0, 0, 0}}},
        {"digits beyond the items do nothing", 7, {{8, 0, 12, 0, 0, 0}}, "3 9 0 2 4 <Enter> <Esc>",
         {{8, 0, 4, 0, 0, 0}}},
        // the pipe: the inner diameter sets the wall, the outer diameter and the wall the inner one
        {"the pipe's inner diameter", 6, pipe, "2 12 <Enter> <Esc>", {{20, 12, 4, 2, 2, 0}}},
        {"then its wall", 6, pipe, "2 12 <Enter> 3 3 <Enter> <Esc>", {{20, 14, 3, 2, 2, 0}}},
        {"the pipe's outer diameter", 6, pipe, "1 30 <Enter> <Esc>", {{30, 26, 2, 2, 2, 0}}},
        {"an accepted empty entry", 6, skewedPipe, "3 <Enter> <Esc>", {{20, 10, 5, 2, 2, 0}}},
        {"a cancelled one changes neither", 6, skewedPipe, "2 <Esc> 1 [ 3 <Esc> <Esc>", skewedPipe},
    };
    for (const Case &c : cases) {
        Play(c.script);
        const Dims out = Dialog(0, c.kind, c.in);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(out.d[k], c.out.d[k]) << c.what << ": D" << k + 1;
    }
}

TEST_F(SectionScreen, APlacedProfileIsStoredAndRedrawnAfterEveryChange)
{
    // mirrored, so the beam hangs from its reference point: its far flange ends at y = 5, and at
    // y = -5 once it is 30 high
    Add(KIND_IBEAM, 40, 25, 20, 20);
    ProfileTable.Mirror[1] = 1;
    WID_REDRAW();
    const int oldTopX = PixelX(48), oldTopY = PixelY(5), newTopY = PixelY(-5);
    ASSERT_EQ(SurfacePixel(oldTopX, oldTopY), Palette[15]);
    ASSERT_EQ(SurfacePixel(oldTopX, newTopY), Palette[0]);
    DialogWatch.pictures = 0;

    Play("4 30 <Enter> <Esc>");
    // what the caller passes is replaced by the slot's own values
    const Dims out = Dialog(1, KIND_RECTANGLE, Dims{{1, 1, 1, 1, 1, 1}});
    EXPECT_EQ(out.d[1], 30);
    EXPECT_EQ(out.d[0], 20);
    EXPECT_EQ(ProfileTable.D2[1], 30);
    EXPECT_EQ(ProfileTable.Kind[1], KIND_IBEAM);
    EXPECT_EQ(ProfileTable.Mirror[1], 1) << "the header is kept";
    EXPECT_EQ(ProfileTable.X[1], 40);
    EXPECT_EQ(ProfileTable.Y[1], 25);
    EXPECT_EQ(ProfileTable.Count, 1);
    EXPECT_EQ(SurfacePixel(oldTopX, oldTopY), Palette[0]) << "the old outline removed";
    EXPECT_EQ(SurfacePixel(oldTopX, newTopY), Palette[15]) << "the new one drawn";
    EXPECT_EQ(DialogWatch.pictures, 0) << "only the outline is redrawn, not the picture";

    // A slot beyond the profiles in use is not edited: nothing shown, read or written.
    MENU_START();
    Play("");
    const Dims beyond = Dialog(2, KIND_IBEAM, Dims{{1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(beyond.d[1], 2);
    EXPECT_EQ(MenuButtons.itemCount, 0);
    EXPECT_EQ(ProfileTable.Count, 1);
}

TEST_F(SectionScreen, IBeamDialogMatchesTheReference)
{
    Add(KIND_IBEAM, 0, 0, 20, 20);
    FitWorldWindow(-30, -5, 30, 35);
    WID_STORE_VIEW(VIEW_WINDOW, 1);
    WID_REDRAW();
    Play("4 30 <Enter> <Shot ibeam_dialog.png> <Esc>");
    Dialog(1, KIND_IBEAM, Dims{});
    EXPECT_TRUE(PngMatchesGolden("dialogs/golden/ibeam_dialog.png", (dir / "ibeam_dialog.png").string()));
}

} // namespace
