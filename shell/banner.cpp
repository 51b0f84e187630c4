// The title banner: block letters of the product name and its text lines, drawn line by line.
#include "shell/banner.h"

#include <cstdio>
#include <string>

#include "device/graphics_device.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"
#include "view/views.h"

// Paints a title screen from top to bottom and holds it briefly. TITLE_BANNER stores the title,
// version and year in BannerState, and BANNER_REPAINT works from that record alone, so it can be
// called again without arguments. The repaint first derives the cell width and line unit from the
// viewport, then draws 23 lines. BANNER_TEXT and BANNER_BLOCKS each step the shared line counter
// before drawing, so the order of the calls decides where everything lands.
BannerStateRecord BannerState;

// "Кремика" in capitals, letters eight cells wide with two between them.
const char *const BannerBlockRows[BANNER_BLOCK_ROWS] = {
    "      ##    ##  ######    ########  ##    ##  ##    ##  ##    ##     ##",
    "      ##   ##   ##   ##   ##        ###  ###  ##    ##  ##   ##     ####",
    "      ##  ##    ##    ##  ##        ########  ##   ###  ##  ##     ##  ##",
    "      ## ##     ##   ##   ##        ## ## ##  ##  ####  ## ##     ##    ##",
    "      ####      ######    ######    ##    ##  ## ## ##  ####      ##    ##",
    "      ## ##     ##        ##        ##    ##  ####  ##  ## ##     ########",
    "      ##  ##    ##        ##        ##    ##  ###   ##  ##  ##    ##    ##",
    "      ##   ##   ##        ##        ##    ##  ##    ##  ##   ##   ##    ##",
    "      ##    ##  ##        ########  ##    ##  ##    ##  ##    ##  ##    ##",
};

namespace {

constexpr int16_t BANNER_COLOUR = 15;
// The text lines stand in 55 columns between two bands of shading, the title after 13 blanks.
constexpr int MIDDLE_COLUMNS = 55;
// Four blanks and nine shading characters, the left edge of the version and place lines, so the
// title is centred over the same 55 columns.
constexpr int TITLE_INDENT = 13;
constexpr int WAIT_STEPS = 9;
constexpr int16_t WAIT_STEP_MS = 10;
// The place of issue on the banner.
constexpr const char *PLACE = "Томск";

void EmptyLines(int count)
{
    // The empty text matters only for the counter step in BANNER_TEXT, which leaves the gap.
    for (int k = 0; k < count; k++)
        BANNER_TEXT(Text());
}

int16_t NearestPixel(RealX v)
{
    const int32_t p = RoundHalfAway(v);
    // A viewport narrower than 20 pixels gives a negative cell width, which is held at 0.
    return static_cast<int16_t>(p < 0 ? 0 : p > INT16_MAX ? INT16_MAX : p);
}

// The base of the current line, 2 b r, within the 16-bit pixel range.
int32_t LineBase(void)
{
    return 2 * static_cast<int32_t>(BannerState.LineUnit) * BannerState.Line;
}

int16_t Pixel(int32_t v)
{
    // Positions beyond 16 bits stick at the limit; a plain narrowing could wrap them to the other
    // side.
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

} // namespace

void BANNER_START(void)
{
    BannerStateRecord &bs = BannerState;
    bs.Title.clear();
    bs.Version = 0;
    bs.Year = 0;
    bs.Line = 0;
    bs.CellWidth = 0;
    bs.LineUnit = 0;
}

Text BannerTitleLine(const Text &title)
{
    Text line(TITLE_INDENT, ' ');
    // A 20-character title gets (55 - 20) / 2 = 17 blanks more; from 54 characters on it gets
    // none.
    const int p = (MIDDLE_COLUMNS - static_cast<int>(title.size())) / 2;
    if (p > 0)
        line.append(static_cast<size_t>(p), ' ');
    TextAppend(&line, title);
    return line;
}

Text BannerVersionLine(Real32 version)
{
    // The blanks are fixed, so the right band lines up with the place line only while the
    // formatted version takes three characters, as 1.0 does.
    Text line = Cp866("    ░░░░░░░░░                     Версия ");
    TextAppend(&line, FormatFixed(version, 3, 1));
    TextAppend(&line, Cp866("                        ░░░░░░░░░"));
    return line;
}

Text BannerPlaceLine(int16_t year)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(year));
    Text middle = Cp866(PLACE);
    middle += "  ";
    middle += buf;
    const int left = (MIDDLE_COLUMNS - static_cast<int>(middle.size())) / 2;
    // The right side takes the odd column: a middle of 8 characters leaves 47, split 23 and 24.
    const int right = MIDDLE_COLUMNS - static_cast<int>(middle.size()) - left;
    Text line = Cp866("    ░░░░░░░░░");
    line.append(static_cast<size_t>(left > 0 ? left : 0), ' ');
    TextAppend(&line, middle);
    line.append(static_cast<size_t>(right > 0 ? right : 0), ' ');
    TextAppend(&line, Cp866("░░░░░░░░░"));
    return line;
}

void BANNER_TEXT(const Text &line)
{
    BannerState.Line++;
    DrawText(line, 1, Pixel(LineBase()), BannerState.LineUnit, BannerState.CellWidth);
}

void BANNER_BLOCKS(const char *row)
{
    BannerState.Line++;
    const int32_t a = BannerState.CellWidth, top = LineBase();
    for (int32_t i = 1; row[i - 1] != '\0' && i <= TEXT_MAX; i++) {
        if (row[i - 1] == ' ')
            continue;
        // The cell hangs below the base, from 2 b n + 1 to 2 b (n + 1) on line n, so successive
        // rows join without a gap.
        for (int32_t y = top + 1; y <= top + 2 * BannerState.LineUnit; y++) {
            GraphicsDevice.MoveTo(Pixel((i - 1) * a), Pixel(y));
            GraphicsDevice.LineTo(Pixel(i * a), Pixel(y));
        }
    }
}

void BANNER_REPAINT(void)
{
    BannerStateRecord &bs = BannerState;
    WID_SCREEN_RESET();
    GraphicsDevice.SetColor(BANNER_COLOUR);
    // The drawing calls only ever add to the counter; without this a second repaint would continue
    // below the first.
    bs.Line = 0;
    // A 640 by 480 viewport gives 7.75, so 8, and 9.6, so 10: lines are 20 pixels high.
    bs.CellWidth = NearestPixel((static_cast<RealX>(ViewState.Viewport.width) - 20) / 80);
    bs.LineUnit = NearestPixel(static_cast<RealX>(ViewState.Viewport.height) / 50);
    EmptyLines(5);
    for (int r = 0; r < BANNER_BLOCK_ROWS; r++)
        BANNER_BLOCKS(BannerBlockRows[r]);
    EmptyLines(2);
    BANNER_TEXT(Cp866("                    СИСТЕМА АВТОМАТИЗИРОВАННОГО ПРОЕКТИРОВАНИЯ"));
    BANNER_TEXT(BannerTitleLine(bs.Title));
    BANNER_TEXT(BannerVersionLine(bs.Version));
    EmptyLines(1);
    BANNER_TEXT(BannerPlaceLine(bs.Year));
    EmptyLines(2);
}

void TITLE_BANNER(const Text &title, Real32 version, int16_t year)
{
    BannerState.Title = title;
    TextCut(&BannerState.Title);
    BannerState.Version = version;
    BannerState.Year = year;
    // The fields must be stored by now, since the repaint reads them from BannerState.
    BANNER_REPAINT();
    for (int k = 0; k < WAIT_STEPS; k++) {
        if (GraphicsDevice.KeyPressed())
            break;
        GraphicsDevice.Delay(WAIT_STEP_MS);
    }
}
