// The device driven by a key script through the headless presenter: keys, clicks, the close request,
// the state written beside a shot, and the end of the script.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "tests/support/device_start.h"
#include "tests/support/files.h"

namespace {

class HeadlessDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = FreshTestFolder("device-headless");
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Start(const std::string &script)
    {
        HeadlessOptions options;
        options.width = 80;
        options.height = 60;
        options.shotDir = dir_.string();
        std::string error;
        ASSERT_TRUE(HeadlessConfigureText(options, script, &error)) << error;
        StartWindowedDevice(&HeadlessPresenter);
    }
    std::filesystem::path dir_;
};

void ShutdownSays(void)
{
    std::fprintf(stderr, "shutdown ran\n");
}

TEST_F(HeadlessDevice, ScriptedSession)
{
    Start("<Shot probe.png> ф <S-Down> <LClick 5,6> <Close> <No> q");
    const GraphicsDeviceTable &g = GraphicsDevice;
    EXPECT_EQ(g.GetMaxX(), 80);
    g.SetWriteMode(1);
    g.SetLineStyle(4, 0, 1);
    g.SetColor(9);
    g.SetViewPort(1, 2, 30, 40);

    EXPECT_EQ(g.ReadKey(), 'A');
    std::ifstream probe(dir_ / "probe.txt");
    std::stringstream text;
    text << probe.rdbuf();
    EXPECT_NE(text.str().find("write_mode: 1\nline_style: 4\ncolour: 9\nviewport: 1 2 30 40\n"),
              std::string::npos)
        << text.str();

    EXPECT_EQ(g.ReadKey(), 0);
    EXPECT_EQ(g.ReadKey(), 70);
    EXPECT_EQ(g.ReadKey(), ' ');
    int16_t x = 0, y = 0, b = 0;
    g.GetMouseState(&x, &y, &b);
    EXPECT_EQ((std::vector<int>{x, y, b}), (std::vector<int>{5, 6, 1}));
    EXPECT_EQ(g.ReadKey(), 'q') << "the close request answered No changed nothing";

    // The script used up, the presenter asks to close; the answer Yes runs the shutdown and ends.
    ShutdownHook = ShutdownSays;
    EXPECT_EXIT(g.ReadKey(), ::testing::ExitedWithCode(0), "shutdown ran");
}

} // namespace
