// Fuzz target of the whole designer: a key script of keys, clicks and close requests plays the
// program headless over the example sections, each input on a thread of its own inside this process,
// kept to a folder of its own. No crash, no hang, never more than 50 profiles, only finite numbers in
// the section, the output mode back to the screen whenever the program waits, the end through one of
// the program's ways out with its shutdown run, and the folder left with every file it had, no
// temporary file and only complete files of the program's own kinds.
//
// An input is key-script text. A first line "# NAME" names the command line's file (a name of
// letters, digits, ".", "_" or "-"); without it the program starts with no file. The script is
// played as far as it parses, without its shots (no file is written outside the folder) and with
// sizes cut to 1024 pixels a side, for at most MAX_INPUT_EVENTS input events, on a drawing area of
// 64 by 64 pixels at the start.
//
// The program's ways out end its thread (pthread_exit, which unwinds the thread's frames) instead
// of the process; every module's start procedure sets its record again for the next input. The
// program's threads are started by one launcher thread, kept to the folder once for the whole
// process: a thread inherits the confinement of the thread that starts it.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

#include "base/runtime_error.h"
#include "base/text866.h"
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
#include "tests/fuzz/confined_thread.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/script_text.h"

namespace fs = std::filesystem;

// The sanitizers' report goes to this descriptor when they have the call (the program's own output
// goes to the run's log meanwhile).
extern "C" void __sanitizer_set_report_fd(void *fd) __attribute__((weak));

namespace {

constexpr size_t MAX_INPUT_EVENTS = 400; // keys, clicks and other input events played of one input
constexpr int32_t MAX_SIDE = 1024;       // the largest side a <Resize> of the script gets
// The drawing area at the start: the smallest a window of the program takes, as every redraw's
// pixels are a good part of a run's time (a script's <Resize> makes it larger).
constexpr int32_t START_WIDTH = 64;
constexpr int32_t START_HEIGHT = 64;
constexpr double RUN_SECONDS = 30;       // the headless bound of one run (it ends with exit code 3)
constexpr int EXIT_TIMEOUT = 3;          // the headless presenter's code for an overrun
constexpr size_t LOG_SHOWN = 6000;       // the end of the run's output shown with a fault

struct ExampleFile {
    std::string name;
    std::string bytes;
    struct stat written; // the file as the harness last wrote it: a file that still is needs no copy
};

// How the program's thread ended.
struct RunEndRecord {
    bool wayOut;           // through the program's way out (EndProgram)
    int code;              // its exit code
    std::string fault;     // a check on the program's thread failed, or the thread could not start
    bool errorBox;         // the run-time error report was shown
    std::string errorText;
};

// The thread that starts the program's threads, kept to the run's folder, and its hand-over.
struct LauncherRecord {
    pthread_mutex_t lock;
    pthread_cond_t changed;
    bool started;   // the launcher has tried to confine itself
    bool confined;  // ... and succeeded
    std::string why; // why it could not
    std::string here; // the run's folder as the confined threads name it
    int workFd;     // the run's folder, where every run starts
    bool pending;   // a run is asked for
    bool finished;  // the run asked for has ended
};

// One entry of the run's folder or of a folder below it.
struct FolderEntry {
    std::string path;   // from the run's folder
    std::string name;   // its last part
    bool regular;       // a regular file, or a link to one
    bool folder;        // a folder (not a link to one)
    struct stat status; // of the file (the one a link leads to), where regular
};

struct DesignerFuzzRecord {
    std::vector<ExampleFile> examples; // copied into every run's folder
    fs::path base;                     // this process's folder of runs
    fs::path work;                     // the folder a run plays in
    int workDirFd;                     // ... open, for the harness's own listing
    std::vector<FolderEntry> listing;  // the folder as the last run's checks found it
    bool listingKept;                  // ... and nothing has changed it since
    int logFd;                         // the run's stdout and stderr: a file in memory
    std::string findings;              // the fuzzer's folder of findings, writable from the run
    int stdoutFd, stderrFd;            // the process's own, kept while a run writes to its log
    bool verbose;                      // KREMIKA_FUZZ_VERBOSE set: every run's output is shown
    bool handlersChained;              // the crash handlers leave the confinement first
    void (*processEnd)(int);           // the way out the process had before the runs
    std::string argument;              // the run's command-line file and script
    std::string script;
    RunEndRecord end;
    LauncherRecord launcher;
};
DesignerFuzzRecord DesignerFuzz;

// ---------------------------------------------------------------------------------------------
// On the program's thread

[[noreturn]] void ThreadFault(const std::string &what)
{
    DesignerFuzz.end.fault = what;
    pthread_exit(nullptr);
}

// Asked at every input point, so each value is tested where it stands, with no copy of the row.
bool SectionFinite(void)
{
    const ProfileTableRecord &t = ProfileTable;
    for (int i = 1; i <= t.Count && i <= MAX_PROFILES; i++)
        if (!std::isfinite(t.HatchStep[i]) || !std::isfinite(t.HatchAngle[i]) || !std::isfinite(t.D1[i]) ||
            !std::isfinite(t.D2[i]) || !std::isfinite(t.D3[i]) || !std::isfinite(t.D4[i]) ||
            !std::isfinite(t.D5[i]) || !std::isfinite(t.D6[i]) || !std::isfinite(t.X[i]) ||
            !std::isfinite(t.Y[i]) || !std::isfinite(t.Angle[i]))
            return false;
    const LoadCaseRecord &l = LoadCase;
    return std::isfinite(l.Mx) && std::isfinite(l.My) && std::isfinite(l.N) && std::isfinite(l.Xf) &&
           std::isfinite(l.Yf);
}

// What holds wherever the program is: a table of 0 to 50 profiles with finite values. "" when it holds.
std::string SectionFault(void)
{
    if (ProfileTable.Count < 0 || ProfileTable.Count > MAX_PROFILES) {
        char what[64];
        std::snprintf(what, sizeof what, "the table holds %d profiles", ProfileTable.Count);
        return what;
    }
    if (!SectionFinite())
        return "a value of the section is not a finite number";
    return std::string();
}

void CheckedInputPoint(bool idle)
{
    const std::string fault = SectionFault();
    if (!fault.empty())
        ThreadFault("at an input point: " + fault);
    HeadlessPresenter.InputPoint(idle);
}

// Waiting for a key, the program draws on the screen again: only a plot writer's picture, which may
// stop for a report, runs with another output mode.
void CheckedWaitInput(void)
{
    const std::string fault = SectionFault();
    if (!fault.empty())
        ThreadFault("waiting for a key: " + fault);
    if (OutputMode != 0 && PlotFile.File == nullptr) {
        char what[80];
        std::snprintf(what, sizeof what, "waiting for a key with output mode %d and no plot file", OutputMode);
        ThreadFault(what);
    }
    HeadlessPresenter.WaitInput();
}

void NotedErrorBox(const char *textUtf8)
{
    DesignerFuzz.end.errorBox = true;
    DesignerFuzz.end.errorText = textUtf8;
    HeadlessPresenter.MessageBoxError(textUtf8);
}

// Every end of the program comes here: through the exit prompt, a confirmed close, the end of the
// script, the run-time error report or the headless bound. The thread ends; the checks of the end
// are the harness's.
void EndsTheThread(int code)
{
    DesignerFuzz.end.wayOut = true;
    DesignerFuzz.end.code = code;
    pthread_exit(nullptr);
}

PresenterOps CheckedPresenter;

void *ProgramThread(void *)
{
    HeadlessOptions options;
    options.shotDir = DesignerFuzz.launcher.here;
    options.timeoutSeconds = RUN_SECONDS;
    options.width = START_WIDTH;
    options.height = START_HEIGHT;
    std::string error;
    PlatReset();
    if (!HeadlessConfigureText(options, DesignerFuzz.script, &error))
        ThreadFault("the presenter refused the script written back: " + error);
    CheckedPresenter = HeadlessPresenter;
    CheckedPresenter.InputPoint = CheckedInputPoint;
    CheckedPresenter.WaitInput = CheckedWaitInput;
    CheckedPresenter.MessageBoxError = NotedErrorBox;
    PlatUsePresenter(&CheckedPresenter);
    DeviceReset();
    LinkWindowedDevice();
    ProgramEndHook = EndsTheThread;
    std::vector<Text> args;
    if (!DesignerFuzz.argument.empty())
        args.push_back(Cp866(DesignerFuzz.argument));
    KremikaRun(static_cast<int>(args.size()), args.data());
}

// One program thread, from the run's folder (a run may change the folder its threads share), waited
// for to its end.
void PlayOnce(void)
{
    if (fchdir(DesignerFuzz.launcher.workFd) != 0) {
        DesignerFuzz.end.fault = std::string("cannot enter the run's folder: ") + std::strerror(errno);
        return;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 16u << 20);
    pthread_t thread;
    const int started = pthread_create(&thread, &attr, ProgramThread, nullptr);
    pthread_attr_destroy(&attr);
    if (started != 0) {
        DesignerFuzz.end.fault = std::string("cannot start the program's thread: ") + std::strerror(started);
        return;
    }
    pthread_join(thread, nullptr);
}

// The launcher: kept to the run's folder once, then one program thread for every run asked for.
void *LauncherThread(void *)
{
    LauncherRecord &l = DesignerFuzz.launcher;
    std::string how, why;
    const bool confined = ConfineThreadToFolder(DesignerFuzz.work.string(), DesignerFuzz.findings, &how, &why);
    std::error_code ec;
    const std::string here = fs::current_path(ec).string();
    const int workFd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    pthread_mutex_lock(&l.lock);
    l.started = true;
    l.confined = confined && workFd >= 0;
    l.why = confined ? std::string("the folder does not open") : why;
    l.here = here;
    l.workFd = workFd;
    pthread_cond_broadcast(&l.changed);
    while (l.confined) {
        while (!l.pending)
            pthread_cond_wait(&l.changed, &l.lock);
        l.pending = false;
        pthread_mutex_unlock(&l.lock);
        PlayOnce();
        pthread_mutex_lock(&l.lock);
        l.finished = true;
        pthread_cond_broadcast(&l.changed);
    }
    pthread_mutex_unlock(&l.lock);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// On the harness's thread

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

// The file whose status is now is the one the harness wrote: the same file, size and time of its
// last change.
bool SameAsWritten(const struct stat &now, const struct stat &written)
{
    return now.st_ino == written.st_ino && now.st_dev == written.st_dev && now.st_size == written.st_size &&
           now.st_mtim.tv_sec == written.st_mtim.tv_sec && now.st_mtim.tv_nsec == written.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == written.st_ctim.tv_sec && now.st_ctim.tv_nsec == written.st_ctim.tv_nsec;
}

// The example of that name in the run's folder (not below it), or null.
ExampleFile *ExampleNamed(const std::string &name)
{
    for (ExampleFile &e : DesignerFuzz.examples)
        if (e.name == name)
            return &e;
    return nullptr;
}

// The entries of the run's folder and of the folders below it, read through the folders' own
// descriptors, in the order the folder gives them and each folder's entries after it: a run's checks
// cost a few system calls, not a path and a status call for every question asked of a file.
void ListFolder(int at, const std::string &prefix, std::vector<FolderEntry> *out)
{
    const int fd = openat(at, prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    while (const dirent *d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry e{prefix.empty() ? name : prefix + "/" + name, name, false, false, {}};
        struct stat own {};
        if (fstatat(dirfd(dir), d->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        // the file a link leads to stands for it, as a status that follows links gives it
        e.regular = S_ISLNK(own.st_mode) ? fstatat(dirfd(dir), d->d_name, &e.status, 0) == 0 &&
                                               S_ISREG(e.status.st_mode)
                                         : S_ISREG(own.st_mode);
        if (!S_ISLNK(own.st_mode))
            e.status = own;
        e.folder = S_ISDIR(own.st_mode);
        out->push_back(e);
        if (e.folder)
            ListFolder(at, e.path, out);
    }
    closedir(dir);
}

std::vector<FolderEntry> FolderNow(void)
{
    std::vector<FolderEntry> entries;
    ListFolder(DesignerFuzz.workDirFd, std::string(), &entries);
    return entries;
}

// The example named name at the top of the listing, still as the harness wrote it.
bool UnchangedExample(const FolderEntry &entry)
{
    const ExampleFile *e = entry.path == entry.name ? ExampleNamed(entry.name) : nullptr;
    return e != nullptr && entry.regular && SameAsWritten(entry.status, e->written);
}

bool HoldsNonNumber(const std::string &bytes)
{
    const std::string upper = Upper(bytes);
    return upper.find("NAN") != std::string::npos || upper.find("INF") != std::string::npos;
}

// A name the safe replace gives its temporary files in this process: "~KREMIKA-PID-N.$$$" (a user
// may name a file of his own "~KREMIKA-..." too).
bool TemporaryName(const std::string &name)
{
    const std::string start = "~KREMIKA-" + std::to_string(getpid()) + "-";
    if (name.rfind(start, 0) != 0 || !EndsWith(name, ".$$$") || name.size() == start.size() + 4)
        return false;
    for (size_t i = start.size(); i + 4 < name.size(); i++)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// What the folder holds after a run, against the examples it started with: "" when all is well. The
// listing is kept for the next run's start.
std::string FolderFault(void)
{
    DesignerFuzz.listing = FolderNow();
    DesignerFuzz.listingKept = true;
    const std::vector<FolderEntry> &entries = DesignerFuzz.listing;
    for (const ExampleFile &e : DesignerFuzz.examples) {
        bool there = false;
        for (const FolderEntry &entry : entries)
            there = there || (entry.path == e.name && entry.regular);
        if (!there)
            return "the example " + e.name + " is gone";
    }
    const std::string ugfEnd = UgfDataLine(0, 0, -1) + "\r\n";
    for (const FolderEntry &entry : entries) {
        const std::string &name = entry.name;
        const std::string upper = Upper(name);
        if (upper == "BUF.TMP" || upper == "BUFN.TMP")
            return "the overflow file " + name + " is left behind";
        if (TemporaryName(name))
            return "the temporary file " + name + " is left behind";
        if (!entry.regular)
            continue;
        const size_t dot = name.rfind('.');
        const std::string kind = dot == std::string::npos || dot == 0 ? std::string() : Upper(name.substr(dot));
        if ((kind != ".ZEL" && kind != ".UGF" && kind != ".GEO") || UnchangedExample(entry))
            continue;
        const std::string bytes = ReadBytes(DesignerFuzz.work / entry.path);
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

// All the run wrote to its output.
std::string LogText(void)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text;
    char buf[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(DesignerFuzz.logFd, buf, sizeof buf, at)) > 0; at += n)
        text.append(buf, static_cast<size_t>(n));
    return text;
}

std::string ReadLog(void)
{
    std::string log = LogText();
    if (log.size() > LOG_SHOWN)
        log = "..." + log.substr(log.size() - LOG_SHOWN);
    return log;
}

// The program's output to the process's own descriptors again.
void RestoreOutput(void)
{
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(DesignerFuzz.stdoutFd, 1);
    dup2(DesignerFuzz.stderrFd, 2);
}

[[noreturn]] void HarnessFault(const std::string &what)
{
    const std::string log = ReadLog();
    RestoreOutput();
    std::fprintf(stderr, "designer fuzz: %s\n  file: %s\n  script: %s\n--- the run's output ---\n%s\n---\n",
                 what.c_str(), DesignerFuzz.argument.empty() ? "(none)" : DesignerFuzz.argument.c_str(),
                 DesignerFuzz.script.c_str(), log.c_str());
    std::abort();
}

// A crash on the program's thread: out of its folder and its log, so that the fuzzer's report and its
// copy of the input land where they belong, then the handler that was there.
struct sigaction ChainedHandlers[32];
constexpr int CHAINED[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGTRAP};

void LeaveRun(void)
{
    LeaveConfinement();
    dup2(DesignerFuzz.stdoutFd, 1);
    dup2(DesignerFuzz.stderrFd, 2);
}

void CrashHandler(int sig, siginfo_t *info, void *context)
{
    LeaveRun();
    const struct sigaction &old = ChainedHandlers[sig];
    if (old.sa_flags & SA_SIGINFO) {
        old.sa_sigaction(sig, info, context);
    } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
        old.sa_handler(sig);
    } else {
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

// The fuzzer installs its handlers after the start: they are chained at the first input.
void ChainCrashHandlers(void)
{
    if (DesignerFuzz.handlersChained)
        return;
    DesignerFuzz.handlersChained = true;
    for (int sig : CHAINED) {
        struct sigaction ours {};
        ours.sa_sigaction = CrashHandler;
        ours.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&ours.sa_mask);
        sigaction(sig, &ours, &ChainedHandlers[sig]);
    }
}

// The folder as a run starts it: the examples as they were and nothing else (an example the last
// run left alone is kept as it stands), and the run's output going to its log, emptied.
void PrepareRun(void)
{
    // the listing the last run's checks made, when nothing has changed the folder since
    const std::vector<FolderEntry> entries = DesignerFuzz.listingKept ? DesignerFuzz.listing : FolderNow();
    DesignerFuzz.listingKept = false;
    std::error_code ec;
    for (const FolderEntry &entry : entries)
        if (entry.path == entry.name && !UnchangedExample(entry))
            fs::remove_all(DesignerFuzz.work / entry.name, ec);
    for (ExampleFile &e : DesignerFuzz.examples) {
        bool kept = false;
        for (const FolderEntry &entry : entries)
            kept = kept || (entry.path == e.name && UnchangedExample(entry));
        if (kept)
            continue;
        const fs::path path = DesignerFuzz.work / e.name;
        if (!WriteBytes(path, e.bytes) || stat(path.c_str(), &e.written) != 0)
            HarnessFault("cannot write " + path.string());
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (ftruncate(DesignerFuzz.logFd, 0) != 0 || lseek(DesignerFuzz.logFd, 0, SEEK_SET) != 0)
        HarnessFault(std::string("cannot empty the run's log: ") + std::strerror(errno));
    dup2(DesignerFuzz.logFd, 1);
    dup2(DesignerFuzz.logFd, 2);
}

// Starts the launcher and waits until it is kept to the run's folder or has found it cannot be.
// The fuzzer's timer signal stays with this thread, where the fuzzer looks for it: the launcher and
// the program's threads it starts keep it blocked.
void StartLauncher(void)
{
    LauncherRecord &l = DesignerFuzz.launcher;
    pthread_mutex_init(&l.lock, nullptr);
    pthread_cond_init(&l.changed, nullptr);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    pthread_t thread;
    const int started = pthread_create(&thread, nullptr, LauncherThread, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (started != 0)
        HarnessFault(std::string("cannot start the launcher: ") + std::strerror(started));
    pthread_detach(thread);
    pthread_mutex_lock(&l.lock);
    while (!l.started)
        pthread_cond_wait(&l.changed, &l.lock);
    pthread_mutex_unlock(&l.lock);
}

// Plays one script on a thread of its own and waits for its end.
void RunOnce(const std::string &argument, const std::string &script)
{
    LauncherRecord &l = DesignerFuzz.launcher;
    DesignerFuzz.argument = argument;
    DesignerFuzz.script = script;
    DesignerFuzz.end = RunEndRecord{false, 0, std::string(), false, std::string()};
    PrepareRun();
    pthread_mutex_lock(&l.lock);
    l.finished = false;
    l.pending = true;
    pthread_cond_broadcast(&l.changed);
    while (!l.finished)
        pthread_cond_wait(&l.changed, &l.lock);
    pthread_mutex_unlock(&l.lock);
    ProgramEndHook = DesignerFuzz.processEnd;
}

// The checks at the end of a run: "" when all is well.
std::string EndFault(void)
{
    const RunEndRecord &e = DesignerFuzz.end;
    if (!e.fault.empty())
        return e.fault;
    if (e.errorBox)
        return "the run-time error report: " + e.errorText;
    if (!e.wayOut)
        return "the program's thread ended without the program's way out";
    if (e.code == EXIT_TIMEOUT)
        return "the run overran its bound or would not end (exit code 3)";
    if (e.code != 0)
        return "the program ended with exit code " + std::to_string(e.code);
    if (!ShellState.ShutDown)
        return "the program ended without its shutdown";
    if (OutputMode != 0)
        return "the program ended with an output mode other than the screen";
    const std::string section = SectionFault();
    if (!section.empty())
        return "at the end: " + section;
    return FolderFault();
}

// The run's output and the files of the folder that are new or changed.
void ShowRun(void)
{
    std::fprintf(stderr, "%s", LogText().c_str());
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

// The folders of runs that earlier processes left in parent: libFuzzer often ends a process without
// its exit procedures (a finding, a timeout, the end of its time), which would remove them.
void RemoveLeftFolders(const fs::path &parent)
{
    const std::string start = "kremika-designer-fuzz-";
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) != 0 || name.size() == start.size() ||
            name.find_first_not_of("0123456789", start.size()) != std::string::npos)
            continue;
        const long pid = std::strtol(name.c_str() + start.size(), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }
}

// The folder the fuzzer writes its findings to, from its options: there the run may write too, so
// that a crash on the program's thread still leaves the input behind. Empty when none is given.
std::string FindingsFolder(int argc, char **argv)
{
    std::error_code ec;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        for (const char *option : {"-artifact_prefix=", "-exact_artifact_path="}) {
            const std::string o = option;
            if (a.compare(0, o.size(), o) != 0)
                continue;
            fs::path p = fs::absolute(a.substr(o.size()), ec);
            if (a.back() != '/')
                p = p.parent_path();
            fs::create_directories(p, ec);
            return p.string();
        }
    }
    return std::string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(KREMIKA_EXAMPLES, ec))
        if (Upper(entry.path().extension().string()) == ".ZEL")
            DesignerFuzz.examples.push_back(ExampleFile{entry.path().filename().string(), ReadBytes(entry.path()), {}});
    std::sort(DesignerFuzz.examples.begin(), DesignerFuzz.examples.end(),
              [](const ExampleFile &a, const ExampleFile &b) { return a.name < b.name; });
    // A folder in memory where there is one: the runs write and remove files all the time.
    const fs::path shared = "/dev/shm";
    const fs::path parent = access(shared.c_str(), W_OK | X_OK) == 0 ? shared : fs::temp_directory_path(ec);
    RemoveLeftFolders(parent);
    DesignerFuzz.base = parent / ("kremika-designer-fuzz-" + std::to_string(getpid()));
    DesignerFuzz.work = DesignerFuzz.base / "work";
    fs::create_directories(DesignerFuzz.work, ec);
    DesignerFuzz.findings = FindingsFolder(*argc, *argv);
    DesignerFuzz.verbose = std::getenv("KREMIKA_FUZZ_VERBOSE") != nullptr;
    DesignerFuzz.stdoutFd = fcntl(1, F_DUPFD_CLOEXEC, 3);
    DesignerFuzz.stderrFd = fcntl(2, F_DUPFD_CLOEXEC, 3);
    DesignerFuzz.logFd = memfd_create("designer-run-log", MFD_CLOEXEC);
    if (DesignerFuzz.logFd < 0)
        HarnessFault(std::string("cannot make the run's log: ") + std::strerror(errno));
    DesignerFuzz.workDirFd = open(DesignerFuzz.work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DesignerFuzz.workDirFd < 0)
        HarnessFault("cannot open " + DesignerFuzz.work.string());
    if (__sanitizer_set_report_fd != nullptr)
        __sanitizer_set_report_fd(reinterpret_cast<void *>(static_cast<intptr_t>(DesignerFuzz.stderrFd)));
    DesignerFuzz.processEnd = ProgramEndHook;
    std::atexit(RemoveBase);
    ConfinementStart();

    // A run that cannot be kept to its folder could write anywhere: then nothing is run.
    StartLauncher();
    if (!DesignerFuzz.launcher.confined) {
        std::fprintf(stderr, "designer fuzz: not run here: the run cannot be kept to its folder: %s\n",
                     DesignerFuzz.launcher.why.c_str());
        RemoveBase();
        std::_Exit(FUZZ_CANNOT_RUN);
    }
    RunOnce(std::string(), std::string());
    RestoreOutput();
    const std::string fault = EndFault();
    if (!fault.empty())
        HarnessFault(fault);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ChainCrashHandlers();
    const std::string text(reinterpret_cast<const char *>(data), size);
    RunOnce(ArgumentOf(text), ScriptOf(text));
    const std::string fault = EndFault();
    if (!fault.empty())
        HarnessFault(fault);
    RestoreOutput();
    if (DesignerFuzz.verbose)
        ShowRun();
    return 0;
}

// The sanitizers' reports of a fault on the program's thread: out of the run first.
extern "C" void __asan_on_error(void)
{
    LeaveRun();
}

extern "C" void __ubsan_on_report(void)
{
    LeaveRun();
}
