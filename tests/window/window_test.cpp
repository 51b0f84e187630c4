// End-to-end runs of the designer in its window, in a private X server (Xvfb), on an example section
// in a working folder that holds a copy of the examples: keys typed through the server with xdotool,
// each only once the program has said it is idle (--idle-fifo), screenshots of the window taken with
// ImageMagick's import and compared pixel for pixel with a headless run of the same keys at the same
// drawing-area size, the files it saves compared with the headless run's, the window manager's close
// request answered in the program's box, and a recorded run replayed headless to the same screen and
// files. The runs are tables of steps, so other keys drive other screens with the same machinery.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/png_image.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "base/text866.h"
#ifdef KREMIKA_HAVE_X11
#include "tests/window/x_display.h"
#endif

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int RUN_BOUND_SECONDS = 90; // --timeout of every run, live or headless
constexpr int IDLE_WAIT_MS = 30000;   // the longest a step may take to bring the program back to idle

// One thing the person at the window does, and the same in a key script.
struct Step {
    enum Kind : uint8_t {
        EVENT,  // live: xdotool's command for one input event, sent to the focused window
        TEXT,   // characters typed one by one, each once the program is idle again; script: the same
        SHOT,   // a screenshot of the window; script: <Shot NAME>
        CLOSE,  // the window manager's close request, the box answered with Enter (Yes) or Esc (No)
        LAYOUT, // live only: setxkbmap's arguments, the keyboard layout for the steps that follow
    } kind;
    std::string live;   // EVENT: xdotool's arguments ({window} for the window's id); LAYOUT: setxkbmap's;
                        // SHOT: the file name; TEXT: the characters (UTF-8)
    std::string script; // EVENT: the key script's token for the same event
    bool yes;           // CLOSE: the answer
};

Step Key(const std::string &xdotoolKey, const std::string &token)
{
    return Step{Step::EVENT, "key " + xdotoolKey, token, false};
}
// Characters typed as themselves (ASCII or letters of the layout in force), each a token of its own in
// a key script: no blanks, "<" or "#".
Step Type(const std::string &utf8)
{
    return Step{Step::TEXT, utf8, "", false};
}

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const std::string &utf8)
{
    std::vector<std::string> chars;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        chars.push_back(utf8.substr(i, n));
        i += n;
    }
    return chars;
}
Step Shot(const std::string &name)
{
    return Step{Step::SHOT, name, "", false};
}
Step Close(bool yes)
{
    return Step{Step::CLOSE, "", "", yes};
}
Step Layout(const std::string &setxkbmap)
{
    return Step{Step::LAYOUT, setxkbmap, "", false};
}
// The window stands at the screen's origin (no window manager moves it), so screen coordinates are
// the drawing area's.
Step Pointer(int x, int y)
{
    return Step{Step::EVENT, "mousemove " + std::to_string(x) + " " + std::to_string(y),
                "<Move " + std::to_string(x) + "," + std::to_string(y) + ">", false};
}
Step RightClick(int x, int y)
{
    return Step{Step::EVENT, "click 3", "<RClick " + std::to_string(x) + "," + std::to_string(y) + ">", false};
}

// The window's new client size, as a window manager's frame would give it.
Step Resize(int w, int h)
{
    return Step{Step::EVENT, "windowsize {window} " + std::to_string(w) + " " + std::to_string(h),
                "<Resize " + std::to_string(w) + "," + std::to_string(h) + ">", false};
}

std::string ScriptOf(const std::vector<Step> &steps)
{
    std::string s;
    for (const Step &st : steps) {
        switch (st.kind) {
        case Step::EVENT: s += st.script + "\n"; break;
        case Step::TEXT:
            for (const std::string &c : Characters(st.live))
                s += c + " ";
            s += "\n";
            break;
        case Step::SHOT: s += "<Shot " + st.live + ">\n"; break;
        case Step::CLOSE: s += std::string("<Close> ") + (st.yes ? "<Yes>" : "<No>") + "\n"; break;
        case Step::LAYOUT: break;
        }
    }
    return s;
}

bool OnPath(const char *tool)
{
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string d;
    while (std::getline(dirs, d, ':')) {
        const fs::path p = fs::path(d.empty() ? "." : d) / tool;
        if (access(p.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// A shell command's standard output and its exit code.
std::string Output(const std::string &command, int *code = nullptr)
{
    std::string out;
    std::FILE *p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int status = pclose(p);
    if (code != nullptr)
        *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string Quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// LSAN_OPTIONS=... for the program in its window: in the sanitizer build the window system's
// libraries have leaks of their own, named in the suppressions beside this test.
std::string LeakOptions()
{
    const char *lsan = std::getenv("LSAN_OPTIONS");
    const std::string options = std::string(lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : "") +
                                "suppressions=" + TestDataPath("window/lsan.supp");
    return "LSAN_OPTIONS=" + Quote(options);
}

int ExitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Pixels of two PNG files, equal or how they differ.
::testing::AssertionResult SamePixels(const fs::path &live, const fs::path &headless)
{
    std::vector<uint32_t> a, b;
    int32_t aw = 0, ah = 0, bw = 0, bh = 0;
    if (!PngRead(live.string(), &a, &aw, &ah))
        return ::testing::AssertionFailure() << "cannot read " << live;
    if (!PngRead(headless.string(), &b, &bw, &bh))
        return ::testing::AssertionFailure() << "cannot read " << headless;
    if (aw != bw || ah != bh)
        return ::testing::AssertionFailure() << live.filename() << ": window " << aw << "x" << ah << ", headless "
                                             << bw << "x" << bh;
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); i++)
        differ += a[i] != b[i];
    if (differ != 0)
        return ::testing::AssertionFailure() << live.filename() << ": " << differ << " pixels differ";
    return ::testing::AssertionSuccess();
}

// The files a run left in its folder, by name, less those of the harness and the shots.
std::vector<std::pair<std::string, std::string>> FilesOf(const fs::path &dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry &e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || ext == ".png" || ext == ".txt" || ext == ".keys")
            continue;
        files.emplace_back(name, ReadBytes(e.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// env's arguments for a locale whose numbers take a decimal comma: one the system has, else one made
// for the test from the C library's sources in dir; empty when there is neither.
std::string CommaLocale(const fs::path &dir)
{
    const auto comma = [](const std::string &environment) {
        return Output("env " + environment + " locale decimal_point 2>/dev/null") == ",";
    };
    for (const char *name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (comma(std::string("LC_ALL=") + name))
            return std::string("LC_ALL=") + name;
    }
    if (!OnPath("localedef"))
        return "";
    const fs::path made = dir / "locales";
    fs::create_directories(made);
    Output("localedef -c -i ru_RU -f UTF-8 " + Quote((made / "ru_RU.UTF-8").string()) + " 2>/dev/null");
    const std::string environment = "LOCPATH=" + Quote(made.string()) + " LC_ALL=ru_RU.UTF-8";
    return comma(environment) ? environment : "";
}

class WindowTest : public ::testing::Test {
protected:
    fs::path dir;          // live/ and headless/ below it, each with a copy of the examples
    int xvfb = 0;
    pid_t program = 0;     // the live run, while it runs
    int status = 0;        // its wait status once it ended
    int fifo = -1;         // the read end of its idle lines
    std::string lines;     // bytes of idle lines read and not yet taken
    std::string window;    // the window's X id, decimal
    int width = 0, height = 0;

    void SetUp() override
    {
#ifndef KREMIKA_HAVE_WINDOW
        GTEST_SKIP() << "kremika was built without SDL2: there is no window to test";
#endif
#ifndef KREMIKA_HAVE_X11
        GTEST_SKIP() << "Xlib was not found at build time: the close request cannot be sent";
#endif
        for (const char *tool : {"Xvfb", "xdotool", "import", "setxkbmap"}) {
            if (!OnPath(tool))
                GTEST_SKIP() << "needs Xvfb, xdotool, setxkbmap and ImageMagick's import (.ci/run installs "
                                "them); "
                             << tool << " is missing";
        }
        dir = fs::temp_directory_path() / ("kremika_window_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // each run's working folder holds a copy of the examples, as the run command's does
        for (const char *side : {"live", "headless"}) {
            fs::create_directories(dir / side);
            for (const fs::directory_entry &e : fs::directory_iterator(ExamplePath(""))) {
                if (e.path().extension() == ".ZEL")
                    fs::copy_file(e.path(), dir / side / e.path().filename());
            }
        }
#ifdef KREMIKA_HAVE_X11
        std::string why;
        ASSERT_TRUE(StartXvfb(&xvfb, &why)) << why;
#endif
        // the pointer stays off the window, so no move of it is input the headless run lacks
        Output("xdotool mousemove 1270 1010");
    }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
        }
        if (fifo >= 0)
            close(fifo);
#ifdef KREMIKA_HAVE_X11
        StopXvfb(xvfb);
#endif
        if (dir.empty())
            return;
        if (HasFailure())
            std::fprintf(stderr, "kept %s for a look\n", dir.c_str());
        else
            fs::remove_all(dir);
    }

    // Starts the designer in live/ with the idle hook, the plate example named by its name part;
    // environment holds env's arguments for the program's environment, when any.
    void StartLive(const std::string &args, const std::string &environment = "")
    {
        const fs::path fifoPath = dir / "idle.fifo";
        ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
        fifo = open(fifoPath.c_str(), O_RDWR | O_NONBLOCK); // a writer of its own: no end-of-file
        ASSERT_GE(fifo, 0);
        const std::string command = "cd " + Quote((dir / "live").string()) + " && " + LeakOptions() +
                                    " SDL_VIDEODRIVER=x11 exec " + (environment.empty() ? "" : "env " + environment + " ") +
                                    Quote(std::string(KREMIKA_BINARY_DIR) + "/kremika") + " --idle-fifo " +
                                    Quote(fifoPath.string()) + " --timeout " + std::to_string(RUN_BOUND_SECONDS) +
                                    " " + args + " PLATE 2>stderr.txt";
        const char *argv[] = {"sh", "-c", command.c_str(), nullptr};
        ASSERT_EQ(posix_spawn(&program, "/bin/sh", nullptr, nullptr, const_cast<char **>(argv), environ), 0);
    }

    bool Running()
    {
        if (program > 0 && waitpid(program, &status, WNOHANG) == program)
            program = 0;
        return program > 0;
    }

    // The next idle line; false when the program ended or took too long. With a quiet time, idle lines
    // that follow within it are taken too: input that came as more than one event of the window.
    bool WaitIdle(int quietMs = 0)
    {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(IDLE_WAIT_MS);
        bool seen = false;
        auto quietUntil = std::chrono::steady_clock::now();
        for (;;) {
            const size_t end = lines.find('\n');
            if (end != std::string::npos) {
                lines.erase(0, end + 1);
                seen = true;
                quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            if (seen && now >= quietUntil)
                return true;
            if (now > bound || !Running())
                return seen;
            pollfd p{fifo, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[256];
                const ssize_t n = read(fifo, buf, sizeof buf);
                if (n > 0)
                    lines.append(buf, static_cast<size_t>(n));
            }
        }
    }

    // The program's exit code, once it ends (within the bound of a run), else -1.
    int WaitExit()
    {
        for (int i = 0; i < RUN_BOUND_SECONDS * 50 && Running(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Running())
            return -1;
        return ExitCode(status);
    }

    // The window of the run, its caption and drawing area, once the program is first idle.
    void FindWindow()
    {
        ASSERT_TRUE(WaitIdle()) << ReadBytes(dir / "live" / "stderr.txt");
        window = Output("xdotool search --pid " + std::to_string(program) + " | head -n 1");
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(Output("xdotool getwindowname " + window), "САПР \"Кремика\"");
        std::stringstream geometry(Output("xdotool getwindowgeometry --shell " + window));
        std::string line;
        int x = -1, y = -1;
        while (std::getline(geometry, line)) {
            std::sscanf(line.c_str(), "WIDTH=%d", &width);
            std::sscanf(line.c_str(), "HEIGHT=%d", &height);
            std::sscanf(line.c_str(), "X=%d", &x);
            std::sscanf(line.c_str(), "Y=%d", &y);
        }
        // without a window manager the window keeps its created client area, at the origin
        EXPECT_EQ(width, 639);
        EXPECT_EQ(height, 479);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }

    // The box over the window: its caption, then the answer typed into it.
    void AnswerBox(bool yes)
    {
#ifdef KREMIKA_HAVE_X11
        unsigned long box = 0;
        for (int i = 0; i < 500 && box == 0 && Running(); i++) {
            box = TransientFor(std::stoul(window));
            if (box == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(box, 0u) << "no box came over the window";
        const std::string id = std::to_string(box);
        // the box's title is UTF-8 only, which this xdotool shows as it is
        EXPECT_EQ(Output("xdotool getwindowname " + id), "Exit");
        Output("xdotool windowfocus " + id + " key " + (yes ? "Return" : "Escape"));
#else
        (void)yes;
#endif
    }

    // Plays the steps at the window, each event once the program is idle again after the one before
    // (the program may end with the last).
    void PlayLive(const std::vector<Step> &steps)
    {
        for (size_t i = 0; i < steps.size(); i++) {
            const Step &s = steps[i];
            const bool last = i + 1 == steps.size();
            switch (s.kind) {
            case Step::SHOT: {
                int code = 0;
                Output("import -window " + window + " png24:" + Quote((dir / "live" / s.live).string()), &code);
                EXPECT_EQ(code, 0) << "import " << s.live;
                break;
            }
            case Step::LAYOUT:
                Output("setxkbmap " + s.live);
                break;
            case Step::TEXT: {
                const std::vector<std::string> chars = Characters(s.live);
                for (size_t c = 0; c < chars.size(); c++) {
                    Output("xdotool windowfocus " + window + " type " + Quote(chars[c]));
                    ASSERT_TRUE(WaitIdle() || (last && c + 1 == chars.size())) << "after typing " << chars[c];
                }
                break;
            }
            case Step::EVENT: {
                std::string command = s.live;
                const size_t at = command.find("{window}");
                if (at != std::string::npos)
                    command.replace(at, 8, window);
                Output("xdotool windowfocus " + window + " " + command);
                const bool pointer = s.live.rfind("mouse", 0) == 0 || s.live.rfind("click", 0) == 0;
                // a pointer entering the window may come as two moves: both are taken
                ASSERT_TRUE(WaitIdle(pointer ? 300 : 0) || last) << "after " << s.live;
                break;
            }
            case Step::CLOSE:
#ifdef KREMIKA_HAVE_X11
                ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
#endif
                AnswerBox(s.yes);
                if (!s.yes) {
                    ASSERT_TRUE(WaitIdle()) << "after the close request answered No";
                }
                break;
            }
        }
    }

    // The same steps headless, in headless/, at the window's drawing-area size.
    int RunHeadless(const std::string &script)
    {
        std::ofstream(dir / "headless" / "run.keys") << script;
        const std::string command = "cd " + Quote((dir / "headless").string()) + " && " +
                                    Quote(std::string(KREMIKA_BINARY_DIR) + "/kremika") + " --headless --size " +
                                    std::to_string(width) + "x" + std::to_string(height) +
                                    " --keys run.keys --timeout " + std::to_string(RUN_BOUND_SECONDS) +
                                    " PLATE 2>stderr.txt";
        return ExitCode(std::system(command.c_str()));
    }

    void ExpectSameShotsAndFiles(const std::vector<Step> &steps)
    {
        for (const Step &s : steps) {
            if (s.kind == Step::SHOT) {
                EXPECT_TRUE(SamePixels(dir / "live" / s.live, dir / "headless" / s.live));
            }
        }
        EXPECT_EQ(FilesOf(dir / "live"), FilesOf(dir / "headless"));
    }

    // The whole comparison: the steps at the window, exit code 0, then headless.
    void PlayAndCompare(const std::vector<Step> &steps, const std::string &environment = "")
    {
        ASSERT_NO_FATAL_FAILURE(StartLive("", environment));
        ASSERT_NO_FATAL_FAILURE(FindWindow());
        ASSERT_NO_FATAL_FAILURE(PlayLive(steps));
        EXPECT_EQ(WaitExit(), 0) << ReadBytes(dir / "live" / "stderr.txt");
        EXPECT_EQ(RunHeadless(ScriptOf(steps)), 0) << ReadBytes(dir / "headless" / "stderr.txt");
        ExpectSameShotsAndFiles(steps);
    }
};

TEST(WindowStart, WithoutADisplayItSaysSoAndShowsTheHeadlessCommand)
{
    for (const char *display : {"", "DISPLAY=:999 "}) { // none set, or one no server answers
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + LeakOptions() + " " + display +
                                    Quote(std::string(KREMIKA_BINARY_DIR) + "/kremika") + " 2>&1";
        int code = 0;
        const std::string said = Output(command, &code);
        EXPECT_EQ(code, 2) << display;
#ifdef KREMIKA_HAVE_WINDOW
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
#endif
        EXPECT_NE(said.find("kremika --headless --keys SCRIPT"), std::string::npos) << said;
    }
}

// The first key comes while the banner waits (its wait stops there, as in a headless run of the same
// keys) and the main menu reads it.
TEST_F(WindowTest, TheCalculationScreenOpensAndTheExitPromptLeaves)
{
    PlayAndCompare({
        Type("6"),
        Shot("calculation.png"),
        Resize(560, 420), // the surface takes the new size and the program repaints it
        Shot("resized.png"),
        Key("ctrl+z", "<C-z>"),
        Shot("exit_prompt.png"),
        Type("0"),
    });
}

// F2 at the calculation screen while it waits: the results pages, stepped and left again.
TEST_F(WindowTest, F2AtTheCalculationScreenOpensTheResultsPages)
{
    PlayAndCompare({
        Type("6"),
        Key("F2", "<F2>"),
        Shot("results_first.png"),
        Key("Next", "<PgDn>"),
        Key("Next", "<PgDn>"),
        Key("Next", "<PgDn>"),
        Shot("results_stresses.png"),
        Key("Escape", "<Esc>"),
        Shot("calculation_again.png"),
        Key("ctrl+z", "<C-z>"),
        Type("0"),
    });
}

// The plate saved through the File menu as BEAM.ZEL, titled "балка".
std::vector<Step> SaveBeam()
{
    return {
        Type("4"),
        Shot("file_menu.png"),
        Type("1"),
        Type("BEAM"),
        Key("Return", "<Enter>"),
        Type(",fkrf"), // the title's editor starts in its Cyrillic layout: these keys type "балка"
        Key("Return", "<Enter>"),
        Shot("saved.png"),
        Key("Escape", "<Esc>"),
        Key("ctrl+z", "<C-z>"),
        Type("0"),
    };
}

TEST_F(WindowTest, ASectionSavedThroughTheFileMenuIsTheFileTheHeadlessRunWrites)
{
    PlayAndCompare(SaveBeam());
    const std::string saved = ReadBytes(dir / "live" / "BEAM.ZEL");
    EXPECT_EQ(saved.substr(0, saved.find_first_of("\r\n")), Cp866("балка"));
    EXPECT_EQ(ReadBytes(dir / "live" / "PLATE.ZEL"), ReadBytes(ExamplePath("PLATE.ZEL")));
}

TEST_F(WindowTest, CloseRequestAnsweredNoChangesNothingThenYesEnds)
{
    PlayAndCompare({
        Type("6"),
        Shot("before.png"),
        Close(false),
        Shot("after_no.png"), // the box was over the window: what it hid comes back from the surface
        Key("Escape", "<Esc>"),
        Shot("main_menu.png"),
        Close(true),
    });
}

TEST_F(WindowTest, RecordedRunReplaysHeadlessToTheSameScreenAndFiles)
{
    const std::vector<Step> before = {
        Type("7"),         // the entry of Mx captures the pointer
        Pointer(300, 200),
        Pointer(300, 470), // held above the prompt band
    };
    const std::vector<Step> steps = {
        Type("25"),
        RightClick(300, 470), // a right click is Enter
        Key("shift+Down", "<S-Down>"),
        Type("41BEAM"),
        Key("Return", "<Enter>"),
        Layout("ru"),         // a Russian layout: its letters type Cyrillic, Ctrl+Я is still 26
        Type("Балка"),
        Key("Return", "<Enter>"),
        Key("ctrl+Cyrillic_ya", "<C-z>"),
        Layout("us"),
        Shot("final.png"),
        Close(false),
        Type("0"),
    };
    ASSERT_NO_FATAL_FAILURE(StartLive("--record record.keys"));
    ASSERT_NO_FATAL_FAILURE(FindWindow());
    ASSERT_NO_FATAL_FAILURE(PlayLive(before));
    int x = -1, y = -1;
    std::stringstream where(Output("xdotool getmouselocation --shell"));
    for (std::string line; std::getline(where, line);) {
        std::sscanf(line.c_str(), "X=%d", &x);
        std::sscanf(line.c_str(), "Y=%d", &y);
    }
    EXPECT_EQ(x, 300);
    EXPECT_GT(y, 400);
    EXPECT_LT(y, 430) << "the pointer went into the band";
    ASSERT_NO_FATAL_FAILURE(PlayLive(steps));
    ASSERT_EQ(WaitExit(), 0) << ReadBytes(dir / "live" / "stderr.txt");
    ASSERT_TRUE(fs::exists(dir / "live" / "BEAM.ZEL"));

    std::string recorded = ReadBytes(dir / "live" / "record.keys");
    for (const char *expected : {"--size 639x479", "7", "<RClick 300,", "2 5", "<S-Down>", "Б а л к а", "<C-z>",
                                 "<Close> <No>", "0"})
        EXPECT_NE(recorded.find(expected), std::string::npos) << expected << " in\n" << recorded;
    // the replay's shot where the live one was taken: before the close request
    const size_t close = recorded.find("<Close>");
    ASSERT_NE(close, std::string::npos);
    recorded.insert(close, "<Shot final.png> ");
    EXPECT_EQ(RunHeadless(recorded), 0) << ReadBytes(dir / "headless" / "stderr.txt");
    ExpectSameShotsAndFiles({Shot("final.png")});
}

// The caption in both of the window's titles: the legacy one, which some window managers and tools
// still read, is written in the character-type locale, which the window takes from the environment
// or else makes UTF-8.
TEST_F(WindowTest, BothTitlesHoldTheCaptionWithOrWithoutALocale)
{
#ifdef KREMIKA_HAVE_X11
    const std::string noLocale = "-u LC_ALL -u LC_CTYPE -u LANG";
    for (const std::string &environment : {noLocale + " LANG=C.UTF-8", noLocale}) {
        ASSERT_NO_FATAL_FAILURE(StartLive("", environment));
        ASSERT_NO_FATAL_FAILURE(FindWindow());
        std::string legacy, net;
        EXPECT_TRUE(WindowTitles(std::stoul(window), &legacy, &net)) << environment;
        EXPECT_EQ(legacy, "САПР \"Кремика\"") << environment;
        EXPECT_EQ(net, "САПР \"Кремика\"") << environment;
        ASSERT_NO_FATAL_FAILURE(PlayLive({Close(true)}));
        ASSERT_EQ(WaitExit(), 0) << ReadBytes(dir / "live" / "stderr.txt");
        close(fifo);
        fifo = -1;
        lines.clear();
        fs::remove(dir / "idle.fifo");
    }
#endif
}

// Only the character type follows the environment: under a locale that writes numbers with a decimal
// comma the saved file still has points, as the headless run's.
TEST_F(WindowTest, ASectionSavedUnderADecimalCommaLocaleKeepsItsPoints)
{
    const std::string comma = CommaLocale(dir);
    if (comma.empty())
        GTEST_SKIP() << "no locale with a decimal comma here, nor localedef and its sources to make one";
    PlayAndCompare(SaveBeam(), comma);
    EXPECT_NE(ReadBytes(dir / "live" / "BEAM.ZEL").find(" 100.000 200.000 "), std::string::npos);
}

// A letter the program cannot be given (a Greek one: CP866 has none) is said on stderr and marked in
// the recording, which still replays. The Greek layout types it from its own key, so no key is
// mapped for it while it is typed.
TEST_F(WindowTest, ALetterOutsideCp866IsSaidAndMarkedInTheRecording)
{
    ASSERT_NO_FATAL_FAILURE(StartLive("--record record.keys"));
    ASSERT_NO_FATAL_FAILURE(FindWindow());
    ASSERT_NO_FATAL_FAILURE(PlayLive({
        Layout("gr"),
        Step{Step::EVENT, "type " + Quote("α6"), "6", false}, // the 6 brings the program back to idle
        Layout("us"),
        Key("ctrl+z", "<C-z>"),
        Type("0"),
    }));
    ASSERT_EQ(WaitExit(), 0) << ReadBytes(dir / "live" / "stderr.txt");
    const std::string said = ReadBytes(dir / "live" / "stderr.txt");
    EXPECT_NE(said.find("character U+03B1 is outside CP866"), std::string::npos) << said;
    const std::string recorded = ReadBytes(dir / "live" / "record.keys");
    EXPECT_NE(recorded.find("\n# lost here, not handed to the program: character U+03B1 is outside CP866\n6"),
              std::string::npos)
        << recorded;
    EXPECT_EQ(RunHeadless(recorded), 0) << ReadBytes(dir / "headless" / "stderr.txt");
}

} // namespace
