// The geometry output's start and shutdown: the start values and hooks, and the overflow files
// erased where they were made, and only when this run made them.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/output.h"
#include "geometry/plot.h"
#include "geometry/plot_file.h"
#include "geometry/replay.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

void Quiet(const Text &) {}

void FlushNothing(void) {}

// One group of the given number of points, each its own element, so that beyond 200 the element
// entries overflow too.
void Record(int points, bool elementEach)
{
    BUF_CLEAR();
    BUF_BEGIN();
    for (int i = 0; i < points; i++) {
        if (elementEach && i > 0)
            BUF_BEGIN();
        BUF_POINT(static_cast<Real32>(i), 0, 0);
    }
    BUF_END();
}

class GeometryOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        root = FreshTestFolder("output");
        fs::create_directories(root / "made");
        fs::create_directories(root / "moved");
        fs::current_path(root / "made");
        FillDeviceDefaults(&GraphicsDevice);
    }
    void TearDown() override
    {
        GEOMETRY_OUTPUT_SHUTDOWN();
        fs::current_path(home);
        fs::remove_all(root);
    }
    fs::path home, root;
};

TEST_F(GeometryOutput, StartSetsTheStoresTheSettingsAndTheHooks)
{
    OutputMode = 3;
    ExtentsFirst = 1;
    ExportColour = 4;
    BUF_FLUSH = FlushNothing;
    Thickness[3] = 5;
    Thickness[15] = 0;
    StrokeSpacing = 9;
    PLOT_PEN = nullptr;
    PLOT_UGF = nullptr;
    PLOT_GEO = nullptr;
    GEOMETRY_OUTPUT_START();
    const GeometryBufferRecord &g = GeometryBuffer;
    EXPECT_NE(g.X, nullptr);
    EXPECT_NE(g.Y, nullptr);
    EXPECT_NE(g.Z, nullptr);
    EXPECT_NE(g.Labels, nullptr);
    EXPECT_EQ(g.CurrentColour, 15);
    EXPECT_FALSE(g.PointFile.open);
    EXPECT_FALSE(g.EntryFile.open);
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(ExtentsFirst, 0);
    EXPECT_EQ(ExportColour, 15);
    EXPECT_EQ(PlotPen, 15);
    EXPECT_EQ(BUF_FLUSH, BUF_DISPATCH);
    EXPECT_NE(PlotWork.group.x, nullptr);
    EXPECT_NE(PlotWork.offset.y, nullptr);
    for (int p = 0; p < PLOT_PENS; p++)
        EXPECT_EQ(Thickness[p], p == 15 ? 1 : 0) << p;
    EXPECT_EQ(StrokeSpacing, 0.25f);
    // the plot hooks hold the standard pen move and the two plot-file writers
    EXPECT_EQ(PLOT_PEN, PLOT_PEN_STANDARD);
    EXPECT_EQ(PLOT_UGF, PLOT_UGF_WRITER);
    EXPECT_EQ(PLOT_GEO, PLOT_GEO_WRITER);
    GEOMETRY_OUTPUT_SHUTDOWN();
    EXPECT_EQ(g.X, nullptr);
    EXPECT_EQ(g.Labels, nullptr);
    EXPECT_EQ(PlotWork.group.x, nullptr);
}

TEST_F(GeometryOutput, ShutdownErasesTheOverflowFilesWhereTheyWereMade)
{
    GEOMETRY_OUTPUT_START();
    BufferMessage = Quiet;
    Record(BUF_MEMORY_POINTS + 100, true);
    ASSERT_TRUE(fs::exists(root / "made" / "BUF.TMP"));
    ASSERT_TRUE(fs::exists(root / "made" / "BUFN.TMP"));
    // the file chooser may have changed the working directory since
    fs::current_path(root / "moved");
    WriteBytes(root / "moved" / "BUF.TMP", "not the run's");
    WriteBytes(root / "moved" / "BUFN.TMP", "not the run's");
    GEOMETRY_OUTPUT_SHUTDOWN();
    EXPECT_FALSE(fs::exists(root / "made" / "BUF.TMP"));
    EXPECT_FALSE(fs::exists(root / "made" / "BUFN.TMP"));
    EXPECT_EQ(ReadBytes(root / "moved" / "BUF.TMP"), "not the run's");
    EXPECT_EQ(ReadBytes(root / "moved" / "BUFN.TMP"), "not the run's");
}

TEST_F(GeometryOutput, ARunWithinTheMemoryStoresMakesAndErasesNothing)
{
    WriteBytes(root / "made" / "BUF.TMP", "older");
    GEOMETRY_OUTPUT_START();
    BufferMessage = Quiet;
    Record(BUF_MEMORY_POINTS, false);
    Record(BUF_MEMORY_ENTRIES - 1, true); // the end marker takes one entry more
    GEOMETRY_OUTPUT_SHUTDOWN();
    EXPECT_EQ(ReadBytes(root / "made" / "BUF.TMP"), "older");
    EXPECT_FALSE(fs::exists(root / "made" / "BUFN.TMP"));
}

} // namespace
