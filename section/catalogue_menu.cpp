// The catalogue choice: two narrowing lists in the band, drawn with the band's text and frames.
#include "section/catalogue_menu.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "device/graphics_device.h"
#include "section/catalogue.h"
#include "base/text866.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

namespace {

// Entries of one row of the standards and of the designations, and the rows of entries the band
// shows.
constexpr int STANDARD_COLUMNS = 4, DESIGNATION_COLUMNS = 6;
constexpr int VISIBLE_ROWS = 2;
// Characters of a typed filter.
constexpr size_t TYPED_MOST = 20;

// One list being chosen from: its title, the names and what to show of the highlighted one.
struct ListRecord {
    Text title;
    int columns;                    // entries of one row
    std::vector<std::string> names; // UTF-8, as they are shown
    std::vector<int> rows;          // the catalogue row of each name, or -1 for a standard
    Text typed;                     // the filter as typed, CP866
    std::vector<int> shown;         // indexes of the names that hold the filter
    int at;                         // the highlighted entry of shown
    int top;                        // the first row of entries drawn
};

void BandViewport()
{
    GraphicsDevice.SetViewPort(0, ViewState.DrawHeight, ViewState.ScreenWidth, ViewState.ScreenHeight);
}

void DrawAt(const Text &t, int x, int y)
{
    DrawText(t, static_cast<int16_t>(x), static_cast<int16_t>(y), TextMetrics.TextSize, TextMetrics.CharWidth);
}

int LineY(int line)
{
    return (line + 1) * TextMetrics.LineHeight + line;
}

int CellWidth(const ListRecord &l)
{
    return GraphicsDevice.GetMaxX() / l.columns;
}

// The names that hold the typed filter, folded as designations are.
void Narrow(ListRecord *l)
{
    const std::string folded = CAT_FOLD(Utf8(l->typed));
    l->shown.clear();
    for (size_t k = 0; k < l->names.size(); k++)
        if (folded.empty() || CAT_FOLD(l->names[k]).find(folded) != std::string::npos)
            l->shown.push_back(static_cast<int>(k));
    l->at = 0;
    l->top = 0;
}

// The last line: the highlighted row's dimensions in mm and its tabulated A, Ix, Iy, or the
// number of a standard's profiles.
Text Details(const ListRecord &l)
{
    if (l.shown.empty())
        return Cp866("Нет такого обозначения");
    const int k = l.shown[l.at];
    const int row = l.rows[k];
    std::string text;
    if (row < 0) {
        int count = 0;
        for (const CatalogueRow &r : Catalogue.Rows)
            count += CAT_STANDARD_NAME(r.standard) == l.names[k];
        text = std::to_string(count) + " профилей; Enter-выбор, Esc-назад";
    } else {
        const CatalogueRow &r = Catalogue.Rows[row];
        text = "h " + CAT_FIGURE(r.h) + " b " + CAT_FIGURE(r.b) + " s " + CAT_FIGURE(r.tw) + " t " + CAT_FIGURE(r.tf) + " R " +
               CAT_FIGURE(r.r1) + " r " + CAT_FIGURE(r.r2) + " мм  A " + CAT_FIGURE(r.A) + " Ix " + CAT_FIGURE(r.Ix) + " Iy " +
               CAT_FIGURE(r.Iy) + " (см)";
    }
    Text shown = Cp866(text);
    TextCut(&shown);
    return shown;
}

void DrawCursor(const ListRecord &l, int16_t colour)
{
    if (l.shown.empty())
        return;
    BandViewport();
    GraphicsDevice.SetColor(colour);
    const int line = l.at / l.columns - l.top, col = l.at % l.columns;
    const int x = col * CellWidth(l), y = LineY(line + 1) - 1;
    DrawAt("[", x, y);
    DrawAt("]", x + CellWidth(l) - TextMetrics.CharWidth, y);
}

void DrawList(const ListRecord &l)
{
    TextEscapeMode = 2;
    ClearMessageArea();
    Text header = l.title;
    TextAppend(&header, Cp866("  Поиск: "));
    TextAppend(&header, l.typed);
    TextAppend(&header, "_");
    DrawAt(header, 5, LineY(0));
    const int room = CellWidth(l) / TextMetrics.CharWidth - 2;
    for (int line = 0; line < VISIBLE_ROWS; line++) {
        for (int col = 0; col < l.columns; col++) {
            const size_t k = static_cast<size_t>((l.top + line) * l.columns + col);
            if (k >= l.shown.size())
                break;
            Text name = Cp866(l.names[l.shown[k]]);
            if (room > 0 && name.size() > static_cast<size_t>(room))
                name.resize(static_cast<size_t>(room));
            DrawAt(name, col * CellWidth(l) + TextMetrics.CharWidth, LineY(line + 1));
        }
    }
    DrawAt(Details(l), 5, LineY(3));
    TextEscapeMode = 0;
}

// The entry of shown under the drawing-area pixel (x, y), or -1 off the drawn entries.
int EntryAt(const ListRecord &l, int x, int y)
{
    const int inBand = y - ViewState.DrawHeight;
    if (x < 0 || x >= GraphicsDevice.GetMaxX())
        return -1;
    for (int line = 0; line < VISIBLE_ROWS; line++) {
        // an entry's line runs from below the line above it down to its own base line
        if (inBand <= LineY(line) || inBand > LineY(line + 1))
            continue;
        const int col = x / CellWidth(l);
        const int k = (l.top + line) * l.columns + col;
        return col < l.columns && k < static_cast<int>(l.shown.size()) ? k : -1;
    }
    return -1;
}

// Moves the highlight by step entries, scrolling the rows when it leaves them.
void Move(ListRecord *l, int step)
{
    const int last = static_cast<int>(l->shown.size()) - 1;
    int at = l->at + step;
    if (at < 0 || at > last)
        return;
    l->at = at;
    const int line = at / l->columns;
    if (line < l->top)
        l->top = line;
    else if (line >= l->top + VISIBLE_ROWS)
        l->top = line - VISIBLE_ROWS + 1;
}

// Runs one list; the chosen name's index, or -1 for Esc.
int Choose(ListRecord *l)
{
    Narrow(l);
    for (;;) {
        DrawList(*l);
        DrawCursor(*l, ColourScheme.text);
        // The pointer shows while the list waits, as over the menu panel.
        GraphicsDevice.ShowMouse();
        const KeyCode key = GraphicsDevice.ReadKey();
        GraphicsDevice.HideMouse();
        const KeyCode scan = key == 0 ? GraphicsDevice.ReadKey() : KeyCode{0};
        if (key == KEY_ESC)
            return -1;
        // A left click comes as a blank: on an entry it takes that entry, as a click on a button of
        // the menu panel takes its item; elsewhere it does nothing. A right click comes as Enter.
        // A blank typed on the keyboard, with no click the last pointer event, narrows as ever.
        int16_t px = 0, py = 0, button = 0;
        if (key == ' ')
            GraphicsDevice.GetMouseState(&px, &py, &button);
        if (key == ' ' && button == MOUSE_LEFT) {
            const int k = EntryAt(*l, px, py);
            if (k >= 0) {
                l->at = k;
                return l->shown[k];
            }
            continue;
        }
        if (key == KEY_ENTER) {
            if (!l->shown.empty())
                return l->shown[l->at];
            continue;
        }
        if (key == KEY_BACKSPACE) {
            if (!l->typed.empty()) {
                l->typed.pop_back();
                Narrow(l);
            }
            continue;
        }
        if (key == 0) {
            if (scan == SCAN_LEFT)
                Move(l, -1);
            else if (scan == SCAN_RIGHT)
                Move(l, 1);
            else if (scan == SCAN_UP)
                Move(l, -l->columns);
            else if (scan == SCAN_DOWN)
                Move(l, l->columns);
            else if (scan == SCAN_PGUP)
                Move(l, -l->columns * VISIBLE_ROWS);
            else if (scan == SCAN_PGDN)
                Move(l, l->columns * VISIBLE_ROWS);
            continue;
        }
        // letters, digits and signs of either layout narrow the list
        if (key >= 32 && key != 127 && l->typed.size() < TYPED_MOST) {
            l->typed.push_back(static_cast<char>(key));
            Narrow(l);
        }
    }
}

} // namespace

void CATALOGUE_CHOICE(int *row)
{
    *row = -1;
    ListRecord standards{};
    standards.title = Cp866("Сортамент: стандарт");
    standards.columns = STANDARD_COLUMNS;
    std::vector<std::string> standardOf; // the standards as the tables spell them
    for (const CatalogueRow &r : Catalogue.Rows) {
        bool known = false;
        for (const std::string &s : standardOf)
            known = known || s == r.standard;
        if (!known) {
            standardOf.push_back(r.standard);
            standards.names.push_back(CAT_STANDARD_NAME(r.standard));
            standards.rows.push_back(-1);
        }
    }
    for (;;) {
        const int s = Choose(&standards);
        if (s < 0)
            break;
        ListRecord profiles{};
        const std::string &standard = standardOf[static_cast<size_t>(s)];
        profiles.title = Cp866(CAT_STANDARD_NAME(standard) + ", размеры в мм");
        profiles.columns = DESIGNATION_COLUMNS;
        for (size_t k = 0; k < Catalogue.Rows.size(); k++) {
            if (Catalogue.Rows[k].standard != standard)
                continue;
            profiles.names.push_back(Catalogue.Rows[k].designation);
            profiles.rows.push_back(static_cast<int>(k));
        }
        const int p = Choose(&profiles);
        if (p >= 0) {
            *row = profiles.rows[static_cast<size_t>(p)];
            break;
        }
    }
    ClipToInsetViewport();
}
