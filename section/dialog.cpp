// The profile parameter dialog: per kind the menu of its dimensions, the number entry of a chosen
// one, the pipe's derived dimension, and the outline of a placed profile redrawn after every change.
#include "section/dialog.h"

#include "device/graphics_device.h"
#include "geometry/replay.h"
#include "section/catalogue.h"
#include "section/outline.h"
#include "section/profiles.h"
#include "toolkit/screen.h"
#include "base/text866.h"
#include "view/menu.h"

namespace {

constexpr int DIALOG_MAX_ITEMS = 6;
// Every dimension is shown 4 wide with 2 decimals.
constexpr int16_t VALUE_WIDTH = 4;
constexpr int16_t VALUE_DECIMALS = 2;
// The outline of a placed profile is removed in black and drawn again in white.
constexpr int16_t ERASE_COLOUR = 0;
constexpr int16_t OUTLINE_COLOUR = 15;

// One item: its label (UTF-8 here, CP866 on the screen) and the dimension it edits, 1..6.
struct DialogItem {
    const char *label;
    int dimension;
};

struct DialogKind {
    const char *title;
    int count;
    DialogItem items[DIALOG_MAX_ITEMS];
};

// Kinds 1..7 at index kind - 1. The channel and the I-beam share their labels.
const DialogKind DIALOG_KINDS[7] = {
    {"Прямоугольник", 2, {{"Ширина", 1}, {"Высота", 2}}},
    {"Уголок",
     5,
     {{"Ширина полки  1", 1},
      {"Толщина полки 1", 3},
      {"Радиус скругления", 5},
      {"Ширина полки  2", 2},
      {"Толщина полки 2", 4}}},
    {"Тавр",
     5,
     {{"Ширина основания", 1},
      {"Толщина основания", 3},
      {"Радиус скругления", 5},
      {"Ширина полки", 2},
      {"Толщина полки", 4}}},
    {"Швеллер",
     5,
     {{"Ширина полки", 1},
      {"Толщина полки", 3},
      {"Радиус скругления", 5},
      {"Высота стенки", 2},
      {"Толщина стенки", 4}}},
    {"Двутавр",
     5,
     {{"Ширина полки", 1},
      {"Толщина полки", 3},
      {"Радиус скругления", 5},
      {"Высота стенки", 2},
      {"Толщина стенки", 4}}},
    {"Труба", 3, {{"Диаметр внешний", 1}, {"Диаметр внутренний", 2}, {"Толщина стенки", 3}}},
    {"Болт", 2, {{"Диаметр", 1}, {"Толщина пакета", 3}}},
};

// The rolled kinds 11..16 at index kind - 11: the items of the plain kind they are drawn from, the
// flange thickness named as the mean one where the flanges are sloped, and the toe radius.
struct RolledDialog {
    const char *title;
    int16_t plain;
    bool meanThickness;
};
const RolledDialog ROLLED_DIALOGS[6] = {
    {"Уголок прокатный", KIND_ANGLE, false},      {"Швеллер прокатный", KIND_CHANNEL, false},
    {"Двутавр, уклон 12%", KIND_IBEAM, true},     {"Швеллер, уклон 10%", KIND_CHANNEL, true},
    {"Швеллер, уклон 8%", KIND_CHANNEL, false},   {"Швеллер, уклон 5%", KIND_CHANNEL, true},
};
const DialogKind HOLLOW_DIALOG = {
    "Профиль замкнутый", 4, {{"Ширина", 1}, {"Высота", 2}, {"Толщина стенки", 3}, {"Радиус наружный", 5}}};

// The items of a kind into *k; false for a kind the dialog does not edit.
bool KindItems(int16_t kind, DialogKind *k)
{
    if (kind >= KIND_RECTANGLE && kind <= KIND_BOLT) {
        *k = DIALOG_KINDS[kind - KIND_RECTANGLE];
        return true;
    }
    if (kind == KIND_HOLLOW) {
        *k = HOLLOW_DIALOG;
        return true;
    }
    if (!PROF_IS_ROLLED(kind))
        return false;
    const RolledDialog &r = ROLLED_DIALOGS[kind - KIND_ANGLE_ROLLED];
    *k = DIALOG_KINDS[r.plain - KIND_RECTANGLE];
    k->title = r.title;
    for (int i = 0; i < k->count; i++)
        if (r.meanThickness && k->items[i].dimension == 3)
            k->items[i].label = "Ср. толщина полки";
    k->items[k->count++] = DialogItem{"Радиус кромки", 6};
    return true;
}

// The title: a profile of a catalogue row is named by it, any other by its kind.
Text Title(const DialogKind &k, int16_t kind, const Real32 *const *dims)
{
    const Real32 d[6] = {*dims[1], *dims[2], *dims[3], *dims[4], *dims[5], *dims[6]};
    const std::string name = CAT_PROFILE_NAME(kind, d);
    Text title = Cp866(name.empty() ? k.title : name.c_str());
    // the title has the two columns of the panel's first row
    const int room = TextMetrics.CharWidth > 0 ? 2 * TextMetrics.ColumnWidth / TextMetrics.CharWidth - 2 : 0;
    if (room > 0 && title.size() > static_cast<size_t>(room))
        title.resize(static_cast<size_t>(room));
    return title;
}

// The pipe's items: the inner diameter sets the wall, the outer diameter and the wall set the inner
// diameter, so the two always describe the same ring.
constexpr int PIPE_OUTER_ITEM = 1, PIPE_INNER_ITEM = 2, PIPE_WALL_ITEM = 3;

// The outline is drawn in the picture's window, wherever the band's last text left the clip.
void DrawOutline(int16_t slot, int16_t colour)
{
    ClipToInsetViewport();
    GraphicsDevice.SetColor(colour);
    PROF_OUTLINE(slot);
    BUF_FLUSH();
}

} // namespace

void PROF_DIALOG(int16_t slot, int16_t kind, Real32 *d1, Real32 *d2, Real32 *d3, Real32 *d4, Real32 *d5,
                 Real32 *d6)
{
    // Negative slots mean no profile, as 0 does; a slot beyond the profiles in use is no profile to
    // edit, and nothing of the table is read or written for it.
    const bool placed = slot > 0;
    if (placed && slot > PROF_SLOTS_IN_USE())
        return;
    int16_t mirror = 0;
    Real32 x = 0, y = 0, angle = 0;
    if (placed) {
        PROF_GET(slot, &kind, &mirror, &x, &y, &angle);
        PROF_GETDIM(slot, d1, d2, d3, d4, d5, d6);
    }
    Real32 *const dims[7] = {nullptr, d1, d2, d3, d4, d5, d6};
    KeyCode key = 0; // the dialog's own: the caller's pending key stays as it is
    for (;;) {
        if (placed) {
            DrawOutline(slot, ERASE_COLOUR);
            PROF_PUT(slot, kind, mirror, x, y, angle);
            PROF_PUTDIM(slot, *d1, *d2, *d3, *d4, *d5, *d6);
            DrawOutline(slot, OUTLINE_COLOUR);
        }
        DialogKind k{};
        if (!KindItems(kind, &k))
            return;
        MENU_ITEM(0, Title(k, kind, dims));
        for (int i = 0; i < k.count; i++)
            MENU_ITEM_VALUE(static_cast<int16_t>(i + 1), Cp866(k.items[i].label), *dims[k.items[i].dimension],
                            VALUE_WIDTH, VALUE_DECIMALS);
        MENU(static_cast<int16_t>(k.count), &key);
        const int item = key - '0';
        if (item < 1 || item > k.count)
            return;
        int16_t result = 0;
        NumberEntry(Cp866(k.items[item - 1].label), dims[k.items[item - 1].dimension], &result);
        // A cancelled entry changes nothing, the other dimension included.
        if (kind == KIND_PIPE && result >= 0) {
            if (item == PIPE_INNER_ITEM)
                *d3 = static_cast<Real32>((static_cast<RealX>(*d1) - *d2) / 2);
            else if (item == PIPE_OUTER_ITEM || item == PIPE_WALL_ITEM)
                *d2 = static_cast<Real32>(static_cast<RealX>(*d1) - 2 * static_cast<RealX>(*d3));
        }
    }
}
