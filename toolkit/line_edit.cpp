// The line editor of the prompt band with its Latin and Cyrillic layouts.
#include "toolkit/line_edit.h"

#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/toolkit_start.h"
#include "toolkit/view_state.h"

// The Russian keyboard's letters and signs on the keys of the Latin one, code 32 first.
const uint8_t CyrillicLayoutTable[LAYOUT_LAST_CODE - LAYOUT_FIRST_CODE + 1] = {
    32,  33,  157, 78,  59,  37,  63,  237, // space  !  " Э  # N  $ ;  %  & ?  ' э
    40,  41,  42,  43,  161, 45,  238, 46,  // (  )  *  +  , б  -  . ю  / .
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57, // the digits
    134, 166, 129, 61,  158, 44,  34,       // : Ж  ; ж  < Б  =  > Ю  ? ,  @ "
    148, 136, 145, 130, 147, 128, 143, 144, // A Ф  B И  C С  D В  E У  F А  G П  H Р
    152, 142, 139, 132, 156, 146, 153, 135, // I Ш  J О  K Л  L Д  M Ь  N Т  O Щ  P З
    137, 138, 155, 133, 131, 140, 150, 151, // Q Й  R К  S Ы  T Е  U Г  V М  W Ц  X Ч
    141, 159,                               // Y Н  Z Я
    229, 92,  234, 58,  95,  165,           // [ х  \  ] ъ  ^ :  _  ` е
    228, 168, 225, 162, 227, 160, 175, 224, // a ф  b и  c с  d в  e у  f а  g п  h р
    232, 174, 171, 164, 236, 226, 233, 167, // i ш  j о  k л  l д  m ь  n т  o щ  p з
    169, 170, 235, 165, 163, 172, 230, 231, // q й  r к  s ы  t е  u г  v м  w ц  x ч
    173, 239,                               // y н  z я
    149, 47,  154, 133,                     // { Х  | /  } Ъ  ~ Е
};

namespace {

// The x of the layout hint's second half, whatever the screen's size.
constexpr int16_t SIGNS_X = 325;

// The line being edited: its text, the column before the text's first character and the cursor's
// place (1 to length + 1).
struct EditRecord {
    Text *text;
    int c0;
    int p;
    const Text *emptyNote; // shown after the mark while the text is empty
};

int Length(const Text &t)
{
    return static_cast<int>(t.size());
}

// The band and its text colour again: a repaint while a key was awaited may have left the device
// on the picture's clip and in another colour.
void BackToTheBand()
{
    GraphicsDevice.SetViewPort(0, ViewState.DrawHeight, ViewState.ScreenWidth, ViewState.ScreenHeight);
    GraphicsDevice.SetColor(ColourScheme.text);
}

void DrawAt(const Text &t, int x, int baseline)
{
    DrawText(t, static_cast<int16_t>(x), static_cast<int16_t>(baseline), TextMetrics.TextSize,
             TextMetrics.CharWidth);
}

void DrawLine(const EditRecord &e)
{
    DrawAt(*e.text, (e.c0 + 1) * TextMetrics.CharWidth, TextMetrics.LineHeight);
}

// The "-" under the place where the next character goes.
void DrawMark(const EditRecord &e)
{
    DrawAt("-", (e.c0 + e.p) * TextMetrics.CharWidth, 2 * TextMetrics.LineHeight + 1);
}

// The note of an empty text, on the mark's row after the mark.
void DrawNote(const EditRecord &e)
{
    if (e.text->empty() && !e.emptyNote->empty())
        DrawAt(*e.emptyNote, (e.c0 + 3) * TextMetrics.CharWidth, 2 * TextMetrics.LineHeight + 1);
}

// The current layout, the way to switch it, and what Shift with each digit types in it.
void DrawHint()
{
    const int baseline = 3 * TextMetrics.LineHeight + 1;
    if (KeyboardLayout == 1) {
        DrawAt(Cp866("Рус.  Ctrl-A - Lat"), 5, baseline);
        DrawAt(Cp866("      ! \" № ; % : ? * ( )"), SIGNS_X, baseline);
    } else {
        DrawAt(Cp866("Lat.  Ctrl-A - Рус"), 5, baseline);
        DrawAt("      ! @ # $ % ^ & * ( )", SIGNS_X, baseline);
    }
    DrawAt("Shift 1 2 3 4 5 6 7 8 9 0", SIGNS_X, 4 * TextMetrics.LineHeight + 1);
}

// Drawing in the panel colour takes a drawn thing away again.
void Erase(void (*draw)(const EditRecord &), const EditRecord &e)
{
    GraphicsDevice.SetColor(ColourScheme.panel);
    draw(e);
    GraphicsDevice.SetColor(ColourScheme.text);
}

void EraseHint()
{
    GraphicsDevice.SetColor(ColourScheme.panel);
    DrawHint();
    GraphicsDevice.SetColor(ColourScheme.text);
}

void EraseLineAndMark(const EditRecord &e)
{
    Erase(DrawLine, e);
    Erase(DrawMark, e);
    Erase(DrawNote, e);
}

void DrawLineAndMark(const EditRecord &e)
{
    DrawLine(e);
    DrawMark(e);
    DrawNote(e);
}

// The extended key whose scan code follows the 0.
void ExtendedKey(EditRecord *e, KeyCode scan)
{
    const int n = Length(*e->text);
    if (scan == SCAN_LEFT && e->p > 1) {
        Erase(DrawMark, *e);
        e->p--;
        DrawMark(*e);
    } else if (scan == SCAN_RIGHT && e->p <= n) {
        Erase(DrawMark, *e);
        e->p++;
        DrawMark(*e);
    } else if (scan == SCAN_DELETE && e->p <= n) {
        EraseLineAndMark(*e);
        e->text->erase(static_cast<size_t>(e->p - 1), 1);
        DrawLineAndMark(*e);
    }
}

} // namespace

KeyCode LayoutCharacter(KeyCode code)
{
    if (KeyboardLayout != 1 || code < LAYOUT_FIRST_CODE || code > LAYOUT_LAST_CODE)
        return code;
    return CyrillicLayoutTable[code - LAYOUT_FIRST_CODE];
}

void LineEdit(const Text &prompt, Text *text, const Text &emptyNote)
{
    TextCut(text);
    const int16_t colour = GraphicsDevice.GetColor();
    TextEscapeMode = 1;
    ClearMessageArea();
    EditRecord e{text, Length(prompt) + 5, Length(*text) + 1, &emptyNote};
    Text label = prompt;
    TextAppend(&label, "    :");
    DrawAt(label, 5, TextMetrics.LineHeight);
    DrawLineAndMark(e);
    DrawHint();

    for (;;) {
        const KeyCode key = GraphicsDevice.ReadKeyRaw();
        if (key == 0) {
            const KeyCode scan = GraphicsDevice.ReadKeyRaw();
            BackToTheBand();
            ExtendedKey(&e, scan);
            continue;
        }
        BackToTheBand();
        if (key == KEY_ENTER)
            break;
        if (key == KEY_CTRL_A) {
            EraseHint();
            KeyboardLayout = static_cast<int16_t>(1 - KeyboardLayout);
            DrawHint();
        } else if (key == KEY_BACKSPACE) {
            if (e.p > 1) {
                EraseLineAndMark(e);
                text->erase(static_cast<size_t>(e.p - 2), 1);
                e.p--;
                DrawLineAndMark(e);
            }
        } else if (Length(*text) < TEXT_MAX) {
            // A full text takes nothing more; the cursor stays where it is.
            EraseLineAndMark(e);
            text->insert(static_cast<size_t>(e.p - 1), 1, static_cast<char>(LayoutCharacter(key)));
            e.p++;
            DrawLineAndMark(e);
        }
    }

    DrawAt(*text, (e.c0 + e.p + 3) * TextMetrics.CharWidth, TextMetrics.LineHeight);
    GraphicsDevice.Delay(100);
    GraphicsDevice.SetColor(colour);
    TextEscapeMode = 0;
    ClipToInsetViewport();
}
