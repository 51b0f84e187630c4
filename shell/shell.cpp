// The program's run: the start-up in its fixed order, the state file, the main loop and the shutdown.
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

#include "chooser/chooser.h"
#include "geometry/output.h"
#include "geometry/replay.h"
#include "section/catalogue.h"
#include "section/output_menu.h"
#include "section/picture.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "section/stress.h"
#include "shell/banner.h"
#include "shell/main_menu.h"
#include "base/host_files.h"
#include "base/runtime_error.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "view/redraw.h"

ShellStateRecord ShellState;

namespace {

constexpr const char *STATE_FILE = "TEK.DAT";
constexpr const char *SECTION_EXTENSION = ".ZEL";
constexpr KeyCode KEY_LEAVE = '~';
constexpr KeyCode KEY_AGAIN = ']';

// The banner's module title, version and year.
constexpr const char *MODULE_TITLE = " Конструктор сечений ";
constexpr Real32 VERSION = 2.1f;
constexpr int16_t YEAR = 2005;

void ShellStart(void)
{
    ShellState.PendingKey = 0;
    ShellState.ArgCount = 0;
    ShellState.ArgName.clear();
    ShellState.ArgExt.clear();
    ShellState.ShutDown = false;
}

// One line of a text file without its line end, cut to the length of a text; false at the end of
// the file.
bool ReadLine(std::FILE *f, Text *line)
{
    line->clear();
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (line->size() < static_cast<size_t>(TEXT_MAX))
            line->push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    return true;
}

// A profile set that could not be loaded: what went wrong, on row 0 of the band until a key.
void ReportLoadFailure(const Text &fileName, const PsetStatus &status)
{
    Text line = fileName;
    if (status.line > 0) {
        char where[32];
        std::snprintf(where, sizeof where, ", строка %d: ", static_cast<int>(status.line));
        TextAppend(&line, Cp866(where));
    } else {
        TextAppend(&line, ": ");
    }
    TextAppend(&line, status.what);
    SHELL_REPORT(line);
}

// The profile set named by the command line, read from the current directory; the section stays
// empty when it cannot be.
void LoadArgument(void)
{
    Text fileName = ShellState.ArgName;
    TextAppend(&fileName, SECTION_EXTENSION);
    PsetStatus status;
    if (!PSET_READ(fileName, &status))
        ReportLoadFailure(fileName, status);
    else if (const Text unknown = PSET_UNKNOWN_KINDS(); !unknown.empty())
        SHELL_REPORT(unknown);
}

} // namespace

Text StateFileDirectory(const Text &line)
{
    Text dir = line;
    while (!dir.empty() && (dir.back() == '\r' || dir.back() == '\n'))
        dir.pop_back();
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/'))
        dir.pop_back();
    for (char &c : dir)
        if (c == '\\')
            c = '/';
    return dir;
}

void APPLY_STATE_FILE(void)
{
    std::FILE *f = HostOpenRead(HostResolve(Cp866(STATE_FILE)), nullptr);
    if (f == nullptr)
        return;
    Text first, second;
    const bool haveLine = ReadLine(f, &first) && ReadLine(f, &second);
    std::fclose(f);
    // A directory that does not exist here (a drive letter of another system, a removed folder)
    // leaves the current directory as it is.
    const Text dir = StateFileDirectory(second);
    if (haveLine && !dir.empty())
        HostChangeDir(dir);
}

void KREMIKA_START(int argc, const Text *args)
{
    // 1. The module starts.
    ShellStart();
    ToolkitStart();
    DeviceHost.RegisterHostClass();
    DeviceHost.DeviceStart();
    WID_START();
    GEOMETRY_OUTPUT_START();
    PROF_START(); // hatching on, default hatch step 2 and angle 45
    CAT_START();  // the built-in steel tables
    SECT_START();
    PICTURE_START();
    CHOOSER_START();
    OUTPUT_MENU_START();
    BANNER_START();

    // 2. The device table before anything is drawn, then the window.
    DeviceHost.FillDevice(&GraphicsDevice);
    *DeviceHost.ShutdownHook = KREMIKA_SHUTDOWN;
    DeviceHost.CreateHostWindow();

    // 3. The command line.
    ShellState.ArgName.clear();
    ShellState.ArgExt.clear();
    ReadCommandLine(argc, args, &ShellState.ArgCount, &ShellState.ArgName, &ShellState.ArgExt);

    // 4. The view's starting values.
    WID_INIT();

    // 5. The banner, which a repaint draws again while it is up.
    *DeviceHost.RepaintHook = BANNER_REPAINT;
    TITLE_BANNER(Cp866(MODULE_TITLE), VERSION, YEAR);
    *DeviceHost.RepaintHook = WID_REDRAW;

    // 6. The section's picture and its extents; 7. the initial view: the arrows shift, no plane
    // frame, square pixels, the start window.
    SECTION_START_VIEW();

    // 8. The section named on the command line, or else the state file's working directory.
    if (ShellState.ArgCount >= 1) {
        if (!ShellState.ArgName.empty()) {
            LoadArgument();
            WID_REDRAW();
        }
    } else {
        APPLY_STATE_FILE();
        WID_REDRAW();
    }
}

void KREMIKA_MAIN_LOOP(void)
{
    for (;;) {
        MAIN_MENU(&ShellState.PendingKey);
        if (ShellState.PendingKey == KEY_LEAVE)
            return;
        ShellState.PendingKey = KEY_AGAIN;
    }
}

void KREMIKA_SHUTDOWN(void)
{
    if (ShellState.ShutDown)
        return;
    ShellState.ShutDown = true;
    FreeStrokeFont();
    OUTPUT_MENU_SHUTDOWN();
    GEOMETRY_OUTPUT_SHUTDOWN();
}

void KremikaRun(int argc, const Text *args)
{
    KREMIKA_START(argc, args);
    KREMIKA_MAIN_LOOP();
    KREMIKA_SHUTDOWN();
    GraphicsDevice.CloseGraph();
    // CloseGraph ends the program; its slot's type cannot say so.
    EndProgram(0, false);
}
