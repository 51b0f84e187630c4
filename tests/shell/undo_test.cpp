// Undo and redo at the main menu driven by key scripts: every kind of change undone and redone with
// the saved files compared byte for byte, the line that names the step, the limit of the history,
// a redo dropped by a new change, and a load undone with the title of the section it replaced.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "section/profile_file.h"
#include "section/profiles.h"
#include "section/undo.h"
#include "tests/shell/shell_fixture.h"

namespace {

const std::string LEAVE = " <C-z> 0";

// A point typed at the point entry: "G", then X and Y, Z left as it is.
std::string Typed(int x, int y)
{
    return " G " + std::to_string(x) + " <Enter> " + std::to_string(y) + " <Enter> <Enter> ";
}

// Three rectangles 10 x 20 at (0, 0), (100, 0) and (200, 0); the cursor is left at (0, 0).
const std::string RECTANGLES = "1 1" + Typed(0, 0) + Typed(10, 20) + Typed(100, 0) + Typed(110, 20) + Typed(200, 0) +
                               Typed(210, 20) + "<Esc> <Esc> ";

// The section saved as NAME.ZEL, Enter keeping the title offered, and back to the main menu.
std::string Save(const char *name)
{
    return std::string(" 4 1 ") + name + " <Enter> <Enter> <Esc> ";
}

TEST_F(ShellRun, EveryChangeIsUndoneAndRedoneAsTheSavedFilesShow)
{
    struct Case {
        const char *what;
        std::string keys;
        const char *label;
    };
    const Case cases[] = {
        {"a rectangle added", "1 1" + Typed(300, 0) + Typed(320, 10) + "<Esc> <Esc>", "добавление профиля 4"},
        {"a standard profile added and placed", "1 2 <Esc> <Right> <Space> <Esc>", "добавление профиля 4"},
        {"a profile mirrored", "2 <Space> 5 <Space>", "изменение профиля 1"},
        {"a profile placed", "2 <Space> <Right> <Up> <Space>", "изменение профиля 1"},
        {"its dimensions", "2 <Space> 2 1 33 <Enter> <Esc> <Space>", "изменение профиля 1"},
        {"its hatching", "2 <Space> 4 0.5 <Enter> 30 <Enter> <Space>", "изменение профиля 1"},
        {"a profile copied", "5 <Space> <Right> <Space>", "копирование профиля 1"},
        {"a profile deleted", "3 <Space> <Esc>", "удаление профиля 1"},
        {"Mx", "7 12.5 <Enter>", "ввод Mx"},
        {"My on the calculation screen", "6 8 -3 <Enter> <Esc>", "ввод My"},
        {"N and its point", "9 100 <Enter>" + Typed(50, 60), "ввод N и точки приложения"},
        {"a file loaded", "4 2 <Enter> <Esc>", "ввод из файла A.ZEL"},
    };
    for (const Case &c : cases) {
        CopyExample("PLATE.ZEL");
        std::filesystem::rename(dir / "PLATE.ZEL", dir / "A.ZEL"); // the first file the chooser lists
        Run("<Ahead 100000> " + RECTANGLES + Save("B1") + c.keys + Save("B2") + "<Bksp> <Shot undo.png> <Esc>" +
            Save("B3") + "<C-y> <Shot redo.png> <Esc>" + Save("B4") + LEAVE);
        const std::string before = ReadBytes(dir / "B1.ZEL"), after = ReadBytes(dir / "B2.ZEL");
        EXPECT_NE(before, after) << c.what << ": the change changed nothing";
        EXPECT_EQ(ReadBytes(dir / "B3.ZEL"), before) << c.what << ": undone";
        EXPECT_EQ(ReadBytes(dir / "B4.ZEL"), after) << c.what << ": redone";
        EXPECT_TRUE(BandShows("undo.png", ("Отменено: " + std::string(c.label)).c_str())) << c.what;
        EXPECT_TRUE(BandShows("redo.png", ("Повторено: " + std::string(c.label)).c_str())) << c.what;
        KREMIKA_SHUTDOWN();
        for (const char *f : {"A.ZEL", "B1.ZEL", "B2.ZEL", "B3.ZEL", "B4.ZEL"})
            std::filesystem::remove(dir / f);
    }
}

TEST_F(ShellRun, UndoneStepsFollowOneAnotherAndTheMenuShowsTheSectionPutBack)
{
    // one Backspace after another goes on stepping back; the menu's count and Mx are those restored
    Run("<Ahead 100000> " + RECTANGLES + "7 5 <Enter> <Bksp> <Bksp> <Bksp> <Esc> <Shot undone.png>" + LEAVE);
    EXPECT_EQ(ProfileTable.Count, 1);
    EXPECT_EQ(LoadCase.Mx, 0);
    const MenuSnapshot menu = LastMenu("Конструктор сечений. Профилей");
    EXPECT_EQ(menu[0], ItemText("Конструктор сечений. Профилей", 1, 4, 0));
    EXPECT_EQ(menu[7], ItemText("Mx", 0, 6, 2));
}

TEST_F(ShellRun, AnItemChosenUnderTheUndoLineIsActedOnAtOnce)
{
    // the items stay on the panel under the line that names the step: "7" there enters Mx at once
    Run("<Ahead 100000> 7 1 <Enter> <Bksp> 7 9 <Enter> <Shot mx.png>" + LEAVE);
    EXPECT_EQ(LoadCase.Mx, 9);
    const MenuSnapshot menu = LastMenu("Конструктор сечений. Профилей");
    EXPECT_EQ(menu[7], ItemText("Mx", 9, 6, 2));
}

TEST_F(ShellRun, TheHistoryKeepsTheLastHundredChanges)
{
    std::string keys = "<Ahead 100000>";
    for (int i = 1; i <= 101; i++)
        keys += " 7 " + std::to_string(i) + " <Enter>";
    for (int i = 1; i <= 100; i++)
        keys += " <Bksp>";
    // Ctrl+Z after the last line goes on to the exit prompt
    Run(keys + " <Bksp> <Shot nothing.png>" + LEAVE);
    EXPECT_EQ(LoadCase.Mx, 1) << "the first change is beyond the limit";
    EXPECT_TRUE(BandShows("nothing.png", "Нечего отменять"));
}

TEST_F(ShellRun, NothingToUndoOrRedoIsSaidAndANewChangeDropsTheRedo)
{
    Run("<Ahead 100000> <Bksp> <Shot undo0.png> <Esc> <C-y> <Shot redo0.png> <Esc>"
        " 7 1 <Enter> 7 2 <Enter> <Bksp> <Esc> 8 3 <Enter> <C-y> <Shot redo1.png> <Esc>" +
        LEAVE);
    EXPECT_TRUE(BandShows("undo0.png", "Нечего отменять"));
    EXPECT_TRUE(BandShows("redo0.png", "Нечего повторять"));
    EXPECT_TRUE(BandShows("redo1.png", "Нечего повторять"));
    EXPECT_EQ(LoadCase.Mx, 1);
    EXPECT_EQ(LoadCase.My, 3);
}

TEST_F(ShellRun, ALoadUndoneBringsBackTheSectionItReplacedWithItsTitle)
{
    // started with PLATE, changed and never saved, then another file loaded over it
    CopyExample("PLATE.ZEL");
    CopyExample("ANGLES.ZEL");
    std::filesystem::rename(dir / "ANGLES.ZEL", dir / "A.ZEL");
    Run("<Ahead 100000> 7 9 <Enter> 4 2 <Enter> <Esc> <Bksp> <Esc>" + Save("B") + LEAVE, {"PLATE"});
    EXPECT_EQ(LoadCase.Mx, 9);
    KREMIKA_SHUTDOWN();
    // the same change saved with no load between: the same file, its title that of PLATE
    Run("<Ahead 100000> 7 9 <Enter>" + Save("C") + LEAVE, {"PLATE"});
    const std::string saved = ReadBytes(dir / "B.ZEL"), plate = ReadBytes(dir / "PLATE.ZEL");
    EXPECT_EQ(saved, ReadBytes(dir / "C.ZEL"));
    ASSERT_NE(saved.find('\n'), std::string::npos);
    EXPECT_EQ(saved.substr(0, saved.find('\n')), plate.substr(0, plate.find('\n'))) << "the title offered";
}

TEST_F(ShellRun, AnUndoneDeleteShowsThePictureAgain)
{
    Run("<Ahead 100000> " + RECTANGLES + "b 3 <Space> <Esc> <Bksp> <Shot undo_delete.png> <Esc>" + LEAVE);
    EXPECT_TRUE(PngMatchesGolden("shell/golden/undo_delete.png", (dir / "undo_delete.png").string()));
}

} // namespace
