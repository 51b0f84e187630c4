// The designer started on a 640 x 480 drawing area with the geometry output and the section model,
// working in a folder of its own, played by the headless presenter from a key script; a small test
// picture and helpers that read the plot files back.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/buffer.h"
#include "geometry/output.h"
#include "geometry/plot_file.h"
#include "geometry/replay.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "section/output_menu.h"
#include "section/picture.h"
#include "section/profiles.h"
#include "section/stress.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/files.h"
#include "tests/support/fixed_extents.h"
#include "tests/support/script_play.h"
#include "toolkit/stroke_font.h"
#include "view/hooks.h"
#include "view/menu.h"
#include "view/views.h"

// What the test picture hook saw.
struct PlotWatchRecord {
    int redraws;                 // calls of the picture hook
    std::vector<int32_t> delays; // the Delay calls, in milliseconds
};
inline PlotWatchRecord PlotWatch;

inline void PlotWatchDelay(int32_t ms)
{
    PlotWatch.delays.push_back(ms);
    HeadlessPresenter.DelayBegin(ms);
}

inline void PlotPolyline(std::initializer_list<std::initializer_list<Real32>> points)
{
    BUF_BEGIN();
    for (const auto &p : points) {
        const Real32 *c = p.begin();
        BUF_POINT(c[0], c[1], p.size() > 2 ? c[2] : 0);
    }
    BUF_END();
}

// The test picture: a closed square in colour 14, a post standing out of the plane, two hatch
// segments in colour 11, and a lone point in colour 12.
inline void PlotTestPicture(void)
{
    PlotWatch.redraws++;
    WID_SCREEN_RESET();
    GraphicsDevice.SetColor(14);
    BUF_CLEAR();
    PlotPolyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    PlotPolyline({{150, 50, 0}, {150, 50, 40}});
    BUF_FLUSH();
    GraphicsDevice.SetColor(11);
    BUF_CLEAR();
    BUF_BEGINPAIRS();
    for (Real32 p : {10.0f, 20.0f, 30.0f, 40.0f})
        BUF_POINT(p, p < 25 ? 0 : 100, 0);
    BUF_END();
    BUF_FLUSH();
    GraphicsDevice.SetColor(12);
    BUF_CLEAR();
    PlotPolyline({{50, 50}});
    BUF_FLUSH();
}

inline PresenterOps PlotScriptOps;

// The lines of a plot file without their CR LF; a last line without its end is kept as it stands.
inline std::vector<std::string> FileLines(const std::string &bytes)
{
    std::vector<std::string> out;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(from));
            break;
        }
        out.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return out;
}

class PlotFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        dir = FreshTestFolder("plotfile");
        std::filesystem::current_path(dir);
        StartDesigner(640, 480);
        GEOMETRY_OUTPUT_START();
        MENU_START();
        PROF_START();
        SECT_START();
        PICTURE_START();
        PlotWatch = PlotWatchRecord{0, {}};
        WID_RIS = PlotTestPicture;
        UseFixedExtents(0, 0, 150, 100);
        WID_START_VIEW();
    }
    void TearDown() override
    {
        GEOMETRY_OUTPUT_SHUTDOWN();
        FreeStrokeFont();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // From now on the keyboard is the script's; shots land in the test's folder.
    void Play(const std::string &script)
    {
        ASSERT_TRUE(ScriptedPresenter(script, dir, &PlotScriptOps));
        PlotScriptOps.DelayBegin = PlotWatchDelay;
        PlatUsePresenter(&PlotScriptOps);
    }

    // A writer hook run on a file of the test's folder with the keys of its dialogues; the bytes
    // it wrote.
    std::string RunWriter(void (*writer)(std::FILE *, const Text &), const std::string &script)
    {
        Play(script);
        const std::filesystem::path path = dir / "direct.out";
        std::FILE *f = std::fopen(path.string().c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f == nullptr)
            return std::string();
        writer(f, Cp866("DIRECT.OUT"));
        std::fclose(f);
        std::string bytes = ReadBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // The output menu with the keys of the script; the key it returned.
    KeyCode RunMenu(const std::string &script)
    {
        Play(script);
        KeyCode key = 0;
        OUTPUT_MENU(&key);
        return key;
    }

    // The names in the test's folder, in order.
    std::vector<std::string> Entries() const { return FolderEntries(dir); }

    std::filesystem::path home, dir;
};
