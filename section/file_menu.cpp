// The File menu: the save dialogue with its name, overwrite question and title, the load through
// the file chooser, the exit prompt, the calculation report through its hook, and the reports of a
// save, load or report that failed.
#include "section/file_menu.h"

#include <cstdio>
#include <string>

#include "chooser/chooser.h"
#include "section/output_menu.h"
#include "section/profile_file.h"
#include "section/undo.h"
#include "base/host_files.h"
#include "base/host_replace.h"
#include "toolkit/line_edit.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit_start.h"
#include "view/menu.h"
#include "view/redraw.h"

namespace {

// The key with which FILE_MENU tells its caller to end the program.
constexpr KeyCode KEY_LEAVE = '~';
constexpr int16_t FILE_MENU_ITEMS = 6;
constexpr int16_t LAYOUT_LATIN = 0, LAYOUT_CYRILLIC = 1;

// The extension and the mask of the profile-set files.
const char *const PSET_EXT = ".ZEL";
const char *const PSET_MASK = "*.ZEL";
// What the report item says when no report is linked.
const char *const NO_REPORT = "Отчет о расчете в этой программе недоступен";

// A failure is said on row 0 of the band and stays there for one key, so the next menu does not
// wipe it before it is read. An extended key is taken whole.
void Report(const Text &text)
{
    ShowPrompt(0, text);
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}

// "Файл NAME.ZEL <verb>: what (строка n)", cut to a text.
Text FailureText(const Text &file, const char *verb, const PsetStatus &status)
{
    Text t = Cp866("Файл ");
    TextAppend(&t, file);
    TextAppend(&t, Cp866(verb));
    TextAppend(&t, ": ");
    TextAppend(&t, status.what);
    if (status.line > 0) {
        char where[32];
        std::snprintf(where, sizeof where, " (строка %ld)", static_cast<long>(status.line));
        TextAppend(&t, Cp866(where));
    }
    return t;
}

// A typed name of nothing but blanks names no file either.
bool Blank(const Text &name)
{
    return name.find_first_not_of(' ') == Text::npos;
}

// The name finds its file whatever the case of its letters, as the save would.
bool FileExists(const Text &file)
{
    std::FILE *f = HostOpenRead(HostResolve(file), nullptr);
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

// The save dialogue: a name until it is new or may be written over, then the title, then the file.
// An empty name saves nothing.
void Save(void)
{
    Text file;
    for (;;) {
        KeyboardLayout = LAYOUT_LATIN;
        Text name;
        LineEdit(Cp866(" Вывод в файл "), &name);
        if (Blank(name))
            return;
        file = name;
        TextAppend(&file, PSET_EXT);
        if (!FileExists(file))
            break;
        KeyCode answer = 0;
        ASK_OVERWRITE(file, &answer);
        if (answer == 'Y' || answer == 'y')
            break;
    }
    // The prompt starts empty; for a section of a file, Enter on the empty line keeps that file's
    // title, which the row under the line shows.
    KeyboardLayout = LAYOUT_CYRILLIC;
    Text title, note;
    if (PsetTitle.Known) {
        note = Cp866("Enter оставит: ");
        TextAppend(&note, PsetTitle.Title);
    }
    LineEdit(Cp866(" Заголовок "), &title, note);
    if (title.empty() && PsetTitle.Known)
        title = PsetTitle.Title;
    KeyboardLayout = LAYOUT_LATIN;
    // The file is written beside the old one and put in its place only when whole, so a failure
    // leaves the old file as it was.
    PsetStatus status{};
    if (!PSET_WRITE(file, title, &status))
        Report(FailureText(file, " не записан", status));
}

// The load: a file chosen from the working directory's profile sets, read whole before anything of
// the section is replaced.
void Load(void)
{
    Text name;
    CHOOSE_FILE(Cp866(PSET_MASK), &name);
    if (name.empty())
        return;
    Text file = name;
    TextAppend(&file, PSET_EXT);
    PsetStatus status{};
    UNDO_MARK();
    if (!PSET_READ(file, &status)) {
        Report(FailureText(file, " не прочитан", status));
        return;
    }
    // the section it replaced, with its title, comes back with an undo
    Text label = Cp866("ввод из файла ");
    TextAppend(&label, file);
    UNDO_COMMIT(label);
    WID_REDRAW();
    // A profile of a kind the program does not know is kept and saved as read; the load says so.
    if (const Text unknown = PSET_UNKNOWN_KINDS(); !unknown.empty())
        Report(unknown);
}

// The calculation report: a name asked as the save asks it, the overwrite question and the failure
// report of a plot file, the document put whole in the place of the file, the done message, and the
// picture again. No report linked: the item says so and asks nothing.
void WriteReport(void)
{
    if (!FileReportHooks.Linked) {
        Report(Cp866(NO_REPORT));
        return;
    }
    KeyboardLayout = LAYOUT_LATIN;
    Text name;
    LineEdit(Cp866(" Отчет в файл "), &name);
    if (Blank(name))
        return;
    TextAppend(&name, FileReportHooks.Extension);
    if (FileExists(name)) {
        KeyCode answer = 0;
        ASK_OVERWRITE(name, &answer);
        if (answer != 'Y' && answer != 'y')
            return;
    }
    std::string bytes;
    Text why;
    const std::string path = HostResolve(name);
    int error = 0;
    if (!FileReportHooks.Make(&bytes, &why) || !HostReplaceWithBytes(path, bytes, &why, &error)) {
        OUTPUT_FAILED(name, why);
        WID_REDRAW();
        return;
    }
    FileReportHooks.Written(path);
    OUTPUT_DONE();
    WID_REDRAW();
}

bool NoReport(std::string *bytes, Text *why)
{
    bytes->clear();
    *why = Cp866(NO_REPORT);
    return false;
}

void NothingMore(const std::string &) {}

void SetItems(const Text &title)
{
    MENU_ITEM(0, title);
    MENU_ITEM(1, Cp866("Вывод в файл"));
    MENU_ITEM(2, Cp866("Ввод из файла"));
    MENU_ITEM(3, Cp866("Выход"));
    MENU_ITEM(4, Cp866("Другой файл"));
    MENU_ITEM(5, Cp866("Графопостроитель"));
    MENU_ITEM(6, Cp866("Отчет")); // the font has no ё: written as the program writes "Расчет"
}

} // namespace

FileReportHooksRecord FileReportHooks = {false, "", NoReport, NothingMore};

void FILE_REPORT_HOOKS_RESET(void)
{
    FileReportHooks = FileReportHooksRecord{false, "", NoReport, NothingMore};
}

void FILE_MENU(const Text &title, KeyCode *key)
{
    for (;;) {
        if (*key != KEY_CTRL_Z) {
            SetItems(title);
            MENU(FILE_MENU_ITEMS, key);
        }
        switch (*key) {
        case '1':
            Save();
            break;
        case '2':
        case '4':
            Load();
            break;
        case '3':
        case KEY_CTRL_Z: {
            ShowPrompt(0, Cp866(" 1 - Выводить в файл, 0 - Выход"));
            KeyCode answer = GraphicsDevice.ReadKey();
            if (answer == 0)
                GraphicsDevice.ReadKey(); // an extended key is one key: its scan code goes with it
            if (answer == '0') {
                *key = KEY_LEAVE;
                return;
            }
            if (answer == '1')
                Save();
            break;
        }
        case '5':
            // the output menu; the keys that end a dialogue show this menu again, any other goes on
            OUTPUT_MENU(key);
            if (*key != 13 && *key != 27 && *key != '[' && *key != ']')
                return;
            break;
        case '6':
            WriteReport();
            break;
        default:
            return;
        }
        *key = 0; // the menu is shown again
    }
}
