// The main menu and its section commands, the new-profile submenu, the calculation screen and the
// live placement of a profile with its two cursor shapes.
#include "shell/main_menu.h"

#include <cmath>

#include "section/catalogue.h"
#include "section/catalogue_menu.h"
#include "section/dialog.h"
#include "section/file_menu.h"
#include "section/pick.h"
#include "section/picture.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "section/stress.h"
#include "section/undo.h"
#include "toolkit/screen.h"
#include "base/text866.h"
#include "view/hooks.h"
#include "view/menu.h"
#include "view/redraw.h"
#include "toolkit/view_state.h"

namespace {

constexpr KeyCode KEY_LEAVE = '~'; // the File menu's exit: the program ends
constexpr KeyCode KEY_CTRL_Y = 25; // redo; Backspace undoes

constexpr RealX DEGREES_PER_RADIAN = 57.295779L;

// The dimensions a new profile starts with.
constexpr Real32 NEW_WIDTH = 20, NEW_PIPE_INNER = 16, NEW_THICKNESS = 2;

// The point entry's modes: a free point, and the pick of the profile nearest to the cursor.
constexpr int16_t PICK_FREE = 0, PICK_PROFILE = 2;

// The placement's modes.
constexpr int16_t PLACE_MOVE = 1, PLACE_TURN = 2;

bool IsDigitIn(KeyCode key, char low, char high)
{
    return key >= static_cast<KeyCode>(low) && key <= static_cast<KeyCode>(high);
}

// The table has room for one more profile; when it has not, the user is told so.
bool RoomForProfile(void)
{
    if (ProfileTable.Count < MAX_PROFILES)
        return true;
    SHELL_REPORT(Cp866("Профилей уже 50: больше добавить нельзя"));
    return false;
}

// The properties of the section, then its stresses under the load case with those properties; true
// when some value went beyond the 32-bit range and was held at its largest value.
bool ComputeResults(void)
{
    HeldValueCount = 0;
    SECT_PROPS();
    const SectionPropertiesRecord &sp = SectionProperties;
    const LoadCaseRecord &lc = LoadCase;
    SECT_STRESS(lc.N, lc.Mx, lc.My, lc.Xf, lc.Yf, sp.Area, sp.Xt, sp.Yt, sp.Jx, sp.Jy, sp.Jxy);
    return HeldValueCount > 0;
}

void Item(int16_t i, const char *utf8)
{
    MENU_ITEM(i, Cp866(utf8));
}

void ItemValue(int16_t i, const char *utf8, Real32 value, int16_t width, int16_t decimals)
{
    MENU_ITEM_VALUE(i, Cp866(utf8), value, width, decimals);
}

void EnterValue(const char *utf8, Real32 *value)
{
    int16_t result = 0;
    NumberEntry(Cp866(utf8), value, &result);
}

// A moment of the load case entered, one change to undo.
void EnterMoment(const char *utf8, Real32 *value)
{
    UNDO_MARK();
    EnterValue(utf8, value);
    Text label = Cp866("ввод ");
    TextAppend(&label, utf8);
    UNDO_COMMIT(label);
}

// "N" and the point where it acts: the cursor starts at the present point, and the point entry
// writes the cursor's final point straight into Xf, Yf, also when it is left without a choice.
// False when it was left so.
bool EnterForce(KeyCode *key)
{
    LoadCaseRecord &lc = LoadCase;
    UNDO_MARK();
    EnterValue("N", &lc.N);
    ShowPrompt(0, Cp866(" Точка приложения силы"));
    ViewState.LastPoint = WorldPointRecord{lc.Xf, lc.Yf, 0};
    int16_t index = 0;
    Real32 z = 0;
    PICK_POINT(PICK_FREE, &index, &lc.Xf, &lc.Yf, &z, key);
    UNDO_COMMIT(Cp866("ввод N и точки приложения"));
    return index >= 0;
}

// A profile of the table chosen with the cursor under a prompt: its slot, 0 when none was there, -1
// when the entry was left with a key that chooses nothing.
int16_t PickProfile(const char *promptUtf8, KeyCode *key)
{
    ShowPrompt(0, Cp866(promptUtf8));
    int16_t index = 0;
    Real32 x = 0, y = 0, z = 0;
    PICK_POINT(PICK_PROFILE, &index, &x, &y, &z, key);
    return index;
}

void SetMainItems(void)
{
    const LoadCaseRecord &lc = LoadCase;
    ItemValue(0, "Конструктор сечений. Профилей", ProfileTable.Count, 4, 0);
    Item(1, "Новый профиль");
    Item(2, "Изменить");
    Item(3, "Удалить");
    Item(4, "Файл/Выход");
    Item(5, "Копировать профиль");
    Item(6, "Расчет");
    ItemValue(7, "Mx", lc.Mx, 6, 2);
    ItemValue(8, "My", lc.My, 6, 2);
    ItemValue(9, "N", lc.N, 6, 2);
}

// The calculation screen's items; a figure held at the largest 32-bit value is signed in the title.
void SetCalcItems(bool held)
{
    const SectionPropertiesRecord &sp = SectionProperties;
    const LoadCaseRecord &lc = LoadCase;
    ItemValue(0, held ? "Вне 32 бит! Профилей" : "Профилей", ProfileTable.Count, 4, 0);
    ItemValue(1, "Площадь сечения", sp.Area, 6, 2);
    ItemValue(2, "Xt", sp.Xt, 6, 2);
    ItemValue(3, "Yt", sp.Yt, 6, 2);
    ItemValue(4, "Jx", sp.Jx, 6, 2);
    ItemValue(5, "Jy", sp.Jy, 6, 2);
    ItemValue(6, "Jxy", sp.Jxy, 6, 2);
    ItemValue(7, "Mx", lc.Mx, 6, 2);
    ItemValue(8, "My", lc.My, 6, 2);
    ItemValue(9, "N", lc.N, 6, 2);
}

void SetNewProfileItems(void)
{
    Item(0, "Новый профиль");
    Item(1, "Пряоугольник"); // the menu's own spelling
    Item(2, "Уголок");
    Item(3, "Тавр");
    Item(4, "Швеллер");
    Item(5, "Двутавр");
    Item(6, "Труба");
    Item(7, "Из сортамента");
}

// Rectangles by two corners, one after the other, until a corner is not given. The reference point
// is the first corner, so a rectangle drawn leftwards or downwards has negative sides.
void Rectangles(KeyCode *key)
{
    for (;;) {
        if (!RoomForProfile())
            return;
        int16_t index = 0;
        Real32 x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
        ShowPrompt(0, Cp866("Укажите угол"));
        PICK_POINT(PICK_FREE, &index, &x1, &y1, &z, key);
        if (index < 0)
            return;
        ShowPrompt(0, Cp866("Укажите другой угол"));
        PICK_POINT(PICK_FREE, &index, &x2, &y2, &z, key);
        if (index < 0)
            return;
        const Real32 d1 = static_cast<Real32>(static_cast<RealX>(x2) - x1);
        const Real32 d2 = static_cast<Real32>(static_cast<RealX>(y2) - y1);
        UNDO_MARK();
        PROF_ADD(KIND_RECTANGLE, x1, y1, 0, d1, d2, 0, 0, 0, 0, false);
        UNDO_COMMIT(UNDO_LABEL("добавление профиля", ProfileTable.Count));
        WID_REDRAW();
    }
}

// A standard profile of the kind: its dimensions through the dialog, then added where the cursor
// stands and placed with it.
void StandardProfile(int16_t kind, KeyCode *key)
{
    if (!RoomForProfile())
        return;
    Real32 d1 = NEW_WIDTH, d2 = kind == KIND_PIPE ? NEW_PIPE_INNER : NEW_WIDTH;
    Real32 d3 = NEW_THICKNESS, d4 = NEW_THICKNESS, d5 = NEW_THICKNESS, d6 = 0;
    PROF_DIALOG(0, kind, &d1, &d2, &d3, &d4, &d5, &d6);
    ShowPrompt(0, Cp866("Укажите положение"));
    const WorldPointRecord &at = ViewState.LastPoint;
    UNDO_MARK();
    if (!PROF_ADD(kind, at.x, at.y, 0, d1, d2, d3, d4, d5, d6, true))
        return;
    PROF_PLACE(key);
    UNDO_COMMIT(UNDO_LABEL("добавление профиля", ProfileTable.Count));
}

// A profile of the catalogue: chosen by its standard and designation, then added where the cursor
// stands and placed with it as a typed profile is.
void CatalogueProfile(KeyCode *key)
{
    if (!RoomForProfile())
        return;
    int row = -1;
    CATALOGUE_CHOICE(&row);
    if (row < 0)
        return;
    const CatalogueRow &r = Catalogue.Rows[static_cast<size_t>(row)];
    ShowPrompt(0, Cp866("Укажите положение"));
    const WorldPointRecord &at = ViewState.LastPoint;
    UNDO_MARK();
    if (!PROF_ADD(r.kind, at.x, at.y, 0, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4], r.d[5], true))
        return;
    PROF_PLACE(key);
    UNDO_COMMIT(UNDO_LABEL("добавление профиля", ProfileTable.Count));
}

// Slot Current is a profile of the table.
bool CurrentIsProfile(void)
{
    const int16_t n = ProfileTable.Current;
    return n >= 1 && n <= ProfileTable.Count && n <= MAX_PROFILES;
}

// The placed profile with its reference point moved to (a, b) or its angle turned towards it, drawn
// in exclusive-or over the crosshair.
void FollowShape(Real32 a, Real32 b, Real32 c, bool turn)
{
    WID_CROSSHAIR(a, b, c);
    if (CurrentIsProfile()) {
        const int16_t n = ProfileTable.Current;
        GraphicsDevice.SetWriteMode(1);
        int16_t kind = 0, mirror = 0;
        Real32 x = 0, y = 0, angle = 0;
        PROF_GET(n, &kind, &mirror, &x, &y, &angle);
        if (turn) {
            angle = DirectionDegrees(x, y, a, b);
        } else {
            x = a;
            y = b;
        }
        PROF_PUT(n, kind, mirror, x, y, angle);
        PROF_DRAW(n, 1);
    }
    GraphicsDevice.SetWriteMode(0);
    GraphicsDevice.SetLineStyle(0, 0, 1);
}

// The results pages' slot until the entry point fills it.
void NoResultsPages(KeyCode *key)
{
    SHELL_REPORT(Cp866("Страниц результатов в этой сборке нет"));
    *key = KEY_ESC;
}

// Backspace undoes the last change, Ctrl+Y redoes the last undone one; the picture and the results
// are those of the section put back, and row 0 of the band names the change until a key. Backspace
// or Ctrl+Y there goes on stepping. The items stay on the panel under that line, so a key that
// chooses one (a digit of the main menu, F2) or Ctrl+Z is handed back to be acted on at once (true);
// any other key shows the menu again.
bool UndoOrRedo(KeyCode *key)
{
    for (;;) {
        const bool undo = *key == KEY_BACKSPACE;
        Text label, line;
        if (undo ? UNDO_BACK(&label) : UNDO_FORWARD(&label)) {
            if (ProfileTable.Count >= 1)
                ComputeResults();
            WID_REDRAW();
            line = Cp866(undo ? "Отменено: " : "Повторено: ");
            TextAppend(&line, label);
        } else {
            line = Cp866(undo ? "Нечего отменять" : "Нечего повторять");
        }
        ShowPrompt(0, line);
        *key = GraphicsDevice.ReadKey();
        if (*key == 0) // an extended key is one key: its scan code goes with it
            return GraphicsDevice.ReadKey() == SCAN_F2;
        if (*key != KEY_BACKSPACE && *key != KEY_CTRL_Y)
            return IsDigitIn(*key, '1', '9') || *key == KEY_CTRL_Z;
    }
}

} // namespace

void (*SHELL_RESULTS_PAGES)(KeyCode *key) = NoResultsPages;

void SHELL_REPORT(const Text &text)
{
    ShowPrompt(0, text);
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}

Real32 DirectionDegrees(Real32 x0, Real32 y0, Real32 x, Real32 y)
{
    const RealX dx = static_cast<RealX>(x) - x0, dy = static_cast<RealX>(y) - y0;
    if (dx == 0)
        return dy > 0 ? 90.0f : 270.0f;
    RealX theta = std::atan(dy / dx) * DEGREES_PER_RADIAN;
    if (dx < 0)
        theta += 180;
    else if (theta < 0)
        theta += 360;
    const Real32 stored = static_cast<Real32>(theta);
    // just below 360 may round up to it when stored
    return stored >= 360.0f ? 0.0f : stored;
}

void FOLLOW_MOVE(Real32 a, Real32 b, Real32 c)
{
    FollowShape(a, b, c, false);
}

void FOLLOW_TURN(Real32 a, Real32 b, Real32 c)
{
    FollowShape(a, b, c, true);
}

void PROF_PLACE(KeyCode *key)
{
    if (!CurrentIsProfile())
        return;
    const int16_t n = ProfileTable.Current;
    PROF_DRAW(n, 0);
    int16_t mode = PLACE_MOVE;
    WID_CURSOR_SHAPE = FOLLOW_MOVE;
    int16_t kind = 0, mirror = 0;
    Real32 x = 0, y = 0, angle = 0;
    Real32 d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0;
    PROF_GET(n, &kind, &mirror, &x, &y, &angle);
    ViewState.LastPoint = WorldPointRecord{x, y, 0};
    for (;;) {
        const RealX turn = angle / DEGREES_PER_RADIAN, s = std::sin(turn), c = std::cos(turn);
        ShowPrompt(0, Cp866("Пробел-положение, 0-смещение/поворот"));
        ShowPrompt(1, Cp866("1-тип, 2-размеры, 3-масштаб, 4-штриховка, 5-прав/лев, 6-вид"));
        int16_t index = 0;
        Real32 px = 0, py = 0, pz = 0;
        PICK_POINT(PICK_FREE, &index, &px, &py, &pz, key);
        // what the cursor shape stored while it moved
        PROF_GET(n, &kind, &mirror, &x, &y, &angle);
        PROF_GETDIM(n, &d1, &d2, &d3, &d4, &d5, &d6);
        bool leave = false;
        switch (*key) {
        case '0':
            if (mode == PLACE_MOVE) {
                mode = PLACE_TURN;
                WID_CURSOR_SHAPE = FOLLOW_TURN;
                // one length unit from the reference point along the profile's direction
                ViewState.LastPoint = WorldPointRecord{static_cast<Real32>(x + c), static_cast<Real32>(y + s), 0};
            } else {
                mode = PLACE_MOVE;
                WID_CURSOR_SHAPE = FOLLOW_MOVE;
                ViewState.LastPoint = WorldPointRecord{x, y, 0};
            }
            break;
        case '1':
            kind = kind + 1 > KIND_PIPE ? static_cast<int16_t>(KIND_RECTANGLE) : static_cast<int16_t>(kind + 1);
            break;
        case '2':
            PROF_DRAW(n, 1);
            PROF_DIALOG(n, kind, &d1, &d2, &d3, &d4, &d5, &d6);
            break;
        case '3':
        case '6':
            break;
        case '4':
            EnterValue("Шаг штриховки", &ProfileTable.HatchStep[n]);
            EnterValue("Угол штриховки", &ProfileTable.HatchAngle[n]);
            break;
        case '5':
            mirror = mirror == 0 ? 1 : 0;
            break;
        default:
            leave = true;
            break;
        }
        if (leave)
            break;
        PROF_DRAW(n, 0);
        PROF_PUT(n, kind, mirror, x, y, angle);
        PROF_PUTDIM(n, d1, d2, d3, d4, d5, d6);
    }
    WID_CURSOR_SHAPE = WID_CROSSHAIR;
    PROF_DRAW(n, 1);
}

void NEW_PROFILE_MENU(KeyCode *key)
{
    for (;;) {
        SetNewProfileItems();
        MENU(7, key);
        if (*key == '1')
            Rectangles(key);
        else if (IsDigitIn(*key, '2', '6'))
            StandardProfile(static_cast<int16_t>(*key - '0'), key);
        else if (*key == '7')
            CatalogueProfile(key);
        else
            return;
    }
}

void CALC_SCREEN(KeyCode *key)
{
    LoadCaseRecord &lc = LoadCase;
    for (;;) {
        const bool held = ComputeResults();
        WID_REDRAW();
        SetCalcItems(held);
        MENU_OR_KEY(9, SCAN_F2, key);
        if (*key == 0) {
            SHELL_RESULTS_PAGES(key);
            if (*key == KEY_CTRL_Z)
                return;
            continue;
        }
        if (IsDigitIn(*key, '1', '6'))
            continue;
        if (*key == '7')
            EnterMoment("Mx", &lc.Mx);
        else if (*key == '8')
            EnterMoment("My", &lc.My);
        else if (*key == '9') {
            // an entry left with Ctrl+Z still reaches the exit prompt
            if (!EnterForce(key) && *key == KEY_CTRL_Z)
                return;
        } else
            return;
    }
}

void MAIN_MENU(KeyCode *key)
{
    LoadCaseRecord &lc = LoadCase;
    bool chosen = false; // a key handed on from the undo line, acted on without the menu again
    for (;;) {
        if (*key != KEY_CTRL_Z && !chosen) {
            if (ProfileTable.Count >= 1) {
                ComputeResults();
                WID_REDRAW();
            }
            SetMainItems();
            MENU_OR_KEY(9, SCAN_F2, key);
        }
        // A point entry left without a choice comes back here with the key that left it, so that
        // Ctrl+Z there reaches the exit prompt; any other key shows the menu again.
        chosen = false;
        switch (*key) {
        case '1':
            NEW_PROFILE_MENU(key);
            break;
        case '2': {
            const int16_t index = PickProfile("Изменить профиль", key);
            if (index > 0) {
                ProfileTable.Current = index;
                UNDO_MARK();
                PROF_PLACE(key);
                UNDO_COMMIT(UNDO_LABEL("изменение профиля", index));
            }
            break;
        }
        case '3':
            for (;;) {
                const int16_t index = PickProfile(" Удалить", key);
                if (index <= 0)
                    break;
                UNDO_MARK();
                PROF_DELETE(index);
                UNDO_COMMIT(UNDO_LABEL("удаление профиля", index));
                WID_REDRAW();
            }
            WID_REDRAW();
            break;
        case '4':
        case KEY_CTRL_Z:
            FILE_MENU(Cp866("Конструктор сечений"), key);
            if (*key == KEY_LEAVE)
                return;
            break;
        case '5': {
            const int16_t index = PickProfile("Копировать профиль", key);
            if (index > 0 && RoomForProfile()) {
                UNDO_MARK();
                if (PROF_COPY(index)) {
                    PROF_PLACE(key);
                    UNDO_COMMIT(UNDO_LABEL("копирование профиля", index));
                    WID_REDRAW();
                }
            }
            break;
        }
        case '6':
            CALC_SCREEN(key);
            break;
        case '7':
            EnterMoment("Mx", &lc.Mx);
            break;
        case '8':
            EnterMoment("My", &lc.My);
            break;
        case '9':
            EnterForce(key);
            break;
        case 0: // F2: the results pages; Ctrl+Z from them goes on to the exit prompt
            SHELL_RESULTS_PAGES(key);
            break;
        case KEY_BACKSPACE:
        case KEY_CTRL_Y:
            chosen = UndoOrRedo(key);
            break;
        default:
            return;
        }
    }
}
