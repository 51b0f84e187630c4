// The ".UGF" converter: the plot files of the plot writer drawn segment for segment in the colours of
// their pens, what an old file may hold, and bad input named by its line with nothing written.
#include "calc/ugf_convert.h"

#include "tests/exports/export_fixture.h"

namespace {

struct Segment {
    int colour;
    UV a, b;
};

// The segments a plot file draws, read here independently of the converter: each draw from the pen's
// position, in the base colour of the pen that travelled last.
std::vector<Segment> PlotSegments(const std::string &bytes)
{
    std::vector<Segment> out;
    for (const Stroke &s : UgfStrokes(bytes))
        for (size_t k = 0; k + 1 < s.points.size(); k++)
            out.push_back(Segment{UGF_PEN_COLOUR(static_cast<int16_t>(s.colour)), s.points[k], s.points[k + 1]});
    return out;
}

std::vector<Segment> SvgSegments(const XmlElement &svg)
{
    std::vector<Segment> out;
    for (const Stroke &s : SvgStrokes(svg)) {
        for (size_t k = 0; k + 1 < s.points.size(); k++)
            out.push_back(Segment{s.colour, s.points[k], s.points[k + 1]});
        if (s.closed)
            out.push_back(Segment{s.colour, s.points.back(), s.points.front()});
    }
    return out;
}

using UgfConvertTest = ExportTest;

} // namespace

TEST_F(UgfConvertTest, PlotFilesOfTheWriterDrawTheSameSegments)
{
    for (const char *name : {"plate.UGF", "plate_view4.UGF", "pipebolt.UGF", "pipebolt_view4.UGF"}) {
        SCOPED_TRACE(name);
        const std::string in = TestDataPath(std::string("plotfile/golden/") + name);
        const std::string out = (dir / "out.svg").string();
        std::string error;
        ASSERT_TRUE(UGF_TO_SVG(in, out, false, &error)) << error;
        XmlElement root;
        ASSERT_TRUE(ParseXml(ReadBytes(out), &root));
        const std::vector<Segment> want = PlotSegments(ReadBytes(in)), got = SvgSegments(root);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); k++) {
            ASSERT_EQ(got[k].colour, want[k].colour) << k;
            ASSERT_TRUE(Near(got[k].a, want[k].a, 1e-6) && Near(got[k].b, want[k].b, 1e-6)) << k;
        }
    }
}

TEST_F(UgfConvertTest, WhatAPlotFileMayHold)
{
    // LF line ends, tabs, signs and exponents, the widest pen, a draw before any travel, travels that
    // draw nothing, and blank lines and the DOS end-of-file character after the terminator.
    const std::string bytes = "old plot\n"
                              "\t1.5\t-2 0\n"
                              "+3 4e0 0\n"
                              "9 9 12\n"
                              "0 0 463\n"
                              "10 0 0\n"
                              " 0.00  0.00 -1\n"
                              "\n\x1a";
    UgfFileRecord file;
    std::string error;
    ASSERT_TRUE(UGF_PARSE(bytes, &file, &error)) << error;
    EXPECT_EQ(file.Header, "old plot");
    ASSERT_EQ(file.Moves.size(), 5u);
    EXPECT_EQ(file.Moves[1].y, 4.0f);
    std::string svg;
    UGF_SVG_TEXT(file, false, &svg);
    XmlElement root;
    ASSERT_TRUE(ParseXml(svg, &root));
    const std::vector<Segment> segments = SvgSegments(root);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].colour, 15); // the first line starts where it is, in pen 15
    EXPECT_TRUE(Near(segments[0].a, UV{1.5, -2}, 0) && Near(segments[0].b, UV{3, 4}, 0));
    EXPECT_EQ(segments[1].colour, 14); // the yellow ramp; the travel to (9, 9) draws nothing
    EXPECT_TRUE(Near(segments[1].a, UV{0, 0}, 0) && Near(segments[1].b, UV{10, 0}, 0));

    const struct {
        int16_t pen, colour;
    } pens[] = {{1, 1}, {15, 15}, {16, 7}, {79, 7}, {80, 9}, {208, 11}, {399, 13}, {400, 14}, {463, 14}, {0, 15}};
    for (const auto &p : pens)
        EXPECT_EQ(UGF_PEN_COLOUR(p.pen), p.colour) << p.pen;
}

TEST_F(UgfConvertTest, BadInputIsNamedByItsLineAndNothingIsWritten)
{
    const struct {
        const char *bytes, *line;
    } cases[] = {
        {"", "line 1:"},                                                  // no header at all
        {"H\r\n 1.00 x 15\r\n 0.00  0.00 -1\r\n", "line 2:"},             // a field that is no number
        {"H\r\n 1.00 2.00 1.5\r\n 0.00  0.00 -1\r\n", "line 2:"},         // a pen that is no whole number
        {"H\r\n nan 2.00 15\r\n 0.00  0.00 -1\r\n", "line 2:"},
        {"H\r\n 1e39 2.00 15\r\n 0.00  0.00 -1\r\n", "line 2:"},          // beyond the 32-bit range
        {"H\r\n 1.00 2.00\r\n 0.00  0.00 -1\r\n", "line 2:"},             // a field missing
        {"H\r\n\r\n 0.00  0.00 -1\r\n", "line 2:"},                       // a blank data line
        {"H\r\n 1.00 2.00 15\r\n 3.00 4.00 0\r\n", "line 4:"},            // no terminator
        {"H\r\n 1.00 2.00 -2\r\n 0.00  0.00 -1\r\n", "line 2:"},          // a pen below -1
        {"H\r\n 1.00 2.00 15\r\n 1.00 2.00 464\r\n 0 0 -1\r\n", "line 3:"}, // a pen above 463
        {"H\r\n 0.00  0.00 -1\r\n 1.00 2.00 15\r\n", "line 3:"},          // data after the terminator
    };
    const std::string in = (dir / "IN.UGF").string(), out = (dir / "out.svg").string();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteBytes(in, c.bytes);
        std::string error;
        EXPECT_FALSE(UGF_TO_SVG(in, out, false, &error));
        EXPECT_EQ(error.rfind(in + ": " + c.line, 0), 0u) << error;
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    // An input that is not there, and an output that cannot be made.
    std::string error;
    EXPECT_FALSE(UGF_TO_SVG((dir / "NONE.UGF").string(), out, false, &error));
    EXPECT_EQ(error.rfind((dir / "NONE.UGF").string() + ": cannot be read", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(out));
    WriteBytes(in, "H\r\n 0.00  0.00 -1\r\n");
    const std::string nowhere = (dir / "no such folder" / "out.svg").string();
    EXPECT_FALSE(UGF_TO_SVG(in, nowhere, false, &error));
    EXPECT_EQ(error.rfind(nowhere + ": cannot be written", 0), 0u) << error;
    // The empty plot is a document all the same.
    ASSERT_TRUE(UGF_TO_SVG(in, out, true, &error)) << error;
    XmlElement root;
    EXPECT_TRUE(ParseXml(ReadBytes(out), &root));
}
