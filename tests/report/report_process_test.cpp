// The built calculator's report, warnings and true arcs as a user runs them: the golden SVG report
// byte for byte, its PDF by its page and a rendering of it, the table and JSON additions, and the
// usage errors of the new options.

#include <nlohmann/json.hpp>

#include "tests/exports/export_fixture.h"
#include "tests/support/command_run.h"
#include "base/text866.h"

namespace {

class ReportProcessTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        if (!CalculatorBuilt())
            GTEST_SKIP() << "kremika-calc is not built";
    }

    // Runs a command in the test's folder with no display, the output and errors collected.
    CommandRun Run(const std::string &command) { return RunInFolder(dir, command); }
    CommandRun Calc(const std::string &args) { return RunCalculator(dir, args); }

    void CopyExample(const char *name) { WriteBytes(dir / name, ReadBytes(ExamplePath(name))); }

    // A profile-set file of the given profile lines and load line.
    void Section(const char *name, const std::vector<std::string> &profiles, const char *load)
    {
        std::string text = "Сечение\r\n  0\r\n Профилей\r\n       " + std::to_string(profiles.size()) + "\r\n I      X\r\n";
        for (const std::string &p : profiles)
            text += p + "\r\n";
        WriteBytes(dir / name, Cp866(text + load + "\r\n"));
    }
};

bool Have(const char *program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(ReportProcessTest, TheReportOfAnExampleAsSvgAndPdf)
{
    // Every block of the page: true arcs, a cut, and load cases against a limit.
    CopyExample("PIPEBOLT.ZEL");
    WriteBytes(dir / "cases.csv", ReadBytes(TestDataPath("report/pipebolt_cases.csv")));
    const std::string sheet = "--exact --cut-y 84.15 --loads cases.csv --limit 240 ";
    CommandRun r = Calc(sheet + "--report p.svg PIPEBOLT.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string svg = ReadBytes(dir / "p.svg");
    EXPECT_TRUE(BytesMatchGolden("report/golden/pipebolt.svg", svg));
    XmlElement root;
    ASSERT_TRUE(ParseXml(svg, &root));
    EXPECT_EQ(root.attrs["width"], "210mm");
    EXPECT_EQ(root.attrs["viewBox"], "0 0 210 297");

    // English labels: the same page with other strokes.
    r = Calc(sheet + "--lang en --report e.svg PIPEBOLT.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string english = ReadBytes(dir / "e.svg");
    EXPECT_NE(english, svg);
    XmlElement other;
    EXPECT_TRUE(ParseXml(english, &other));

    r = Calc(sheet + "--report p.pdf PIPEBOLT.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(ReadBytes(dir / "p.pdf").rfind("%PDF-", 0), 0u);
    if (!Have("pdfinfo") || !Have("pdftoppm"))
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed to read the PDF";
    r = Run("pdfinfo p.pdf");
    EXPECT_NE(r.out.find("Pages:           1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(A4)"), std::string::npos) << r.out;
    // Rendered without smoothing, so the reference holds only the pixels the strokes cover.
    r = Run("pdftoppm -r 72 -aa no -aaVector no -png -singlefile p.pdf page");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(PngMatchesGolden("report/golden/pipebolt_pdf.png", (dir / "page.png").string()));
}

TEST_F(ReportProcessTest, WarningsAndTrueArcsInTheTableAndTheJson)
{
    Section("TWO.ZEL",
            {"  1    0.000    0.000    0.000   1   0 10.000 20.000  0.000  0.000  0.000  0.000  2.000 45.000",
             "  2    6.000   15.000    0.000   1   0 10.000 20.000  0.000  0.000  0.000  0.000  2.000 45.000",
             "  3   50.000    0.000    0.000   1   0 10.000 20.000  0.000  0.000  0.000  0.000  2.000 45.000"},
            "          0.0          0.0    0.000    0.000    0.000");
    Section("PIPE.ZEL", {"  1    0.000    0.000    0.000   6   0 20.000 16.000  2.000  0.000  0.000  0.000  2.000 45.000"},
            "          0.0          0.0    0.000    0.000    0.000");
    CopyExample("WELDED.ZEL");

    CommandRun r = Calc("TWO.ZEL WELDED.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    const size_t welded = r.out.find("WELDED.ZEL");
    ASSERT_NE(welded, std::string::npos);
    // The warnings end the file's block.
    EXPECT_NE(r.out.find("  warning: profiles 1 and 2 overlap by an area of 20 mm2, counted twice\n"
                         "  warning: the section falls into 2 separate parts: 1, 2 | 3\n\nWELDED.ZEL\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("warning", welded), std::string::npos); // three plates welded edge to edge
    EXPECT_EQ(r.out.find("true arcs"), std::string::npos);

    r = Calc("--json TWO.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json two = nlohmann::json::parse(r.out);
    EXPECT_EQ(two["Warnings"]["Overlaps"][0]["Slots"], nlohmann::json::parse("[1, 2]"));
    EXPECT_EQ(two["Warnings"]["Overlaps"][0]["Area"], 20);
    EXPECT_EQ(two["Warnings"]["PartSlots"], nlohmann::json::parse("[[1, 2], [3]]"));
    EXPECT_FALSE(two.contains("Exact"));

    r = Calc("--exact PIPE.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  Area                113.0973 mm2     chorded 112.849 mm2, difference 0.2483749 mm2 (+0.220 %)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  AngleJ1                    0 deg     chorded"), std::string::npos) << r.out;
    r = Calc("--json --exact PIPE.ZEL");
    const nlohmann::json pipe = nlohmann::json::parse(r.out);
    EXPECT_NEAR(pipe["Exact"]["Area"].get<double>(), 113.0973, 1e-4);
    EXPECT_NEAR(pipe["Exact"]["Jx"].get<double>(), 4636.99, 0.005);
    EXPECT_NEAR(pipe["Exact"]["Difference"]["Jx"].get<double>(), 4636.99 - 4559.15, 0.01);
    EXPECT_EQ(pipe["Warnings"]["Parts"], 1);
}

TEST_F(ReportProcessTest, UsageAndFailuresOfTheReport)
{
    CopyExample("PLATE.ZEL");
    CopyExample("WELDED.ZEL");
    struct Row {
        const char *args;
        int code;
        const char *err; // the start of what stderr says, or "" for anything
    };
    const Row rows[] = {
        {"--lang en PLATE.ZEL", 2, "kremika-calc: --lang belongs to --report"},
        {"--lang de --report r.svg PLATE.ZEL", 2, ""},
        {"--report r.svg PLATE.ZEL WELDED.ZEL", 2, "kremika-calc: --svg, --png, --dxf and --report take exactly one FILE"},
        {"--report r.txt PLATE.ZEL", 1, "r.txt: a report is written as .svg or .pdf"},
        {"--report no/such/r.pdf PLATE.ZEL", 1, "no/such/r.pdf: cannot be written"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.args);
        const CommandRun r = Calc(row.args);
        EXPECT_EQ(r.code, row.code) << r.err;
        EXPECT_EQ(r.err.rfind(row.err, 0), 0u) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.svg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "r.txt"));
}

} // namespace
