// The designer run in-process on the headless presenter: the whole start-up in a folder of the
// test's own, a key script for the keyboard and the pointer, the menus the program waited in, and
// helpers for the folder, the shots and the built programs.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/png_image.h"
#include "platform/presenter.h"
#include "section/profiles.h"
#include "shell/shell.h"
#include "tests/support/band.h"
#include "tests/support/command_run.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/script_play.h"
#include "toolkit/screen.h"
#include "base/text866.h"
#include "view/menu.h"
#include "toolkit/view_state.h"

// The title and the items of a menu as they stood while the program waited in it.
typedef std::array<Text, MENU_ITEMS> MenuSnapshot;

struct ShellWatchRecord {
    std::vector<MenuSnapshot> menus; // each change of the items seen at an idle point, in order
};
inline ShellWatchRecord ShellWatch;

inline void WatchInputPoint(bool idle)
{
    if (idle) {
        MenuSnapshot now;
        for (int i = 0; i < MENU_ITEMS; i++)
            now[static_cast<size_t>(i)] = MenuItems[i];
        if (ShellWatch.menus.empty() || ShellWatch.menus.back() != now)
            ShellWatch.menus.push_back(now);
    }
    HeadlessPresenter.InputPoint(idle);
}

inline PresenterOps ShellScriptOps;

class ShellRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        dir = FreshTestFolder("shell");
        std::filesystem::current_path(dir);
        ShellWatch = ShellWatchRecord{};
    }
    void TearDown() override
    {
        if (started)
            KREMIKA_SHUTDOWN();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // The program's start-up with the arguments (UTF-8), its keyboard and pointer the script's; shots
    // land in the test's folder.
    void Start(const std::string &script, const std::vector<std::string> &arguments = {},
               int32_t width = 640, int32_t height = 480)
    {
        PlatReset();
        ASSERT_TRUE(ScriptedPresenter(script, dir, &ShellScriptOps, width, height));
        ShellScriptOps.InputPoint = WatchInputPoint;
        PlatUsePresenter(&ShellScriptOps);
        started = true;
        StartDesignerWith(arguments, &args);
    }

    // The start-up, then the main loop until the program is left through the exit prompt.
    void Run(const std::string &script, const std::vector<std::string> &arguments = {})
    {
        Start(script, arguments);
        KREMIKA_MAIN_LOOP();
    }

    // An example section copied into the folder.
    void CopyExample(const std::string &name)
    {
        std::filesystem::copy_file(ExamplePath(name), dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The last menu the program waited in whose title starts with the text; all empty when none.
    static MenuSnapshot LastMenu(const char *titleUtf8)
    {
        const Text title = Cp866(titleUtf8);
        for (auto m = ShellWatch.menus.rbegin(); m != ShellWatch.menus.rend(); ++m)
            if ((*m)[0].compare(0, title.size(), title) == 0)
                return *m;
        return MenuSnapshot{};
    }

    // The band of a shot shows exactly the text on row 0, as a failure report leaves it.
    ::testing::AssertionResult BandShows(const char *shot, const char *utf8) { return BandShowsText(dir / shot, utf8); }

    std::filesystem::path home, dir;
    std::vector<Text> args;
    bool started = false;
};

// The value part of a menu item as MENU_ITEM_VALUE writes it for a label and a value.
inline Text ItemText(const char *labelUtf8, Real32 value, int16_t width, int16_t decimals)
{
    const Text keep = MenuItems[9];
    MENU_ITEM_VALUE(9, Cp866(labelUtf8), value, width, decimals);
    const Text made = MenuItems[9];
    MenuItems[9] = keep;
    return made;
}
