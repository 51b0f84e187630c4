// The designer's entry point in the browser: the page has mounted the working folder and named the
// file to open; this wires the browser presenter and the windowed device and hands over to the shell.
// The page's report button takes the section now in the table as a file's bytes from here; the File
// menu's report is the same SVG report, made by the page and written into the working folder.
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/host_files.h"
#include "calc/results_pages.h"
#include "device/windowed_device.h"
#include "platform/presenter.h"
#include "platform/web_presenter.h"
#include "section/file_menu.h"
#include "section/profile_file.h"
#include "shell/main_menu.h"
#include "shell/shell.h"

namespace {

// The section as the report button takes it.
struct WebSectionRecord {
    Text file;         // the file the designer was opened on, in the working folder
    std::string bytes; // the section's ".ZEL" bytes as last asked for
};

WebSectionRecord WebSection;

// The first line of the file the designer was opened on, the title a save of it keeps; empty when
// there is no such file.
Text StartTitle(void)
{
    std::FILE *f = WebSection.file.empty() ? nullptr : std::fopen(HostResolve(WebSection.file).c_str(), "rb");
    Text title;
    if (f == nullptr)
        return title;
    for (int c = std::fgetc(f); c != EOF && c != '\n' && title.size() < static_cast<size_t>(TEXT_MAX);
         c = std::fgetc(f))
        title += static_cast<char>(c);
    std::fclose(f);
    if (!title.empty() && title.back() == '\r')
        title.pop_back();
    return title;
}

// The page's report module on a section file's bytes, the report naming the file shown (UTF-8,
// empty: none): the SVG's length, held by the page for PageTakeReport; -1 when it could not be made.
EM_ASYNC_JS(int32_t, PageFileReport, (const char *bytes, int32_t size, const char *shown), {
    return await KremikaPage.fileReport(HEAPU8.slice(bytes, bytes + size), UTF8ToString(shown));
});
EM_JS(void, PageTakeReport, (char *to), {
    KremikaPage.takeReport(to);
});
EM_JS(void, PageOfferReport, (const char *path), {
    KremikaPage.offerReport(UTF8ToString(path));
});

// The File menu's report: the section's file as a save of it would write it, under its title, made
// into the calculator's SVG report by the page, which leaves the designer's records as they were.
bool MakeSvg(std::string *bytes, Text *why)
{
    const std::string section = PSET_FORMAT(PsetTitle.Title);
    const int32_t size = PageFileReport(section.data(), static_cast<int32_t>(section.size()),
                                        Utf8(PsetTitle.File).c_str());
    if (size < 0) {
        *why = Cp866("отчет не составлен");
        return false;
    }
    bytes->assign(static_cast<size_t>(size), '\0');
    PageTakeReport(bytes->data());
    return true;
}

void OfferReport(const std::string &path)
{
    PageOfferReport(path.c_str());
}

} // namespace

// The section now in the table and its load case as the bytes of its ".ZEL" file, titled as the
// file it was opened on; only read from the records (the page calls this while the designer
// sleeps in a wait). Returns their count; KremikaSectionBytes gives them.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t KremikaSectionFile(void)
{
    WebSection.bytes = PSET_FORMAT(StartTitle());
    return static_cast<int32_t>(WebSection.bytes.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char *KremikaSectionBytes(void)
{
    return WebSection.bytes.data();
}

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
    WebSection.file = args.empty() ? Text() : args[0];
    RESULTS_PAGES_START();
    SHELL_RESULTS_PAGES = RESULTS_PAGES;
    FileReportHooks.Linked = true;        // the page's report module
    FileReportHooks.Extension = ".SVG";   // the browser's build has no PDF writer
    FileReportHooks.Make = MakeSvg;       // the calculator's SVG report of the section's bytes
    FileReportHooks.Written = OfferReport; // the file offered for download once it is whole
    WebConfigure();
    PlatUsePresenter(&WebPresenter);
    LinkWindowedDevice();
    KremikaRun(static_cast<int>(args.size()), args.data());
}
