// The report's page of the finite-element analysis: the mesh drawn over the von Mises stress of the
// governing case, each element cut into four triangles coloured by their nodes' mean, and a scale
// bar of the colours with its values.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/capacity.h"
#include "base/text866.h"

namespace {

// Lengths here are in page units, while the two weights are fractions of the letter size: a title
// of size 3.5 at weight 0.09 is drawn with a pen 0.315 wide. PITCH multiplies the size in the same
// way, so body lines of 2.2 stand 3.3 apart.
constexpr Real32 MARGIN = REPORT_MARGIN, INSET = 4.0f;
constexpr Real32 TITLE_SIZE = 3.5f, TEXT_SIZE = 2.2f, PITCH = 1.5f;
constexpr Real32 TEXT_WEIGHT = 0.08f, TITLE_WEIGHT = 0.09f;
constexpr Real32 MESH_WIDTH = 0.05f, FRAME_WIDTH = 0.5f, BOX_WIDTH = 0.25f;
// The colour steps of the map and of its bar.
constexpr int STEPS = 24;
// The four sub-triangles of a six-node element, by node.
constexpr int SUB[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};

// The chosen string also serves as a format for snprintf, so both languages must carry the same
// conversions in the same order.
const char *Say(bool english, const char *ru, const char *en)
{
    return english ? en : ru;
}

// The colour of step k of STEPS, from blue through cyan, green and yellow to red.
uint32_t StepColour(int k)
{
    // t runs from 0 at the first step to 1 at the last, and the four intervals between the five
    // anchors share it equally.
    const Real64 t = STEPS > 1 ? static_cast<Real64>(k) / (STEPS - 1) : 0;
    const Real64 anchors[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Real64 at = t * 4;
    // The last step gives at = 4, which would read past the last anchor; held to interval 3 it
    // gets f = 1 and comes out pure red.
    const int i = std::min(3, static_cast<int>(at));
    const Real64 f = at - i;
    uint32_t rgb = 0;
    // Packed as 0xRRGGBB, red first. Step 12: t = 12/23, at = 2.087, so green to yellow with f =
    // 0.087; red becomes 22 and the colour 0x16FF00.
    for (int c = 0; c < 3; ++c) {
        const Real64 v = anchors[i][c] + (anchors[i + 1][c] - anchors[i][c]) * f;
        rgb = (rgb << 8) | static_cast<uint32_t>(std::lround(v * 255));
    }
    return rgb;
}

// Sorts a value into one of STEPS equal bands between low and high. With low 0 and high 120, a
// value of 60 falls in band 12; the value 120 itself computes to 24 and is clamped to 23.
int Step(Real64 v, Real64 low, Real64 high)
{
    // A field of one value everywhere has no range to divide by, so it takes the lowest colour.
    // Written as a negation, the test catches NaN limits too.
    if (!(high > low))
        return 0;
    return std::clamp(static_cast<int>((v - low) / (high - low) * STEPS), 0, STEPS - 1);
}

// Turns the text into pen strokes in one path of its own, its width being size times weight. Text
// that yields no strokes adds no path, so page->Paths holds no empty entries from here.
void Write(ReportPageRecord *page, const std::string &utf8, Real32 x, Real32 y, Real32 size, Real32 weight)
{
    ReportPathRecord p{REPORT_INK, size * weight, {}};
    REPORT_TEXT(Cp866(utf8), x, y, size, &p);
    if (!p.Subpaths.empty())
        page->Paths.push_back(p);
}

// Appends a closed rectangle to a path whose ink and width the caller has already set; the caller
// still has to push that path onto the page.
void Box(ReportPathRecord *p, Real32 x0, Real32 y0, Real32 x1, Real32 y1)
{
    p->Subpaths.push_back(ReportSubpathRecord{{x0, x1, x1, x0}, {y0, y0, y1, y1}, true});
}

// Brings the double into Real32 range before formatting, so the page shows figures in the
// calculator's own number format.
std::string Number(Real64 v)
{
    return CALC_NUMBER(SaturatedReal32(v));
}

} // namespace

bool CAPACITY_REPORT_PAGE(const CapacityRecord &c, const CalcResultRecord &calc, bool en, ReportPageRecord *page)
{
    *page = ReportPageRecord{};
    // The page was reset just above and gets its text size before the check below, so a false
    // return leaves a record that is not a page; the caller has to discard it, as
    // CAPACITY_REPORT_MORE does.
    page->TextSize = TEXT_SIZE;
    const int governing = CAPACITY_GOVERNING(c);
    if (!c.HasWarping || governing < 0)
        return false;
    const WarpingRecord &w = c.Warping;
    const CapacityCaseRecord &k = c.Cases[static_cast<size_t>(governing)];
    std::vector<Real64> field;
    // The field holds six values per element in element order, so node j of element e is at e * 6
    // + j. It is not indexed by mesh node: a node shared by two elements has an entry in each.
    CAPACITY_VON_MISES(c, calc, static_cast<size_t>(governing), &field);
    const Real32 left = MARGIN + INSET, right = REPORT_PAGE_WIDTH - MARGIN - INSET;
    const Real32 top = MARGIN + INSET, bottom = REPORT_PAGE_HEIGHT - MARGIN - INSET;
    ReportPathRecord frame{REPORT_INK, FRAME_WIDTH, {}};
    Box(&frame, MARGIN, MARGIN, REPORT_PAGE_WIDTH - MARGIN, REPORT_PAGE_HEIGHT - MARGIN);
    page->Paths.push_back(frame);

    Real32 y = top + TITLE_SIZE;
    Write(page, Say(en, "Напряжения по Мизесу и сетка конечных элементов", "Von Mises stress and the finite-element mesh"),
          left, y, TITLE_SIZE, TITLE_WEIGHT);
    char line[200];
    std::vector<std::string> lines;
    lines.push_back(std::string(Say(en, "Расчётный случай: ", "Governing case: ")) + k.Name);
    std::snprintf(line, sizeof line, Say(en, "Наибольшее напряжение %s в точке (%s, %s)", "Greatest stress %s at (%s, %s)"),
                  Number(k.VonMises).c_str(), Number(k.VonMisesX).c_str(), Number(k.VonMisesY).c_str());
    lines.push_back(line);
    std::snprintf(line, sizeof line, Say(en, "Сетка: %d шестиузловых треугольников, %d узлов",
                                         "Mesh: %d six-node triangles, %d nodes"),
                  static_cast<int>(w.Mesh.Elements.size()), static_cast<int>(w.Mesh.X.size()));
    lines.push_back(line);
    std::snprintf(line, sizeof line, "J = %s", Number(w.J).c_str());
    // Copied out of the buffer because the next snprintf writes into the same line.
    std::string figures = line;
    // Iw and the shear centre are printed just when the warping solution has them; J stands alone
    // otherwise.
    if (w.HasCentre) {
        std::snprintf(line, sizeof line, Say(en, ", Iw = %s, центр сдвига (%s, %s)", ", Iw = %s, shear centre (%s, %s)"),
                      Number(w.Iw).c_str(), Number(w.Xs).c_str(), Number(w.Ys).c_str());
        figures += line;
    }
    lines.push_back(figures);
    y += TITLE_SIZE * 0.6f;
    for (const std::string &l : lines) {
        y += TEXT_SIZE * PITCH;
        Write(page, l, left, y, TEXT_SIZE, TEXT_WEIGHT);
    }

    // The picture to scale in its frame, the bar below it.
    const Real32 barHeight = 6, barGap = TEXT_SIZE * 4;
    // The picture gets what remains between the heading lines and the bar. Below it are kept the
    // gap of 8.8 for the bar's caption, the bar's height of 6 and 4.4 for its labels, 19.2 in all,
    // so another heading line shrinks the picture and leaves the bar in place.
    const Real32 boxTop = y + TEXT_SIZE * 2, boxBottom = bottom - barHeight - barGap - TEXT_SIZE * 2;
    ReportPathRecord box{REPORT_INK, BOX_WIDTH, {}};
    Box(&box, left, boxTop, right, boxBottom);
    page->Paths.push_back(box);
    // The limits start from the first node, so the mesh must have at least one.
    Real64 xmin = w.Mesh.X[0], xmax = xmin, ymin = w.Mesh.Y[0], ymax = ymin;
    for (size_t i = 0; i < w.Mesh.X.size(); ++i) {
        xmin = std::min(xmin, w.Mesh.X[i]);
        xmax = std::max(xmax, w.Mesh.X[i]);
        ymin = std::min(ymin, w.Mesh.Y[i]);
        ymax = std::max(ymax, w.Mesh.Y[i]);
    }
    const Real32 pad = 3;
    // The room passed is the frame less a pad of 3 on each side, which keeps the outline off the
    // frame.
    const Real32 scale = REPORT_SCALE(SaturatedReal32(xmax - xmin), SaturatedReal32(ymax - ymin),
                                      right - left - 2 * pad, boxBottom - boxTop - 2 * pad);
    page->Scale = scale;
    const Real64 cx = (left + right) / 2.0, cy = (boxTop + boxBottom) / 2.0;
    const Real64 mx = (xmin + xmax) / 2, my = (ymin + ymax) / 2;
    // The middle of the mesh's extent goes to the middle of the frame. py subtracts where px adds,
    // since page y grows downwards and section y upwards.
    auto px = [&](Real64 x) { return static_cast<Real32>(cx + (x - mx) * scale); };
    auto py = [&](Real64 v) { return static_cast<Real32>(cy - (v - my) * scale); };
    // The colour range is that of the nodal values, while each triangle is coloured by a mean of
    // three. The means lie within the range, but a sharp peak may leave the top colour unused on
    // the map though its value is labelled on the bar.
    Real64 low = field.empty() ? 0 : field[0], high = low;
    for (const Real64 v : field) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    ReportPathRecord mesh{REPORT_INK, MESH_WIDTH, {}};
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e) {
        const std::array<int32_t, 6> &n = w.Mesh.Elements[e];
        // Nodes 0 to 2 are the corners, and 3, 4 and 5 lie on the sides 0-1, 1-2 and 2-0. Three
        // sub-triangles take a corner each and the fourth the middle, so together they cover the
        // element.
        for (const auto &sub : SUB) {
            ReportFillRecord f{};
            Real64 mean = 0;
            for (int j = 0; j < 3; ++j) {
                const size_t node = static_cast<size_t>(n[static_cast<size_t>(sub[j])]);
                f.X[j] = px(w.Mesh.X[node]);
                f.Y[j] = py(w.Mesh.Y[node]);
                mean += field[e * 6 + static_cast<size_t>(sub[j])] / 3;
            }
            f.Rgb = StepColour(Step(mean, low, high));
            page->Fills.push_back(f);
        }
        // The drawn mesh line joins the three corners, leaving out the mid-side nodes, so the four
        // colour triangles inside an element are not outlined.
        ReportSubpathRecord s{{}, {}, true};
        for (int j = 0; j < 3; ++j) {
            const size_t node = static_cast<size_t>(n[static_cast<size_t>(j)]);
            s.X.push_back(px(w.Mesh.X[node]));
            s.Y.push_back(py(w.Mesh.Y[node]));
        }
        mesh.Subpaths.push_back(s);
    }
    // Fills of one colour together, so that a document writes each colour once.
    std::stable_sort(page->Fills.begin(), page->Fills.end(),
                     [](const ReportFillRecord &a, const ReportFillRecord &b) { return a.Rgb < b.Rgb; });
    page->Paths.push_back(mesh);

    // The bar takes four fifths of the width; the rest is left for the scale text at its right.
    const Real32 barTop = boxBottom + barGap, barWidth = (right - left) * 0.8f;
    for (int s = 0; s < STEPS; ++s) {
        // The end of one step and the start of the next come from the same expression, so
        // neighbouring colours meet without a gap. Each step is a rectangle made of two triangles,
        // since the page's fills are triangles.
        const Real32 x0 = left + barWidth * s / STEPS, x1 = left + barWidth * (s + 1) / STEPS;
        const uint32_t rgb = StepColour(s);
        page->Fills.push_back({rgb, {x0, x1, x1}, {barTop, barTop, barTop + barHeight}});
        page->Fills.push_back({rgb, {x0, x1, x0}, {barTop, barTop + barHeight, barTop + barHeight}});
    }
    ReportPathRecord bar{REPORT_INK, BOX_WIDTH, {}};
    Box(&bar, left, barTop, left + barWidth, barTop + barHeight);
    page->Paths.push_back(bar);
    Write(page, Say(en, "Напряжение по Мизесу", "Von Mises stress"), left, barTop - TEXT_SIZE * 0.6f, TEXT_SIZE,
          TEXT_WEIGHT);
    const Real32 labels = barTop + barHeight + TEXT_SIZE * PITCH;
    Write(page, Number(low), left, labels, TEXT_SIZE, TEXT_WEIGHT);
    const std::string mid = Number((low + high) / 2), most = Number(high);
    // The label is placed on the assumption that a character advances by one text size: a label of
    // 5 characters at size 2.2 is taken as 11 wide and starts 5.5 left of the middle. The greatest
    // value below is set flush right by the same rule.
    Write(page, mid, left + barWidth / 2 - TEXT_SIZE * static_cast<Real32>(mid.size()) / 2, labels, TEXT_SIZE,
          TEXT_WEIGHT);
    Write(page, most, left + barWidth - TEXT_SIZE * static_cast<Real32>(most.size()), labels, TEXT_SIZE, TEXT_WEIGHT);
    Write(page, std::string(Say(en, "Масштаб ", "Scale ")) + REPORT_SCALE_TEXT(scale), left + barWidth + 4, labels,
          TEXT_SIZE, TEXT_WEIGHT);
    return true;
}

void CAPACITY_REPORT_TEXT_PAGES(const CapacityRecord &c, bool en, std::vector<ReportPageRecord> *pages)
{
    const std::string text = CAPACITY_TABLE(c);
    if (text.empty())
        return;
    constexpr Real32 size = 1.2f;
    const Real32 left = MARGIN + INSET, top = MARGIN + INSET, bottom = REPORT_PAGE_HEIGHT - MARGIN - INSET;
    // A character is counted as one text size wide, and the fraction is dropped so that a full
    // line stays inside the frame.
    const size_t chars = static_cast<size_t>((REPORT_PAGE_WIDTH - 2 * (MARGIN + INSET)) / size);
    ReportPageRecord *page = nullptr;
    Real32 y = 0;
    for (const std::string &line : TextLines(text)) {
        // A page is opened when a line needs one, so there is never a heading without a line under
        // it. The test asks whether the coming line, 1.8 further down, would still fit.
        if (page == nullptr || y + size * PITCH > bottom) {
            pages->push_back(ReportPageRecord{});
            // Taken again after each push_back, which may move the pages already in the vector.
            page = &pages->back();
            page->TextSize = size;
            page->Scale = 1;
            ReportPathRecord frame{REPORT_INK, FRAME_WIDTH, {}};
            Box(&frame, MARGIN, MARGIN, REPORT_PAGE_WIDTH - MARGIN, REPORT_PAGE_HEIGHT - MARGIN);
            page->Paths.push_back(frame);
            constexpr Real32 title = 3.0f;
            y = top + title;
            Write(page, Say(en, "Пластические моменты, кручение, материалы, классы сечений",
                            "Plastic moduli, torsion, materials and plate classes"),
                  left, y, title, TITLE_WEIGHT);
            y += title * 0.6f;
        }
        // Cut at the frame; the table's lines are of one byte per character but for the class-4 note.
        Text cp = Cp866(line);
        // Cutting after the conversion to code page 866 counts one byte per character; in UTF-8 a
        // cut could fall inside a Cyrillic letter.
        if (cp.size() > chars)
            cp.resize(chars);
        y += size * PITCH;
        ReportPathRecord p{REPORT_INK, size * TEXT_WEIGHT, {}};
        REPORT_TEXT(cp, left, y, size, &p);
        // A blank line has moved y already, so it keeps its space on the page without adding a
        // path.
        if (!p.Subpaths.empty())
            page->Paths.push_back(p);
    }
}

void CAPACITY_REPORT_MORE(const CapacityRecord &capacity, const CalcResultRecord &calc, bool english,
                          std::vector<ReportPageRecord> *more)
{
    // Whatever the vector held is dropped. The finite-element page is built in place in its first
    // slot and the slot removed if there is none, so the text pages that follow start at the right
    // position.
    more->assign(1, ReportPageRecord{});
    if (!CAPACITY_REPORT_PAGE(capacity, calc, english, &(*more)[0]))
        more->clear();
    if (CapacityRequest.Any)
        CAPACITY_REPORT_TEXT_PAGES(capacity, english, more);
}
