// Example sections written to ".UGF" and ".GEO" files at the designer's start-up view and in standard
// view 4, byte for byte against reference files, and the screen after a plot and during the printer
// message against reference images.
#include <gtest/gtest.h>

#include "section/picture.h"
#include "section/profile_file.h"
#include "section/properties.h"
#include "tests/plotfile/plotfile_fixture.h"
#include "tests/support/golden.h"
#include "view/redraw.h"

namespace {

// An example section loaded and analysed, at the designer's start-up view of the section.
void LoadExample(const char *file)
{
    PsetStatus status;
    ASSERT_TRUE(PSET_READ(Cp866(ExamplePath(file)), &status)) << Utf8(status.what);
    SECT_PROPS();
    const SectionPropertiesRecord &sp = SectionProperties;
    SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, sp.Area, sp.Xt, sp.Yt, sp.Jx,
                sp.Jy, sp.Jxy);
    SECTION_START_VIEW();
}

// The keys of a ".UGF" output after its name: the thickness dialogue, the spacing and the header as
// offered.
const char kUgfKeys[] = "<Enter> <Enter> <Enter> ";

} // namespace

TEST_F(PlotFileTest, ExamplePlotFilesMatchTheReferences)
{
    struct Case {
        const char *example, *ugf, *geo;
        int16_t view; // 0 the start-up view, else the standard view
    };
    // The world coordinates of the ".GEO" file are those of every view.
    const Case cases[] = {
        {"PLATE.ZEL", "plate.UGF", "plate.GEO", 0},
        {"PIPEBOLT.ZEL", "pipebolt.UGF", "pipebolt.GEO", 0},
        {"PLATE.ZEL", "plate_view4.UGF", "plate.GEO", 4},
        {"PIPEBOLT.ZEL", "pipebolt_view4.UGF", "pipebolt.GEO", 4},
    };
    for (const Case &c : cases) {
        LoadExample(c.example);
        if (c.view != 0)
            WID_LOAD_VIEW(VIEW_STANDARD, c.view);
        EXPECT_EQ(RunMenu("2 OUT <Enter> " + std::string(kUgfKeys) + "x 3 OUT <Enter> <Enter> x <Esc>"), 27);
        EXPECT_TRUE(BytesMatchGolden(std::string("plotfile/golden/") + c.ugf, ReadBytes(dir / "OUT.UGF")));
        EXPECT_TRUE(BytesMatchGolden(std::string("plotfile/golden/") + c.geo, ReadBytes(dir / "OUT.GEO")));
        std::filesystem::remove(dir / "OUT.UGF");
        std::filesystem::remove(dir / "OUT.GEO");
    }
}

TEST_F(PlotFileTest, TheScreenAfterAPlotMatchesTheReference)
{
    LoadExample("PIPEBOLT.ZEL");
    WID_REDRAW();
    // the shot while the notice that the output is done waits for its key
    EXPECT_EQ(RunMenu(std::string("2 PIPEBOLT <Enter> ") + kUgfKeys + "<Shot after_plot.png> x <Esc>"), 27);
    EXPECT_TRUE(PngMatchesGolden("plotfile/golden/after_plot.png", (dir / "after_plot.png").string()));
}

TEST_F(PlotFileTest, ThePrinterMessageMatchesTheReference)
{
    LoadExample("PIPEBOLT.ZEL");
    WID_REDRAW();
    // the shot at the start of the half-second wait
    EXPECT_EQ(RunMenu("<ShotDelay printer.png> 1 <Esc>"), 27);
    EXPECT_TRUE(PngMatchesGolden("plotfile/golden/printer_message.png", (dir / "printer.png").string()));
}
