// The File menu's report in the whole designer: the PDF it writes is the calculator's report of the
// same section, page for page and pixel for pixel as poppler renders both, and the screen is as it
// was before the report.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/designer_report.h"
#include "calc/results_pages.h"
#include "platform/png_image.h"
#include "section/file_menu.h"
#include "shell/main_menu.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// The page count pdfinfo reads from a PDF in the folder; -1 when it reads none.
int PageCount(const fs::path &dir, const char *pdf)
{
    const CommandRun r = RunInFolder(dir, std::string("pdfinfo ") + pdf);
    const size_t at = r.out.find("Pages:");
    return r.code != 0 || at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 6));
}

// The pages of a PDF rendered by pdftoppm as PREFIX-N.png; false when it cannot.
bool Render(const fs::path &dir, const char *pdf, const char *prefix)
{
    return RunInFolder(dir, std::string("pdftoppm -r 72 -png ") + pdf + " " + prefix).code == 0;
}

// The pixels of two PNG files that differ; -1 when they cannot be read or are of other sizes.
long PixelsApart(const fs::path &a, const fs::path &b)
{
    std::vector<uint32_t> pa, pb;
    int32_t wa = 0, ha = 0, wb = 0, hb = 0;
    if (!PngRead(a.string(), &pa, &wa, &ha) || !PngRead(b.string(), &pb, &wb, &hb) || wa != wb || ha != hb)
        return -1;
    long differ = 0;
    for (size_t i = 0; i < pa.size(); i++)
        differ += pa[i] != pb[i];
    return differ;
}

class ReportItem : public ShellRun {
protected:
    void SetUp() override
    {
        ShellRun::SetUp();
        LinkDesignerReport();
        SHELL_RESULTS_PAGES = RESULTS_PAGES;
        RESULTS_PAGES_START();
    }
    void TearDown() override
    {
        FILE_REPORT_HOOKS_RESET();
        ShellRun::TearDown();
        RESULTS_PAGES_START();
    }
};

TEST_F(ReportItem, TheReportIsTheCalculatorsReportOfTheSameSection)
{
    if (!CalculatorBuilt())
        GTEST_SKIP() << "kremika-calc is not built";
    ASSERT_EQ(RunInFolder(dir, "pdftoppm -v && pdfinfo -v").code, 0)
        << "poppler-utils (pdftoppm, pdfinfo) are needed: scripts/setup installs them";
    struct Case {
        const char *example;   // the section the designer starts on
        const char *before;    // keys at the main menu before the File menu's report
        const char *file;      // the file the calculator reports on
        const char *options;   // the calculator's options for the same report
    };
    const Case cases[] = {
        // a section with bolts and a load case, as loaded
        {"PIPEBOLT.ZEL", "", "PIPEBOLT.ZEL", ""},
        // a section changed (an I-beam added) and saved: the report names the saved file and its title
        {"PLATE.ZEL", "1 5 <Enter> <Enter> <Esc> 4 1 SAVED <Enter> ,fkrf <Enter> <Esc>", "SAVED.ZEL", ""},
        // the finite-element analysis run by the results pages (their sixth page) goes into the report
        {"WELDED.ZEL", "<F2> <PgDn> <PgDn> <PgDn> <PgDn> <PgDn> <Esc>", "WELDED.ZEL", " --torsion"},
    };
    for (const Case &c : cases) {
        for (const auto &e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        CopyExample(c.example);
        const std::string stem = fs::path(c.example).stem().string();
        Run(std::string("<Ahead 100000> ") + c.before + " 4 <Shot before.png> 6 OUT <Enter> <Shot done.png> <Enter>" +
                " <Shot after.png> <Esc> <C-z> 0",
            {stem});
        EXPECT_TRUE(BandShows("done.png", "Вывод завершен")) << c.example;
        KREMIKA_SHUTDOWN();
        started = false;
        EXPECT_EQ(PixelsApart(dir / "before.png", dir / "after.png"), 0) << c.example << ": the screen as it was";

        const CommandRun calc = RunCalculator(dir, std::string(c.file) + " --report CALC.pdf" + c.options);
        ASSERT_EQ(calc.code, 0) << calc.err;
        const int pages = PageCount(dir, "CALC.pdf");
        ASSERT_GE(pages, 1) << c.example;
        EXPECT_EQ(PageCount(dir, "OUT.PDF"), pages) << c.example;
        ASSERT_TRUE(Render(dir, "OUT.PDF", "out")) << c.example;
        ASSERT_TRUE(Render(dir, "CALC.pdf", "calc")) << c.example;
        for (int p = 1; p <= pages; p++) {
            const std::string page = "-" + std::to_string(p) + ".png";
            EXPECT_EQ(PixelsApart(dir / ("out" + page), dir / ("calc" + page)), 0) << c.example << " page " << p;
        }
    }
}

} // namespace
