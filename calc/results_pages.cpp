// The designer's results pages: the topics made of the report's blocks and the further analyses'
// text, laid out in pages that fit the drawing area, drawn with the stroke font, and stepped by keys.
#include "calc/results_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/calc_report.h"
#include "calc/overlaps.h"
#include "calc/report.h"
#include "calc/results.h"
#include "calc/units.h"
#include "section/properties.h"
#include "section/stress.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"
#include "view/pen.h"
#include "view/projection.h"
#include "view/redraw.h"

ResultsPagesRecord ResultsPages;

namespace {

// The smallest character advance a line is drawn with; longer lines are wrapped to it.
constexpr int16_t LEAST_CHAR = 5;
// Pixels between the drawing area's edge (or the box's frame) and the text.
constexpr int16_t PAGE_INSET = 8;
// Colours of the palette: headings, the text, and the marks of the points a page names.
constexpr int16_t COLOUR_HEADING = 11;
constexpr int16_t COLOUR_TEXT = 15;
constexpr int16_t COLOUR_MARK = 13;
// Half the side of the cross drawn over a named point's mark.
constexpr int16_t MARK_ARM = 6;

// The calculator's settings a results page is computed with: its defaults, as a plain run of the
// calculator has them; what they replace is put back when it goes out of scope.
struct CalculatorDefaults : CalculatorFiguresKept {
    CalculatorDefaults()
    {
        CALC_UNITS_START();
        RESULTS_START();
        CAPACITY_START();
    }
};

// The request of the analyses named, as the calculator's options set it.
void Ask(bool plastic, bool torsion, bool classes)
{
    CAPACITY_START();
    CapacityRequest.Plastic = plastic;
    CapacityRequest.Torsion = torsion;
    CapacityRequest.Classes = classes;
    CapacityRequest.Any = plastic || torsion || classes;
}

void AddBlock(const Text &heading, const std::vector<Text> &lines, ResultsTopicRecord *topic)
{
    topic->Headings.push_back(heading);
    topic->Lines.push_back(lines);
}

void AddReportBlock(const ReportBlockRecord &b, ResultsTopicRecord *topic)
{
    AddBlock(b.Heading, b.Lines, topic);
}

// A text block of the analyses (UTF-8) under a heading of the pages.
void AddTextBlock(const char *headingUtf8, const std::string &text, ResultsTopicRecord *topic)
{
    std::vector<Text> lines;
    for (const std::string &line : TextLines(text))
        lines.push_back(Cp866(line));
    AddBlock(Cp866(headingUtf8), lines, topic);
}

void AddMark(Real64 x, Real64 y, const char *label, ResultsTopicRecord *topic)
{
    topic->Marks.push_back(ResultsMarkRecord{static_cast<Real32>(x), static_cast<Real32>(y), Cp866(label)});
}

const char *const TORSION_HEADING = "Кручение, центр сдвига, депланация, площади сдвига (конечные элементы)";

// The torsion topic from the analysis, as the calculator's table writes it, with the shear centre and
// the greatest stresses of the load case marked.
void TorsionTopic(const CapacityRecord &torsion, ResultsTopicRecord *topic)
{
    *topic = ResultsTopicRecord{};
    Ask(false, true, false);
    AddTextBlock(TORSION_HEADING, CAPACITY_TABLE(torsion), topic);
    if (!torsion.HasWarping)
        return;
    if (torsion.Warping.HasCentre)
        AddMark(torsion.Warping.Xs, torsion.Warping.Ys, "ц.с.", topic);
    if (!torsion.Cases.empty()) {
        const CapacityCaseRecord &k = torsion.Cases[0];
        if (k.TauMax > 0)
            AddMark(k.TauX, k.TauY, "tau", topic);
        if (k.VonMises > 0)
            AddMark(k.VonMisesX, k.VonMisesY, "vM", topic);
    }
}

// One row of a page: a heading or a line of text.
struct RowRecord {
    Text text;
    bool heading;
};

// A page on the screen: rows of one topic drawn in one size.
struct ScreenPageRecord {
    int16_t topic;
    std::vector<RowRecord> rows;
    int16_t charWidth, charHeight, pitch;
};

// The drawing area's size in pixels as the screen layout gives it.
void AreaSize(int16_t *width, int16_t *height)
{
    *width = GraphicsDevice.GetMaxX();
    *height = static_cast<int16_t>(GraphicsDevice.GetMaxY() - TextMetrics.PanelHeight);
}

// The pages of one topic: its lines wrapped to the least size that keeps them on the area, the size
// the largest up to the band's at which the longest fits, as many rows a page as the area holds (a
// topic that names points keeps the lower part for the picture).
void TopicPages(int16_t topic, const ResultsTopicRecord &t, std::vector<ScreenPageRecord> *pages)
{
    int16_t width = 0, height = 0;
    AreaSize(&width, &height);
    const int usable = std::max(width - 2 * PAGE_INSET, 8 * LEAST_CHAR);
    std::vector<RowRecord> rows;
    for (size_t b = 0; b < t.Headings.size(); b++) {
        std::vector<Text> pieces;
        REPORT_WRAP(t.Headings[b], usable / LEAST_CHAR, &pieces);
        for (const Text &p : pieces)
            rows.push_back(RowRecord{p, true});
        for (const Text &line : t.Lines[b]) {
            pieces.clear();
            REPORT_WRAP(line, usable / LEAST_CHAR, &pieces);
            for (const Text &p : pieces)
                rows.push_back(RowRecord{p, false});
        }
    }
    size_t longest = 1;
    for (const RowRecord &r : rows)
        longest = std::max(longest, r.text.size());
    const int band = std::max<int>(TextMetrics.CharWidth, LEAST_CHAR);
    const int fit = usable / static_cast<int>(longest);
    const int16_t cw = static_cast<int16_t>(std::clamp<int>(fit, LEAST_CHAR, band));
    // as high as the band's characters are for their width
    const int16_t ch = static_cast<int16_t>(std::max<int>(LEAST_CHAR, TextMetrics.TextSize * cw / band));
    const int16_t pitch = static_cast<int16_t>(ch + ch / 2 + 2);
    const int room = t.Marks.empty() ? height - 2 * PAGE_INSET : (height - 2 * PAGE_INSET) / 2;
    const size_t perPage = static_cast<size_t>(std::max(3, room / pitch));
    const Text more = Cp866(" (продолжение)");
    for (size_t from = 0; from < rows.size() || from == 0;) {
        ScreenPageRecord p{topic, {}, cw, ch, pitch};
        if (from > 0 && !rows[from].heading) {
            // a page that goes on with a block repeats its heading
            for (size_t k = from; k-- > 0;)
                if (rows[k].heading) {
                    p.rows.push_back(RowRecord{rows[k].text + more, true});
                    break;
                }
        }
        while (from < rows.size() && p.rows.size() < perPage)
            p.rows.push_back(rows[from++]);
        pages->push_back(p);
        if (rows.empty())
            break;
    }
}

void Layout(const std::vector<ResultsTopicRecord> &topics, std::vector<ScreenPageRecord> *pages)
{
    pages->clear();
    for (size_t t = 0; t < topics.size(); t++)
        TopicPages(static_cast<int16_t>(t), topics[t], pages);
}

// The rows of a page from (x, y), the first baseline one pitch below y; viewport pixels.
void DrawRows(const ScreenPageRecord &p, int16_t x, int16_t y)
{
    int16_t baseline = y;
    for (const RowRecord &r : p.rows) {
        baseline = static_cast<int16_t>(baseline + p.pitch);
        GraphicsDevice.SetColor(r.heading ? COLOUR_HEADING : COLOUR_TEXT);
        DrawText(r.text, x, baseline, p.charHeight, p.charWidth);
    }
}

// The marks of the named points over the picture of the current view, each with its label.
void DrawMarks(const std::vector<ResultsMarkRecord> &marks)
{
    ClipToInsetViewport();
    GraphicsDevice.SetColor(COLOUR_MARK);
    for (const ResultsMarkRecord &m : marks) {
        WID_MARK_POINT(m.X, m.Y, 0);
        int16_t sx = 0, sy = 0;
        WID_PROJECT(m.X, m.Y, 0, &sx, &sy);
        GraphicsDevice.Line(static_cast<int16_t>(sx - MARK_ARM), static_cast<int16_t>(sy - MARK_ARM),
                            static_cast<int16_t>(sx + MARK_ARM), static_cast<int16_t>(sy + MARK_ARM));
        GraphicsDevice.Line(static_cast<int16_t>(sx - MARK_ARM), static_cast<int16_t>(sy + MARK_ARM),
                            static_cast<int16_t>(sx + MARK_ARM), static_cast<int16_t>(sy - MARK_ARM));
        DrawText(m.Label, static_cast<int16_t>(sx + MARK_ARM + 2), static_cast<int16_t>(sy - MARK_ARM),
                 TextMetrics.TextSize, TextMetrics.CharWidth);
    }
    GraphicsDevice.SetColor(COLOUR_TEXT);
}

// The page: on its own over the cleared drawing area, or, when its topic names points, in a framed
// box at the top of the section's picture in the designer's view, with the points marked.
void DrawPage(const ScreenPageRecord &p, const ResultsTopicRecord &topic, const ViewStateRecord &view)
{
    ViewState = view;
    if (topic.Marks.empty()) {
        ComputeTextMetrics();
        ResetScreen();
        ClipToViewport();
        // below the layout indicator
        DrawRows(p, PAGE_INSET, static_cast<int16_t>(ViewState.ViewportMargin + TextMetrics.TextSize + 4));
        return;
    }
    WID_REDRAW();
    int16_t width = 0, height = 0;
    AreaSize(&width, &height);
    size_t longest = 1;
    for (const RowRecord &r : p.rows)
        longest = std::max(longest, r.text.size());
    const int textWidth = p.charWidth * static_cast<int>(longest);
    const int textHeight = p.pitch * static_cast<int>(p.rows.size() + 1);
    const int16_t right = static_cast<int16_t>(std::min<int>(width - 1, 2 * PAGE_INSET + textWidth));
    const int16_t bottom = static_cast<int16_t>(std::min<int>(height - 1, PAGE_INSET + textHeight));
    GraphicsDevice.SetViewPort(0, 0, right, bottom);
    GraphicsDevice.SetBkColor(0);
    GraphicsDevice.ClearViewPort();
    GraphicsDevice.SetColor(ColourScheme.frame);
    GraphicsDevice.MoveTo(0, 0);
    GraphicsDevice.LineTo(static_cast<int16_t>(right - 1), 0);
    GraphicsDevice.LineTo(static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1));
    GraphicsDevice.LineTo(0, static_cast<int16_t>(bottom - 1));
    GraphicsDevice.LineTo(0, 0);
    DrawRows(p, PAGE_INSET, 0);
    DrawMarks(topic.Marks);
}

// The band while a page is up: which page of how many, and the keys.
void PageBand(const ResultsTopicRecord &topic, size_t page, size_t count)
{
    char where[48];
    std::snprintf(where, sizeof where, "Результаты, стр. %zu из %zu: ", page + 1, count);
    const Text heading = topic.Headings.empty() ? Text() : topic.Headings[0];
    ShowPrompt(0, Cp866(where) + heading);
    ShowPrompt(1, Cp866("PgDn, PgUp, стрелки - листать, Home, End - первая, последняя; Esc - назад"));
}

// The page open now, laid out for the area's present size, with the band.
void ShowPage(const std::vector<ScreenPageRecord> &pages)
{
    ResultsOpenRecord &open = ResultsPages.Open;
    open.Page = std::min(open.Page, pages.size() - 1);
    const ScreenPageRecord &p = pages[open.Page];
    const ResultsTopicRecord &topic = open.Topics[static_cast<size_t>(p.topic)];
    DrawPage(p, topic, open.View);
    PageBand(topic, open.Page, pages.size());
}

} // namespace

void RESULTS_PAGES_START(void)
{
    ResultsPages.Kept.Has = false;
    ResultsPages.Kept.Table = ProfileTableRecord{};
    ResultsPages.Kept.Load = LoadCaseRecord{};
    ResultsPages.Kept.Torsion = CapacityRecord{};
    ResultsPages.Analyses = 0;
    ResultsPages.Open.Topics.clear();
    ResultsPages.Open.Page = 0;
    ResultsPages.Open.View = ViewStateRecord{};
}

bool RESULTS_TORSION_HOLDS(void)
{
    const ResultsKeptRecord &kept = ResultsPages.Kept;
    return kept.Has && std::memcmp(&kept.Table, &ProfileTable, sizeof ProfileTable) == 0 &&
           std::memcmp(&kept.Load, &LoadCase, sizeof LoadCase) == 0;
}

bool RESULTS_TORSION(const CapacityRecord **torsion)
{
    ResultsKeptRecord &kept = ResultsPages.Kept;
    *torsion = &kept.Torsion;
    if (RESULTS_TORSION_HOLDS())
        return false;
    const CalculatorDefaults defaults;
    CalcResultRecord calc;
    CALC_SECTION("", &calc);
    Ask(false, true, false);
    CAPACITY_SECTION(calc, &kept.Torsion);
    std::memcpy(&kept.Table, &ProfileTable, sizeof ProfileTable);
    std::memcpy(&kept.Load, &LoadCase, sizeof LoadCase);
    kept.Has = true;
    ResultsPages.Analyses++;
    return true;
}

void RESULTS_TOPICS(bool withTorsion, std::vector<ResultsTopicRecord> *topics)
{
    topics->assign(TOPIC_COUNT, ResultsTopicRecord{});
    const CapacityRecord *torsion = nullptr;
    if (withTorsion)
        RESULTS_TORSION(&torsion);
    const CalculatorDefaults defaults;
    CalcResultRecord calc;
    CALC_SECTION("", &calc);
    OverlapsRecord overlaps;
    OVERLAPS_SECTION(&overlaps);
    ResultsRecord sheet;
    RESULTS_SECTION(calc, ResultsRequest.Options, &sheet);
    ReportInputRecord input;
    input.Calc = &calc;
    input.Overlaps = &overlaps;
    input.Sheet = &sheet;
    std::vector<ReportBlockRecord> blocks;
    REPORT_BLOCKS(input, &blocks);
    // profiles, properties, fibres, kern, the load case and the warnings: the request asks for no cut,
    // point or load-case file
    std::vector<ResultsTopicRecord> &t = *topics;
    AddReportBlock(blocks[0], &t[TOPIC_PROFILES]);
    AddReportBlock(blocks[1], &t[TOPIC_PROPERTIES]);
    AddReportBlock(blocks[2], &t[TOPIC_FIBRES]);
    AddReportBlock(blocks[3], &t[TOPIC_FIBRES]);
    AddReportBlock(blocks[4], &t[TOPIC_STRESSES]);
    AddReportBlock(blocks[5], &t[TOPIC_WARNINGS]);
    if (calc.HasFibres) {
        AddMark(calc.SigmaMin.X, calc.SigmaMin.Y, "min", &t[TOPIC_STRESSES]);
        AddMark(calc.SigmaMax.X, calc.SigmaMax.Y, "max", &t[TOPIC_STRESSES]);
    }

    Ask(true, false, true);
    CapacityRecord capacity;
    CAPACITY_SECTION(calc, &capacity);
    CapacityRecord part = capacity;
    part.HasClasses = false;
    AddTextBlock("Пластические моменты сопротивления", CAPACITY_TABLE(part), &t[TOPIC_PLASTIC]);
    part = capacity;
    part.HasPlastic = false;
    AddTextBlock("Классы пластин сечения под нагрузкой", CAPACITY_TABLE(part), &t[TOPIC_CLASSES]);

    if (torsion != nullptr)
        TorsionTopic(*torsion, &t[TOPIC_TORSION]);
    else
        AddBlock(Cp866(TORSION_HEADING), {Cp866("считается, когда страница показана")}, &t[TOPIC_TORSION]);
}

void RESULTS_PAGES(KeyCode *key)
{
    ResultsOpenRecord &open = ResultsPages.Open;
    open.View = ViewState;
    open.Page = 0;
    RESULTS_TOPICS(false, &open.Topics);
    void (*const repaint)(void) = *DeviceHost.RepaintHook;
    *DeviceHost.RepaintHook = RESULTS_PAGE_REPAINT;
    bool torsionShown = false;
    KeyCode left = KEY_ESC;
    for (;;) {
        std::vector<ScreenPageRecord> pages;
        Layout(open.Topics, &pages);
        open.Page = std::min(open.Page, pages.size() - 1);
        if (pages[open.Page].topic == TOPIC_TORSION && !torsionShown) {
            if (!RESULTS_TORSION_HOLDS()) {
                ShowPrompt(0, Cp866("Идет расчет кручения методом конечных элементов..."));
                // A Delay presents the screen, so the prompt is seen while the analysis runs; a key
                // typed meanwhile waits in the queue for the page.
                GraphicsDevice.Delay(1);
            }
            const CapacityRecord *torsion = nullptr;
            RESULTS_TORSION(&torsion);
            const CalculatorDefaults defaults;
            TorsionTopic(*torsion, &open.Topics[TOPIC_TORSION]);
            torsionShown = true;
            continue;
        }
        ShowPage(pages);
        // the mouse as elsewhere: a left click is the space bar, a right click Enter
        const KeyCode k = GraphicsDevice.ReadKey();
        if (k == KEY_ESC || k == KEY_CTRL_Z || k == KEY_ENTER) {
            left = k == KEY_CTRL_Z ? k : KEY_ESC;
            break;
        }
        if (k == ' ')
            open.Page = std::min(open.Page + 1, pages.size() - 1);
        if (k != 0)
            continue;
        const KeyCode scan = GraphicsDevice.ReadKeyRaw();
        if (scan == SCAN_F2)
            break;
        if (scan == SCAN_PGDN || scan == SCAN_DOWN || scan == SCAN_RIGHT)
            open.Page = std::min(open.Page + 1, pages.size() - 1);
        else if (scan == SCAN_PGUP || scan == SCAN_UP || scan == SCAN_LEFT)
            open.Page = open.Page > 0 ? open.Page - 1 : 0;
        else if (scan == SCAN_HOME)
            open.Page = 0;
        else if (scan == SCAN_END)
            open.Page = pages.size() - 1;
    }
    *DeviceHost.RepaintHook = repaint;
    ViewState = open.View;
    open.Topics.clear();
    WID_REDRAW();
    *key = left;
}

void RESULTS_PAGE_REPAINT(void)
{
    std::vector<ScreenPageRecord> pages;
    Layout(ResultsPages.Open.Topics, &pages);
    ShowPage(pages);
}
