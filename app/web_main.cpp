// The designer's entry point in the browser: the page has mounted the working folder and named the
// file to open; this wires the browser presenter and the windowed device and hands over to the shell.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device/windowed_device.h"
#include "platform/presenter.h"
#include "platform/web_presenter.h"
#include "shell/shell.h"

int main(int argc, char **argv)
{
    // argv[1]: the working folder in the browser's storage; argv[2]: the file's name part there
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "kremika: the working folder cannot be opened\n");
        return 2;
    }
    std::vector<Text> args;
    for (int i = 2; i < argc; i++)
        args.push_back(Cp866(argv[i]));
    WebConfigure();
    PlatUsePresenter(&WebPresenter);
    LinkWindowedDevice();
    KremikaRun(static_cast<int>(args.size()), args.data());
}
