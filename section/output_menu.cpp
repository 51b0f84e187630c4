// The output menu: the printer hook, and the plot files written through a temporary file that takes
// the name only once the writer has finished without a failed write.
#include "section/output_menu.h"

#include "chooser/chooser.h"
#include "geometry/output.h"
#include "geometry/plot_file.h"
#include "geometry/replay.h"
#include "base/host_files.h"
#include "base/host_replace.h"
#include "toolkit/line_edit.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "view/menu.h"
#include "view/redraw.h"

namespace {

typedef void (*PlotWriter)(std::FILE *file, const Text &fileName);

// The plot file between its temporary file's creation and its being put in place or thrown away.
HostReplacementRecord Plotting;

bool FileOpens(const Text &name)
{
    std::FILE *f = HostOpenRead(HostResolve(name), nullptr);
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

// One plot file: its name asked under prompt, the extension added, the overwrite question, the
// writer into a temporary file, and the file put in place, then the notice and the picture again.
void PlotToFile(const char *prompt, const char *extension, PlotWriter writer)
{
    KeyboardLayout = 0;
    Text name;
    LineEdit(Cp866(prompt), &name);
    if (name.empty())
        return;
    TextAppend(&name, extension);
    if (FileOpens(name)) {
        KeyCode answer = 0;
        ASK_OVERWRITE(name, &answer);
        if (answer != 'Y' && answer != 'y')
            return;
    }
    HostReplacementRecord &file = Plotting;
    Text why;
    if (!HostReplaceBegin(name, &file, &why)) {
        OUTPUT_FAILED(name, why);
        return;
    }
    PlotFile.Failed = false;
    writer(file.file, name);
    bool written = !PlotFile.Failed;
    if (!written) {
        HostReplaceAbandon(&file);
        why = Cp866("Ошибка записи файла");
    } else {
        written = HostReplaceCommit(&file, &why);
    }
    if (!written) {
        OUTPUT_FAILED(name, why);
        WID_REDRAW(); // the picture without the half-written plot over it
        return;
    }
    OUTPUT_DONE();
    WID_REDRAW();
}

} // namespace

void OUTPUT_FAILED(const Text &name, const Text &why)
{
    Text line = Cp866("Файл ");
    TextAppend(&line, name);
    TextAppend(&line, Cp866(" не записан: "));
    TextAppend(&line, why);
    ShowPrompt(0, line);
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}

void OUTPUT_MENU_START(void)
{
    Plotting = HostReplacementRecord{nullptr, std::string(), std::string(), std::string(), 0};
}

void OUTPUT_MENU_SHUTDOWN(void)
{
    if (Plotting.file == nullptr)
        return;
    // the writer that was running never comes back: its file goes, and nothing more is plotted
    PlotFile.File = nullptr;
    OutputMode = 0;
    HostReplaceAbandon(&Plotting);
}

void OUTPUT_MENU(KeyCode *key)
{
    for (;;) {
        MENU_ITEM(0, Cp866("Графопостроитель"));
        MENU_ITEM(1, Cp866("Вывод на принтер"));
        MENU_ITEM(2, Cp866("Вывод в файл .UGF"));
        MENU_ITEM(3, Cp866("Вывод в файл .GEO"));
        MENU(3, key);
        switch (*key) {
        case '1':
            WID_PRINT();
            WID_REDRAW();
            break;
        case '2':
            PlotToFile("Вывод в файл .UGF:", ".UGF", PLOT_UGF);
            break;
        case '3':
            PlotToFile("Вывод координат X,Y,Z в файл (.GEO) :", ".GEO", PLOT_GEO);
            break;
        case '4':
            break; // the menu again, without a redraw
        default:
            return;
        }
    }
}
