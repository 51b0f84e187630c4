// Fuzz target of the whole designer: a key script of keys, clicks and close requests plays the
// program headless over the example sections, each input in a child process kept to a folder of its
// own. No crash, no hang, never more than 50 profiles, only finite numbers in the section, the output
// mode back to the screen whenever the program waits, the end through one of the program's ways out
// with its shutdown run, and the folder left with every file it had, no temporary file and only
// complete files of the program's own kinds.
//
// An input is key-script text. A first line "# NAME" names the command line's file (a name of
// letters, digits, ".", "_" or "-"); without it the program starts with no file. The script is
// played as far as it parses, without its shots (no file is written outside the folder) and with
// sizes cut to 1024 pixels a side, for at most MAX_INPUT_EVENTS input events.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "geometry/plot_file.h"
#include "geometry/replay.h"
#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "shell/shell.h"
#include "tests/fuzz/child_process.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/script_text.h"
#include "base/text866.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t MAX_INPUT_EVENTS = 400; // keys, clicks and other input events played of one input
constexpr int32_t MAX_SIDE = 1024;       // the largest side a <Resize> of the script gets
constexpr double RUN_SECONDS = 30;       // the headless bound of one run (it ends with exit code 3)
constexpr unsigned HARD_SECONDS = 60;    // the alarm for a child that stops reaching input points
constexpr size_t LOG_SHOWN = 6000;       // the end of the child's output shown with a fault

// The child's own exit codes; any other ending is the program's.
enum ChildEnd : int {
    CHILD_DONE = 0,         // ended through a way out, every check passed
    CHILD_TIMEOUT = 3,      // the headless presenter's bound, or the program went on after the script's end
    CHILD_BROKEN = 80,      // a check at an input point failed
    CHILD_BAD_END = 81,     // a check at the end failed
    CHILD_RUNTIME = 82,     // the run-time error report ended the program
    CHILD_CONFINED = 83,    // the child could not be kept to its folder
    CHILD_NO_SCRIPT = 84,   // the presenter refused the script the target wrote
};

struct ExampleFile {
    std::string name;
    std::string bytes;
};

struct DesignerFuzzRecord {
    std::vector<ExampleFile> examples; // copied into every run's folder
    fs::path base;                     // this process's folder of runs
    fs::path work;                     // the folder a child runs in
    fs::path log;                      // the child's stdout and stderr
    bool verbose;                      // KREMIKA_FUZZ_VERBOSE set: every child's output is shown
    // In the child:
    bool errorBox;                     // the run-time error report was shown
    std::string errorText;
};
DesignerFuzzRecord DesignerFuzz;

// ---------------------------------------------------------------------------------------------
// In the child

[[noreturn]] void ChildFault(int code, const char *what)
{
    std::fprintf(stderr, "designer fuzz: %s\n", what);
    std::fflush(stderr);
    ChildCoverageHand();
    std::_Exit(code);
}

bool SectionFinite(void)
{
    const ProfileTableRecord &t = ProfileTable;
    for (int i = 1; i <= t.Count && i <= MAX_PROFILES; i++) {
        const Real32 v[11] = {t.HatchStep[i], t.HatchAngle[i], t.D1[i], t.D2[i], t.D3[i], t.D4[i],
                              t.D5[i],        t.D6[i],         t.X[i],  t.Y[i],  t.Angle[i]};
        for (Real32 x : v)
            if (!std::isfinite(x))
                return false;
    }
    const LoadCaseRecord &l = LoadCase;
    return std::isfinite(l.Mx) && std::isfinite(l.My) && std::isfinite(l.N) && std::isfinite(l.Xf) &&
           std::isfinite(l.Yf);
}

// What holds wherever the program is: a table of 0 to 50 profiles with finite values.
void CheckSection(int code)
{
    if (ProfileTable.Count < 0 || ProfileTable.Count > MAX_PROFILES) {
        char what[64];
        std::snprintf(what, sizeof what, "the table holds %d profiles", ProfileTable.Count);
        ChildFault(code, what);
    }
    if (!SectionFinite())
        ChildFault(code, "a value of the section is not a finite number");
}

void CheckedInputPoint(bool idle)
{
    CheckSection(CHILD_BROKEN);
    HeadlessPresenter.InputPoint(idle);
}

// Waiting for a key, the program draws on the screen again: only a plot writer's picture, which may
// stop for a report, runs with another output mode.
void CheckedWaitInput(void)
{
    CheckSection(CHILD_BROKEN);
    if (OutputMode != 0 && PlotFile.File == nullptr) {
        char what[80];
        std::snprintf(what, sizeof what, "waiting for a key with output mode %d and no plot file", OutputMode);
        ChildFault(CHILD_BROKEN, what);
    }
    HeadlessPresenter.WaitInput();
}

void NotedErrorBox(const char *textUtf8)
{
    DesignerFuzz.errorBox = true;
    DesignerFuzz.errorText = textUtf8;
    HeadlessPresenter.MessageBoxError(textUtf8);
}

// Every normal end of the process comes here: through the exit prompt, a confirmed close, the end of
// the script, or the run-time error report.
void AtExit(void)
{
    if (DesignerFuzz.errorBox)
        ChildFault(CHILD_RUNTIME, ("the run-time error report: " + DesignerFuzz.errorText).c_str());
    if (!ShellState.ShutDown)
        ChildFault(CHILD_BAD_END, "the program ended without its shutdown");
    if (OutputMode != 0)
        ChildFault(CHILD_BAD_END, "the program ended with an output mode other than the screen");
    CheckSection(CHILD_BAD_END);
    ChildCoverageHand();
    std::_Exit(CHILD_DONE);
}

PresenterOps CheckedPresenter;

[[noreturn]] void RunChild(const std::string &argument, const std::string &script, int logFd)
{
    dup2(logFd, 1);
    dup2(logFd, 2);
    close(logFd);
    signal(SIGALRM, SIG_DFL);
    alarm(HARD_SECONDS);
    std::string how, why;
    if (chdir(DesignerFuzz.work.c_str()) != 0 || !ConfineToFolder(DesignerFuzz.work.string(), &how, &why))
        ChildFault(CHILD_CONFINED, why.c_str());
    std::error_code ec;
    const fs::path here = fs::current_path(ec);

    HeadlessOptions options;
    options.shotDir = here.string();
    options.timeoutSeconds = RUN_SECONDS;
    std::string error;
    PlatReset();
    if (!HeadlessConfigureText(options, script, &error))
        ChildFault(CHILD_NO_SCRIPT, error.c_str());
    CheckedPresenter = HeadlessPresenter;
    CheckedPresenter.InputPoint = CheckedInputPoint;
    CheckedPresenter.WaitInput = CheckedWaitInput;
    CheckedPresenter.MessageBoxError = NotedErrorBox;
    PlatUsePresenter(&CheckedPresenter);
    DeviceReset();
    LinkWindowedDevice();
    DesignerFuzz.errorBox = false;
    std::atexit(AtExit);
    std::vector<Text> args;
    if (!argument.empty())
        args.push_back(Cp866(argument));
    KremikaRun(static_cast<int>(args.size()), args.data());
}

// ---------------------------------------------------------------------------------------------
// In the parent

// The command line's file named on the first line, "# NAME"; empty when there is none.
std::string ArgumentOf(const std::string &text)
{
    if (text.empty() || text[0] != '#')
        return std::string();
    size_t i = 1;
    while (i < text.size() && text[i] == ' ')
        i++;
    std::string name;
    for (; i < text.size() && name.size() < 12; i++) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            break;
        name.push_back(c);
    }
    return name;
}

// The events the child plays: as far as the text parses, no shots, sizes cut, the input events
// bounded.
std::string ScriptOf(const std::string &text)
{
    std::vector<KeyScriptEvent> events, played;
    std::string error;
    ParseKeyScript(text, &events, &error); // a fault ends the script where it stands
    size_t inputs = 0;
    for (KeyScriptEvent e : events) {
        if (e.kind == KS_SHOT || e.kind == KS_SHOT_DELAY)
            continue;
        if (e.kind == KS_RESIZE) {
            e.x = std::min(e.x, MAX_SIDE);
            e.y = std::min(e.y, MAX_SIDE);
        }
        const bool input = e.kind != KS_YES && e.kind != KS_NO && e.kind != KS_AHEAD;
        if (input && ++inputs > MAX_INPUT_EVENTS)
            break;
        played.push_back(e);
    }
    return KeyScriptText(played);
}

std::string ReadBytes(const fs::path &path)
{
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

bool WriteBytes(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

std::string Upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

bool EndsWith(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool HoldsNonNumber(const std::string &bytes)
{
    const std::string upper = Upper(bytes);
    return upper.find("NAN") != std::string::npos || upper.find("INF") != std::string::npos;
}

// What the folder holds after a run, against the examples it started with: "" when all is well.
std::string FolderFault(void)
{
    std::error_code ec;
    for (const ExampleFile &e : DesignerFuzz.examples)
        if (!fs::is_regular_file(DesignerFuzz.work / e.name, ec))
            return "the example " + e.name + " is gone";
    const std::string ugfEnd = UgfDataLine(0, 0, -1) + "\r\n";
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(DesignerFuzz.work, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string upper = Upper(name);
        if (upper == "BUF.TMP" || upper == "BUFN.TMP")
            return "the overflow file " + name + " is left behind";
        if (upper.rfind("~KREMIKA-", 0) == 0)
            return "the temporary file " + name + " is left behind";
        if (!entry.is_regular_file(ec))
            continue;
        const std::string ext = entry.path().extension().string();
        const std::string kind = Upper(ext);
        if (kind != ".ZEL" && kind != ".UGF" && kind != ".GEO")
            continue;
        const std::string bytes = ReadBytes(entry.path());
        if (kind == ".ZEL") {
            ProfileTableRecord table{};
            LoadCaseRecord load{};
            PsetStatus status;
            if (!PSET_PARSE(bytes, &table, &load, &status))
                return "the section file " + name + " does not read: " + Utf8(status.what);
        } else if (!EndsWith(bytes, kind == ".UGF" ? ugfEnd : std::string(" 0 0 0 -1\r\n"))) {
            return "the plot file " + name + " lacks its end";
        } else if (HoldsNonNumber(bytes)) {
            return "the plot file " + name + " holds a value that is not a number";
        }
    }
    return std::string();
}

std::string EndOf(int status)
{
    char buf[96];
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        std::snprintf(buf, sizeof buf, "the child died of signal %d (%s)%s", sig, strsignal(sig),
                      sig == SIGALRM ? ": it hung without reaching an input point" : "");
        return buf;
    }
    const int code = WEXITSTATUS(status);
    switch (code) {
    case CHILD_TIMEOUT:
        return "the run overran its bound or would not end (exit code 3)";
    case CHILD_BROKEN:
        return "a check at an input point failed";
    case CHILD_BAD_END:
        return "a check at the end failed";
    case CHILD_RUNTIME:
        return "the program ended through the run-time error report";
    case CHILD_NO_SCRIPT:
        return "the presenter refused the script written back";
    default:
        std::snprintf(buf, sizeof buf, "the child ended with exit code %d", code);
        return buf;
    }
}

[[noreturn]] void ParentFault(const std::string &what, const std::string &argument, const std::string &script)
{
    std::string log = ReadBytes(DesignerFuzz.log);
    if (log.size() > LOG_SHOWN)
        log = "..." + log.substr(log.size() - LOG_SHOWN);
    std::fprintf(stderr, "designer fuzz: %s\n  file: %s\n  script: %s\n--- the child's output ---\n%s\n---\n",
                 what.c_str(), argument.empty() ? "(none)" : argument.c_str(), script.c_str(), log.c_str());
    std::abort();
}

// A fresh folder with the examples, and the log file open for the child.
int PrepareRun(void)
{
    std::error_code ec;
    fs::remove_all(DesignerFuzz.base / "run", ec);
    fs::create_directories(DesignerFuzz.work, ec);
    for (const ExampleFile &e : DesignerFuzz.examples)
        if (!WriteBytes(DesignerFuzz.work / e.name, e.bytes)) {
            std::fprintf(stderr, "designer fuzz: cannot write %s\n", (DesignerFuzz.work / e.name).c_str());
            std::abort();
        }
    const int fd = open(DesignerFuzz.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "designer fuzz: cannot write %s\n", DesignerFuzz.log.c_str());
        std::abort();
    }
    return fd;
}

int WaitFor(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) {
            std::perror("designer fuzz: waitpid");
            std::abort();
        }
    return status;
}

// Runs one script in a child; the end of the child as waitpid gives it.
int RunOnce(const std::string &argument, const std::string &script)
{
    const int logFd = PrepareRun();
    ChildCoverageClear();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("designer fuzz: fork");
        std::abort();
    }
    if (child == 0)
        RunChild(argument, script, logFd);
    close(logFd);
    const int status = WaitFor(child);
    ChildCoverageTake();
    return status;
}

// The child's output and the files of the folder that are new or changed.
void ShowRun(void)
{
    std::fprintf(stderr, "%s", ReadBytes(DesignerFuzz.log).c_str());
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(DesignerFuzz.work, ec)) {
        const std::string name = entry.path().filename().string();
        bool same = false;
        for (const ExampleFile &e : DesignerFuzz.examples)
            same = same || (e.name == name && ReadBytes(entry.path()) == e.bytes);
        if (!same)
            std::fprintf(stderr, "written: %s\n", name.c_str());
    }
}

void RemoveBase(void)
{
    std::error_code ec;
    fs::remove_all(DesignerFuzz.base, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(KREMIKA_EXAMPLES, ec))
        if (Upper(entry.path().extension().string()) == ".ZEL")
            DesignerFuzz.examples.push_back(ExampleFile{entry.path().filename().string(), ReadBytes(entry.path())});
    std::sort(DesignerFuzz.examples.begin(), DesignerFuzz.examples.end(),
              [](const ExampleFile &a, const ExampleFile &b) { return a.name < b.name; });
    DesignerFuzz.base = fs::temp_directory_path() / ("kremika-designer-fuzz-" + std::to_string(getpid()));
    DesignerFuzz.work = DesignerFuzz.base / "run" / "work";
    DesignerFuzz.log = DesignerFuzz.base / "run" / "log.txt";
    DesignerFuzz.verbose = std::getenv("KREMIKA_FUZZ_VERBOSE") != nullptr;
    std::atexit(RemoveBase);
    ChildCoverageStart();

    // A child that cannot be kept to its folder could write anywhere: then nothing is run.
    const int status = RunOnce(std::string(), std::string());
    if (WIFEXITED(status) && WEXITSTATUS(status) == CHILD_CONFINED) {
        std::fprintf(stderr, "designer fuzz: not run, a child cannot be kept to its folder here: %s\n",
                     ReadBytes(DesignerFuzz.log).c_str());
        RemoveBase();
        std::_Exit(FUZZ_CANNOT_RUN);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string argument = ArgumentOf(text);
    const std::string script = ScriptOf(text);
    const int status = RunOnce(argument, script);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != CHILD_DONE)
        ParentFault(EndOf(status), argument, script);
    const std::string folder = FolderFault();
    if (!folder.empty())
        ParentFault(folder, argument, script);
    if (DesignerFuzz.verbose)
        ShowRun();
    return 0;
}
