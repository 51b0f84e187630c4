// The ".UGF" and ".GEO" writers: the fields of their data lines, the header as confirmed, the
// terminators, each flush of the picture written in the colour it was drawn with, a key ending the
// picture early, and a failed write.
#include <gtest/gtest.h>

#include "geometry/plot.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "tests/plotfile/plotfile_fixture.h"
#include "toolkit/toolkit_start.h"
#include "view/redraw.h"

namespace {

// The keys of the thickness dialogue and of the spacing entry that take what they offer.
const std::string kSetupKeys = "<Enter> <Enter> ";

void EmptyPicture(void)
{
    WID_SCREEN_RESET();
}

void SegmentGroup(Real32 a, Real32 b)
{
    GraphicsDevice.SetColor(14);
    BUF_CLEAR();
    PlotPolyline({{a, a}, {b, b}});
    BUF_FLUSH();
}

// Groups A, B and C, each a segment in colour 14; a key arrives while B is recorded, and the picture
// stops after the group it was drawing, as the section picture does.
void InterruptedPicture(void)
{
    SegmentGroup(1, 2);
    PlatPostMessage(PLAT_MSG_CHAR, 'k', 0, 0, false, false);
    SegmentGroup(3, 4);
    if (GraphicsDevice.KeyPressed())
        return;
    SegmentGroup(5, 6);
}

// Every kind of element in one group of colour 13: a polyline, segment pairs, a lone point, odd
// segment pairs, an empty element, and a label, which the ".GEO" file leaves out.
void EveryElementPicture(void)
{
    WID_SCREEN_RESET();
    GraphicsDevice.SetColor(13);
    BUF_CLEAR();
    PlotPolyline({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    BUF_BEGINPAIRS();
    for (Real32 p : {10.0f, 20.0f, 30.0f, 40.0f})
        BUF_POINT(p, -p, 0.5f);
    BUF_END();
    PlotPolyline({{123.456f, 0, -2}});
    BUF_BEGINPAIRS();
    for (Real32 p : {50.0f, 60.0f, 70.0f})
        BUF_POINT(p, p, p);
    BUF_END();
    BUF_BEGIN();
    BUF_END();
    BUF_LABEL(Cp866("N=1"), 0, 0, 0, 0, 1, 10, 8, 0);
    BUF_FLUSH();
}

bool FailFromLine3(int32_t line)
{
    return line < 3;
}

} // namespace

TEST(PlotDataLines, FieldsAreFiveWideWithTwoOrThreeDecimalsAndGrow)
{
    struct Case {
        Real32 value;
        const char *ugf, *geo;
    };
    const Case cases[] = {
        {123.456f, "123.46", "123.456"}, {0, " 0.00", "0.000"},        {-0.0f, " 0.00", "0.000"},
        {12.5f, "12.50", "12.500"},      {-3.25f, "-3.25", "-3.250"},  {-0.001f, "-0.00", "-0.001"},
        {5, " 5.00", "5.000"},           {-12345.5f, "-12345.50", "-12345.500"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UgfDataLine(c.value, c.value, 7), std::string(c.ugf) + " " + c.ugf + " 7") << c.value;
        EXPECT_EQ(GeoDataLine(c.value, c.value, c.value, 7),
                  std::string(c.geo) + " " + c.geo + " " + c.geo + " 7")
            << c.value;
    }
    EXPECT_EQ(UgfDataLine(12.5f, -3.25f, 15), "12.50 -3.25 15");
    EXPECT_EQ(UgfDataLine(0, -3.25f, 0), " 0.00 -3.25 0");
    EXPECT_EQ(UgfDataLine(0, 0, -1), " 0.00  0.00 -1");
}

TEST_F(PlotFileTest, AnEmptyPictureGivesTheHeaderAndTheTerminator)
{
    WID_RIS = EmptyPicture;
    EXPECT_EQ(RunWriter(PLOT_UGF, kSetupKeys + "<Enter>"), "     X     Y  PenNo\r\n 0.00  0.00 -1\r\n");
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(RunWriter(PLOT_GEO, "<Enter>"), "     X     Y    Z  PenNo\r\n 0 0 0 -1\r\n");
    EXPECT_EQ(OutputMode, 0);
}

TEST_F(PlotFileTest, TheHeaderIsLineOneAsConfirmed)
{
    WID_RIS = EmptyPicture;
    std::string erase;
    for (int i = 0; i < 19; i++)
        erase += "<Bksp> ";
    struct Case {
        std::string keys;
        const char *line1; // UTF-8
    };
    const Case cases[] = {
        {"<Enter>", "     X     Y  PenNo"},
        {erase + "<Enter>", ""},
        // the header is typed in the Cyrillic layout
        {erase + "Ctxtybt <Enter>", "Сечение"},
        {"<Space> 1 <Enter>", "     X     Y  PenNo 1"},
        // a line end typed into it would make it two lines
        {erase + "a <C-j> b <Enter>", "ф и"},
    };
    for (const Case &c : cases) {
        KeyboardLayout = 0;
        const std::vector<std::string> lines = FileLines(RunWriter(PLOT_UGF, kSetupKeys + c.keys));
        ASSERT_EQ(lines.size(), 2u) << c.keys;
        EXPECT_EQ(Utf8(lines[0]), c.line1) << c.keys;
        EXPECT_EQ(KeyboardLayout, 1) << c.keys; // the header prompt leaves the Cyrillic layout on
    }
    const std::vector<std::string> geo =
        FileLines(RunWriter(PLOT_GEO, erase + "<Bksp> <Bksp> <Bksp> <Bksp> <Bksp> Ctxtybt <Enter>"));
    ASSERT_EQ(geo.size(), 2u);
    EXPECT_EQ(Utf8(geo[0]), "Сечение");
}

TEST_F(PlotFileTest, EveryFlushIsPlottedWithThePenOfItsColour)
{
    const std::vector<std::string> lines = FileLines(RunWriter(PLOT_UGF, kSetupKeys + "<Enter>"));
    const std::vector<std::string> expected = {
        "     X     Y  PenNo",
        // the square in colour 14, which has no extra passes, and the post seen end on
        " 0.00  0.00 14", "100.00  0.00 0", "100.00 100.00 0", " 0.00 100.00 0", " 0.00  0.00 0",
        "150.00 50.00 14", "150.00 50.00 0",
        // the hatch segments in colour 11
        "10.00  0.00 11", "20.00  0.00 0", "30.00 100.00 11", "40.00 100.00 0",
        // the lone point in colour 12: its diamond
        "49.00 50.00 12", "50.00 49.00 0", "51.00 50.00 0", "50.00 51.00 0", "49.00 50.00 0",
        " 0.00  0.00 -1",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(PlotWatch.redraws, 1);
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(PlotPen, 12); // from the colour of the last flush
}

TEST_F(PlotFileTest, TheCoordinateFileHoldsEveryElementAsTheReplayDrawsIt)
{
    WID_RIS = EveryElementPicture;
    const std::vector<std::string> lines = FileLines(RunWriter(PLOT_GEO, "<Enter>"));
    const std::vector<std::string> expected = {
        "     X     Y    Z  PenNo",
        "1.000 2.000 3.000 13", "4.000 5.000 6.000 0", "7.000 8.000 9.000 0",
        // segment pairs: the colour, 0, the colour, 0
        "10.000 -10.000 0.500 13", "20.000 -20.000 0.500 0", "30.000 -30.000 0.500 13",
        "40.000 -40.000 0.500 0",
        // a lone point is one line
        "123.456 0.000 -2.000 13",
        // an odd last point has no partner
        "50.000 50.000 50.000 13", "60.000 60.000 60.000 0",
        " 0 0 0 -1",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(GraphicsDevice.GetColor(), 15);
    EXPECT_EQ(ExportColour, 15);
}

TEST_F(PlotFileTest, AKeyEndsThePictureButNotTheFile)
{
    WID_RIS = InterruptedPicture;
    struct Case {
        void (*writer)(std::FILE *, const Text &);
        std::string keys;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {PLOT_UGF, kSetupKeys + "<Enter>",
         {"     X     Y  PenNo", " 1.00  1.00 14", " 2.00  2.00 0", " 3.00  3.00 14", " 4.00  4.00 0",
          " 0.00  0.00 -1"}},
        {PLOT_GEO, "<Enter>",
         {"     X     Y    Z  PenNo", "1.000 1.000 0.000 14", "2.000 2.000 0.000 0", "3.000 3.000 0.000 14",
          "4.000 4.000 0.000 0", " 0 0 0 -1"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FileLines(RunWriter(c.writer, c.keys)), c.lines);
        EXPECT_EQ(OutputMode, 0);
        ASSERT_TRUE(GraphicsDevice.KeyPressed()); // the key is left for the caller
        EXPECT_EQ(GraphicsDevice.ReadKey(), 'k');
    }
}

TEST_F(PlotFileTest, ARepaintDuringThePictureDoesNotRunItAgainIntoTheFile)
{
    const std::string plain = RunWriter(PLOT_GEO, "<Enter>");
    ASSERT_EQ(PlotWatch.redraws, 1);
    DeviceHost.RepaintHook = &RepaintHook;
    RepaintHook = WID_REDRAW;
    PlotWatch.redraws = 0;
    // the repaint is asked for while the first group is drawn, before the second one is flushed
    WID_RIS = [] {
        if (PlotWatch.redraws == 0)
            PlatPostMessage(PLAT_MSG_PAINT, 0, 0, 0, false, false);
        PlotTestPicture();
    };
    EXPECT_EQ(RunWriter(PLOT_GEO, "<Enter>"), plain);
    EXPECT_EQ(PlotWatch.redraws, 1);
    EXPECT_EQ(RepaintHook, WID_REDRAW) << "the redraw is the repaint again afterwards";
    DeviceHost.RepaintHook = nullptr;
}

TEST_F(PlotFileTest, AFailedWriteWritesNothingMore)
{
    PlotWriteHook = FailFromLine3;
    const std::string bytes = RunWriter(PLOT_GEO, "<Enter>");
    EXPECT_EQ(bytes, "     X     Y    Z  PenNo\r\n0.000 0.000 0.000 14\r\n");
    EXPECT_TRUE(PlotFile.Failed);
    EXPECT_EQ(PlotFile.Lines, 3);
    EXPECT_EQ(PlotFile.File, nullptr);
    EXPECT_EQ(OutputMode, 0);
}
