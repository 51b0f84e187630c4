// The calculation report in the process: its scale, its labels in the stroke font, the picture to
// scale on the page, a long section on one page, and files that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../exports/export_fixture.h"
#include "calc/overlaps.h"
#include "section/profiles.h"
#include "calc/report.h"
#include "calc/results.h"
#include "toolkit/stroke_font.h"

namespace {

using ReportTest = ExportTest;

TEST(ReportScale, TheLargestStandardScaleThatFits)
{
    struct Row {
        Real32 w, h, fw, fh;
        Real32 scale;
        const char *text;
    };
    const Row rows[] = {
        {100, 200, 180, 110, 0.5f, "1:2"},    // 0.55 by height
        {270, 337, 182, 114, 0.25f, "1:4"},   // 0.338
        {10, 10, 180, 110, 10, "10:1"},       // 11
        {40, 0, 180, 110, 4, "4:1"},          // 4.5, a picture without height
        {40, 0, 90, 110, 2, "2:1"},           // 2.25
        {1000, 50, 180, 110, 0.1f, "1:10"},   // 0.18
        {0, 0, 180, 110, 1, "1:1"},           // nothing to fit
        {180, 110, 180, 110, 1, "1:1"},       // fits exactly
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const Real32 s = REPORT_SCALE(row.w, row.h, row.fw, row.fh);
        EXPECT_FLOAT_EQ(s, row.scale);
        EXPECT_EQ(REPORT_SCALE_TEXT(s), row.text);
    }
    EXPECT_EQ(REPORT_SCALE_TEXT(2.5f), "2.5:1");
    EXPECT_EQ(REPORT_SCALE_TEXT(0.04f), "1:25");
}

// A report of the section now loaded, with its warnings, true arcs and sheet: a cut, a point and
// two load cases against a limit.
struct Built {
    OverlapsRecord overlaps;
    ExactPropsRecord exact;
    LoadCasesRecord cases;
    ResultsRecord sheet;
    ReportInputRecord input;
};

void Build(const CalcResultRecord &calc, bool english, Built *b)
{
    OVERLAPS_SECTION(&b->overlaps);
    EXACT_SECTION(calc, &b->exact);
    std::vector<std::string> rowErrors;
    LOADS_PARSE("c.csv", "name,N,Mx,My,Xf,Yf\nпервый,1000,0,0,0,0\nsecond,0,5e6,0,0,0\n", &b->cases, &rowErrors);
    ResultsOptionsRecord options;
    options.Cuts = {10};
    options.At = {ResultsPointRecord{1, 2, 0}};
    options.Loads = &b->cases;
    options.HasLimit = true;
    options.Limit = 200;
    RESULTS_SECTION(calc, options, &b->sheet);
    b->input.Sheet = &b->sheet;
    b->input.File = "X.ZEL";
    b->input.Title = "Сечение";
    b->input.English = english;
    b->input.Calc = &calc;
    b->input.Overlaps = &b->overlaps;
    b->input.Exact = &b->exact;
}

TEST_F(ReportTest, EveryLabelHasItsGlyph)
{
    StartWith("ANGLES.ZEL", 0); // four separate parts: a warning
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        Built b;
        Build(result, english, &b);
        std::vector<ReportBlockRecord> blocks;
        REPORT_BLOCKS(b.input, &blocks);
        ASSERT_EQ(blocks.size(), 8u);
        EXPECT_EQ(Utf8(blocks[0].Heading), english ? "Profiles" : "Профили");
        EXPECT_EQ(Utf8(blocks[6].Heading),
                  english ? "Load cases from c.csv, limit R = 200 N/mm2" : "Случаи нагрузки из c.csv, предел R = 200 N/mm2");
        EXPECT_EQ(Utf8(blocks[6].Lines.back()).rfind(english ? "Greatest utilisation " : "Наибольшее использование ", 0),
                  0u);
        EXPECT_EQ(Utf8(blocks[7].Lines[0]), english ? "The section falls into 4 separate parts: 1 | 2 | 3 | 4"
                                                    : "Сечение состоит из 4 несвязанных частей: 1 | 2 | 3 | 4");
        for (const ReportBlockRecord &block : blocks) {
            std::vector<Text> texts = block.Lines;
            texts.push_back(block.Heading);
            for (const Text &t : texts)
                for (char c : t)
                    EXPECT_TRUE(c == ' ' || StrokeFont.count[static_cast<uint8_t>(c)] > 0)
                        << "no glyph for \"" << Utf8(std::string(1, c)) << "\" in " << Utf8(t);
        }
    }
}

TEST_F(ReportTest, ThePictureIsDrawnToScale)
{
    StartWith("PLATE.ZEL", 0); // a plate 100 x 200 with its corner at the origin
    Built b;
    Build(result, false, &b);
    ReportPageRecord page;
    REPORT_PAGE(b.input, &page);
    EXPECT_GE(page.Scale, 0.2f); // the largest drawing scale the frame allows; the diagram takes room too
    EXPECT_EQ(page.LinesLeftOut, 0);
    // The outline is the picture's one closed four-cornered path in the outline colour.
    int outlines = 0;
    for (const ReportPathRecord &p : page.Paths) {
        if (p.Colour != 15 || p.Width != 0.18f)
            continue;
        for (const ReportSubpathRecord &s : p.Subpaths) {
            if (!s.Closed || s.X.size() != 4)
                continue;
            outlines++;
            EXPECT_NEAR(s.X[1] - s.X[0], 100 * page.Scale, 0.001); // 100 units across
            EXPECT_NEAR(s.Y[0] - s.Y[2], 200 * page.Scale, 0.001); // 200 units up the page
        }
    }
    EXPECT_EQ(outlines, 1);
    // Nothing leaves the page's frame.
    for (const ReportPathRecord &p : page.Paths)
        for (const ReportSubpathRecord &s : p.Subpaths)
            for (size_t k = 0; k < s.X.size(); k++) {
                EXPECT_GE(s.X[k], REPORT_MARGIN - 0.001f);
                EXPECT_LE(s.X[k], REPORT_PAGE_WIDTH - REPORT_MARGIN + 0.001f);
                EXPECT_GE(s.Y[k], REPORT_MARGIN - 0.001f);
                EXPECT_LE(s.Y[k], REPORT_PAGE_HEIGHT - REPORT_MARGIN + 0.001f);
            }
}

TEST_F(ReportTest, FiftyProfilesStillMakeOnePage)
{
    StartWith("PLATE.ZEL", 0);
    PROF_START();
    // Plates with gaps between them: the warning of fifty parts is wider than the page.
    for (int i = 0; i < MAX_PROFILES; i++)
        PROF_ADD(KIND_RECTANGLE, static_cast<Real32>(12 * i), 0, 0, 10, 100, 0, 0, 0, 0, false);
    CALC_SECTION("many.ZEL", &result);
    Built b;
    Build(result, false, &b);
    b.input.Sheet = nullptr; // the table, the properties, the load case and the warnings
    ReportPageRecord page;
    REPORT_PAGE(b.input, &page);
    EXPECT_LT(page.TextSize, ReportTextSize[0]);
    EXPECT_EQ(page.LinesLeftOut, 0);
    EXPECT_EQ(b.overlaps.Parts, MAX_PROFILES);
    for (const ReportPathRecord &p : page.Paths)
        for (const ReportSubpathRecord &s : p.Subpaths)
            for (Real32 x : s.X)
                EXPECT_LE(x, REPORT_PAGE_WIDTH - REPORT_MARGIN);
    // More lines than any text size leaves room for: the rest is counted and said at the foot.
    for (int i = 0; i < 60; i++)
        b.sheet.At.push_back(ResultsPointRecord{static_cast<Real32>(i), 0, 1});
    b.input.Sheet = &b.sheet;
    REPORT_PAGE(b.input, &page);
    EXPECT_FLOAT_EQ(page.TextSize, ReportTextSize[REPORT_TEXT_SIZES - 1]);
    EXPECT_GT(page.LinesLeftOut, 0);
    for (const ReportPathRecord &p : page.Paths)
        for (const ReportSubpathRecord &s : p.Subpaths)
            for (Real32 y : s.Y)
                EXPECT_LE(y, REPORT_PAGE_HEIGHT - REPORT_MARGIN);
}

TEST_F(ReportTest, AFileThatCannotBeWrittenIsSaidAndLeftOut)
{
    StartWith("PLATE.ZEL", 0);
    Built b;
    Build(result, false, &b);
    std::string error;
    for (const char *name : {"no/such/folder/r.svg", "no/such/folder/r.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        EXPECT_FALSE(REPORT_WRITE(b.input, path, &error));
        EXPECT_EQ(error.rfind(path + ": cannot be written", 0), 0u) << error;
    }
    const std::string other = (dir / "r.png").string();
    EXPECT_FALSE(REPORT_WRITE(b.input, other, &error));
    EXPECT_EQ(error, other + ": a report is written as .svg or .pdf");
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(REPORT_WRITE(b.input, (dir / "R.PDF").string(), &error)) << error;
    EXPECT_EQ(ReadBytes(dir / "R.PDF").rfind("%PDF-", 0), 0u);
}

} // namespace
