// A private Xvfb for a test, the two things of the window manager the tests play (the close request
// and finding the message box over a window), and the titles a window manager reads.
#include "tests/window/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// Gets the display number through a pipe: the child writes it, this side reads up to the newline.
// On success the caller owns the child in *pid and ends it with StopXvfb; on failure *pid is left
// untouched.
bool StartXvfb(int *pid, std::string *why)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe for Xvfb";
        return false;
    }
    // Descriptors from pipe() survive exec, so the child can be told the write end by its number.
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          "-noreset", nullptr};
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0); // its chatter
    const int spawned = posix_spawnp(&child, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, an Xvfb that exits early gives end of file here, so the loop
    // ends at once instead of waiting for the timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        *why = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        return false;
    }
    // Xvfb writes the number of the display it took once it accepts clients
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces. The 10000 ms limit applies to each wait, not to the whole
    // loop.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        StopXvfb(child);
        *why = "Xvfb did not come up";
        return false;
    }
    // "99\n" becomes "99" and DISPLAY ":99", which the XOpenDisplay(nullptr) calls below then pick
    // up.
    number.erase(number.find('\n'));
    setenv("DISPLAY", (":" + number).c_str(), 1);
    *pid = child;
    return true;
}

void StopXvfb(int pid)
{
    // kill() takes 0 and negative values as process groups, so a pid that was never set must not
    // reach it.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    // Blocks until the server has exited, and reaps it so that no zombie stays behind.
    waitpid(pid, &status, 0);
}

bool SendCloseRequest(unsigned long window)
{
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. A true result
    // means the request was sent, not that the window closed.
    const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
}

// Looks only at direct children of the root, so a window nested inside a frame is not found.
unsigned long TransientFor(unsigned long owner)
{
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
        // XQueryTree lists children from bottom to top, so with several matches the lowest one
        // wins.
        for (unsigned int i = 0; i < count && found == 0; i++) {
            Window over = 0;
            XWindowAttributes a;
            if (XGetTransientForHint(d, children[i], &over) != 0 && over == owner &&
                XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable)
                found = children[i];
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(d);
    return found;
}

bool WindowTitles(unsigned long window, std::string *legacy, std::string *net)
{
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return false;
    // the legacy title may be in the writer's locale encoding, which a UTF-8 reader converts
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // Xlib converts text by the process-wide LC_CTYPE. The old name was copied first because a
    // later setlocale may overwrite the returned string.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    bool read = false;
    XTextProperty name{};
    if (XGetWMName(d, window, &name) != 0) {
        char **list = nullptr;
        int count = 0;
        // A positive result counts characters that could not be converted, so only Success passes;
        // a property holding several strings is refused too.
        if (Xutf8TextPropertyToTextList(d, &name, &list, &count) == Success && count == 1) {
            *legacy = list[0];
            read = true;
        }
        if (list != nullptr)
            XFreeStringList(list);
        XFree(name.value);
    }
    std::setlocale(LC_CTYPE, before.c_str());
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char *data = nullptr;
    // The length is in 32-bit units, so at most 4096 bytes of title are read. A missing property
    // returns type None and fails the check.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format,
                           &items, &left, &data) == Success &&
        type == utf8 && format == 8) {
        net->assign(reinterpret_cast<const char *>(data), items);
    } else {
        // *legacy may already be filled when the result is false.
        read = false;
    }
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(d);
    return read;
}
