// The file chooser: listing, pages, the choice of a file or directory, and the overwrite and
// output-finished questions.
#include "chooser/chooser.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/host_files.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

int16_t DirMode;
Text DirList[DIR_LIST_MAX + 1];
int16_t DirCount;
bool DirMore;
Text PreviewExt;

namespace {

// A directory with no other attribute bit: the only kind the directory list takes.
constexpr int16_t ATTR_DIRECTORY = 16;
constexpr int16_t HEADER_X = 90;
constexpr int VISIBLE_ROWS = 3;

// Slots whose unreadable first line has been reported since the last listing.
bool PreviewReported[DIR_LIST_MAX + 1];

void BandViewport()
{
    GraphicsDevice.SetViewPort(0, ViewState.DrawHeight, ViewState.ScreenWidth, ViewState.ScreenHeight);
}

void DrawAt(const Text &t, int x, int y)
{
    DrawText(t, static_cast<int16_t>(x), static_cast<int16_t>(y), TextMetrics.TextSize,
             TextMetrics.CharWidth);
}

int ColumnWidth()
{
    return GraphicsDevice.GetMaxX() / 2;
}

// A failure is shown on the band's first row and stays until a key is pressed; the key goes.
void ReportFailure(const Text &message)
{
    ShowPrompt(0, message);
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}

Text EntryName(const DirEntryName &entry)
{
    return Text(entry.name, strnlen(entry.name, DIR_NAME_MAX));
}

// Whether the listing takes an entry: any named entry of the file list, and in the directory list
// the named entries that are directories and nothing else.
bool Taken(const DirEntryName &entry, int16_t attr)
{
    return entry.name[0] != '\0' && (DirMode == 0 || attr == ATTR_DIRECTORY);
}

// In the file list an entry without a name and attributes marks the end.
bool EndsListing(const DirEntryName &entry, int16_t attr)
{
    return DirMode == 0 && entry.name[0] == '\0' && attr == 0;
}

// The name as listed: ".." arrives as "." (the part before its last "."); Latin letters become
// capitals, every other character stays.
Text ListedName(const DirEntryName &entry)
{
    Text name = EntryName(entry);
    if (name == ".")
        return "..";
    for (char &c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// Puts a name into slots 1..DirCount (DirCount already counting it), walking from the first slot and
// exchanging wherever the carried name is smaller. std::string compares bytes as unsigned
// characters, a prefix before the longer name; equal names are not exchanged.
void InsertInOrder(Text name)
{
    for (int i = 1; i < DirCount; i++) {
        if (name < DirList[i])
            std::swap(name, DirList[i]);
    }
    DirList[DirCount] = std::move(name);
}

// The current directory cut from its left, so that the header's other parts keep their place on
// the band: a long host path would otherwise hide the count and the Tab hint.
Text ShownDirectory(size_t restLength)
{
    Text dir = HostCurrentDir();
    const int columns = (GraphicsDevice.GetMaxX() - HEADER_X) / TextMetrics.CharWidth;
    const int room = columns - static_cast<int>(restLength);
    if (static_cast<int>(dir.size()) <= room)
        return dir;
    if (room <= 3)
        return Text();
    return "..." + dir.substr(dir.size() - static_cast<size_t>(room - 3));
}

Text Header()
{
    Text rest = Cp866(DirMode == 1 ? "  Каталогов " : "   Файлов ");
    char count[8];
    std::snprintf(count, sizeof count, "%3d%s", DirCount, DirMore ? "+" : "");
    TextAppend(&rest, count);
    TextAppend(&rest, Cp866(" Стрелки,Enter-Выбор, TAB-"));
    TextAppend(&rest, Cp866(DirMode == 1 ? "файлы" : "каталоги"));
    Text header = ShownDirectory(rest.size());
    TextAppend(&header, rest);
    return header;
}

int RowY(int row, int top)
{
    return 2 * TextMetrics.LineHeight + 1 + (row - top) * (TextMetrics.LineHeight + 1);
}

// The "[" and "]" around a cell in the given colour; the panel colour takes them away.
void DrawCursor(int row, int col, int top, int16_t colour)
{
    BandViewport();
    GraphicsDevice.SetColor(colour);
    const int x = (col - 1) * ColumnWidth();
    const int y = RowY(row, top) - 1;
    DrawAt("[", x, y);
    DrawAt("]", 10 * TextMetrics.CharWidth + x, y);
}

} // namespace

void CHOOSER_START(void)
{
    DirMode = 0;
    for (Text &name : DirList)
        name.clear();
    DirCount = 0;
    DirMore = false;
    PreviewExt.clear();
    for (bool &reported : PreviewReported)
        reported = false;
}

void DIR_LIST(const Text &mask)
{
    DirEntryName entry{};
    int16_t attr = -1;
    GraphicsDevice.DirFirst(DirMode == 1, mask.c_str(), &entry, &attr);
    PreviewExt = Text(entry.ext, strnlen(entry.ext, sizeof entry.ext - 1));
    DirCount = 0;
    DirMore = false;
    while (attr >= 0 && DirCount < DIR_LIST_MAX) {
        if (EndsListing(entry, attr))
            break;
        if (Taken(entry, attr)) {
            DirCount++;
            InsertInOrder(ListedName(entry));
        }
        GraphicsDevice.DirNext(&entry, &attr);
    }
    // Beyond the hundredth name the search goes on only to learn whether the header needs its "+".
    if (DirCount == DIR_LIST_MAX) {
        while (attr >= 0 && !EndsListing(entry, attr)) {
            if (Taken(entry, attr)) {
                DirMore = true;
                break;
            }
            GraphicsDevice.DirNext(&entry, &attr);
        }
    }
    for (int k = DirCount + 1; k <= DIR_LIST_MAX; k++)
        DirList[k].clear();
    DirList[0].clear();
    for (bool &reported : PreviewReported)
        reported = false;
}

bool DIR_FIRST_LINE(const Text &fileName, Text *line)
{
    line->clear();
    const std::string path = HostResolve(fileName);
    if (path.empty())
        return false;
    std::FILE *f = HostOpenRead(path, nullptr); // a named pipe in the folder is not waited on
    if (f == nullptr)
        return false;
    bool ok = true;
    while (static_cast<int>(line->size()) < DIR_PREVIEW_MAX) {
        const int c = std::fgetc(f);
        if (c == EOF) {
            ok = std::ferror(f) == 0; // a directory opens but does not read
            break;
        }
        if (c == '\r' || c == '\n')
            break;
        line->push_back(static_cast<char>(c));
    }
    std::fclose(f);
    return ok;
}

void DIR_PAGE(int16_t *top, int16_t *rows)
{
    TextEscapeMode = 2;
    *rows = static_cast<int16_t>((DirCount + 1) / 2);
    const int last = *top + VISIBLE_ROWS - 1 < *rows ? *top + VISIBLE_ROWS - 1 : *rows;

    // The first lines are read before the band is cleared, so that a report does not wipe the page.
    Text firstLine[VISIBLE_ROWS * 2];
    if (DirMode == 0) {
        for (int r = *top; r <= last; r++) {
            for (int c = 1; c <= 2; c++) {
                const int k = (r - 1) * 2 + c;
                if (k < 1 || k > DirCount)
                    continue;
                Text file = DirList[k];
                TextAppend(&file, PreviewExt);
                if (DIR_FIRST_LINE(file, &firstLine[(r - *top) * 2 + c - 1]) || PreviewReported[k])
                    continue;
                PreviewReported[k] = true;
                Text message = Cp866("Не удалось прочитать файл ");
                TextAppend(&message, file);
                ReportFailure(message);
            }
        }
    }

    ClearMessageArea();
    DrawAt(Header(), HEADER_X, TextMetrics.LineHeight);
    const int w = ColumnWidth();
    for (int r = *top; r <= last; r++) {
        for (int c = 1; c <= 2; c++) {
            const int k = (r - 1) * 2 + c;
            if (k < 1 || k > DirCount)
                continue;
            const int y = RowY(r, *top);
            DrawAt(DirList[k], 10 + (c - 1) * w, y);
            if (DirMode == 0)
                DrawAt(firstLine[(r - *top) * 2 + c - 1], 11 * TextMetrics.CharWidth + (c - 1) * w, y);
        }
    }
    TextEscapeMode = 0;
}

void CHOOSE_FILE(const Text &mask, Text *name)
{
    DirMode = 0;
    for (;;) {
        DIR_LIST(mask);
        int16_t top = 1, rows = 0;
        DIR_PAGE(&top, &rows);
        int16_t row = 1, col = 1;
        KeyCode key = 0;
        for (;;) {
            DrawCursor(row, col, top, ColourScheme.text);
            key = GraphicsDevice.ReadKey();
            const KeyCode scan = key == 0 ? GraphicsDevice.ReadKey() : KeyCode{0};
            DrawCursor(row, col, top, ColourScheme.panel);
            if (key == KEY_TAB || key == KEY_ENTER || key == KEY_ESC)
                break;
            if (key != 0)
                continue;
            if (scan == SCAN_LEFT && col > 1) {
                col--;
            } else if (scan == SCAN_RIGHT && col < 2) {
                col++;
            } else if (scan == SCAN_UP) {
                if (row > top) {
                    row--;
                } else if (top > 1) {
                    top--;
                    DIR_PAGE(&top, &rows);
                    row = top;
                }
            } else if (scan == SCAN_DOWN) {
                if (row < top + VISIBLE_ROWS - 1) {
                    row++;
                } else if (row < rows) {
                    top++;
                    DIR_PAGE(&top, &rows);
                    row = static_cast<int16_t>(top + VISIBLE_ROWS - 1);
                }
            }
        }
        name->clear();
        if (key == KEY_TAB) {
            DirMode = static_cast<int16_t>(1 - DirMode);
            continue;
        }
        if (key == KEY_ESC)
            break;
        const int k = col + (row - 1) * 2;
        if (k >= 1 && k <= DirCount)
            *name = DirList[k];
        if (DirMode == 0)
            break;
        // A directory that cannot be entered (an empty cell, a name listed without its extension)
        // is reported, and the directories of the unchanged working directory are listed again.
        if (name->empty()) {
            ReportFailure(Cp866("Не выбран каталог"));
        } else if (!HostChangeDir(*name)) {
            Text message = Cp866("Не удалось перейти в каталог ");
            TextAppend(&message, *name);
            ReportFailure(message);
        }
        name->clear();
    }
    ClipToInsetViewport();
}

void ASK_OVERWRITE(const Text &name, KeyCode *key)
{
    Text question = Cp866("Файл ");
    TextAppend(&question, name);
    TextAppend(&question, Cp866(" уже есть."));
    ShowPrompt(0, question);
    ShowPrompt(1, Cp866("Выводить в старый файл? (Y/N)"));
    // An extended key answers no; its scan code goes with it rather than reaching the caller later.
    *key = GraphicsDevice.ReadKey();
    if (*key == 0)
        GraphicsDevice.ReadKey();
}

void OUTPUT_DONE(void)
{
    ShowPrompt(0, Cp866("Вывод завершен"));
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}
