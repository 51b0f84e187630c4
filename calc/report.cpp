// The calculation report: its blocks of text, the page laid out in strokes of the program's font with
// the section picture taken from the exports' SVG writer, and the pages as an SVG document. The files
// (and the PDF, which needs cairo) are written by report_file.cpp.
#include "calc/report.h"

#include <cmath>
#include <limits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/host_files.h"
#include "geometry/replay.h"
#include "geometry/svg_out.h"
#include "calc/export.h"
#include "calc/units.h"
#include "section/catalogue.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "toolkit/stroke_font.h"
#include "view/hooks.h"

// Collects the calculation's results into blocks of CP866 text, lays them out under the section
// picture as stroke paths in millimetres, and writes finished pages as one SVG document.
// REPORT_CALC_PAGES gathers the inputs, REPORT_PAGES lays out the first page and appends the
// caller's further pages, and REPORT_PAGE picks the largest text size that still leaves room for
// the picture. The picture and the final document both go through the shared SvgOut writer, so a
// page must be complete before REPORT_SVG_PAGES starts. Separate functions add the warnings and
// the exact properties to the calculator's table and JSON.
const Real32 ReportTextSize[REPORT_TEXT_SIZES] = {2.2f, 2.0f, 1.8f, 1.6f, 1.4f, 1.2f};

namespace {

// The frame of the page, the picture's frame and the body text's strokes, millimetres.
constexpr Real32 kFrameWidth = 0.5f;
constexpr Real32 kBoxWidth = 0.25f;
constexpr Real32 kPictureWidth = 0.18f;
constexpr Real32 kTitleSize = 5.0f;
constexpr Real32 kTitleWidth = 0.45f;
constexpr Real32 kFileSize = 2.5f;
// Strokes of a text are this part of its size wide; a heading's a little more.
constexpr Real32 kTextWeight = 0.08f;
constexpr Real32 kHeadingWeight = 0.13f;
// Space between the page's frame and what it holds, and inside the picture's frame.
constexpr Real32 kInset = 4.0f;
constexpr Real32 kPicturePad = 3.0f;
// Line pitch of the body, a heading's and the gap before a block, in character sizes.
constexpr Real32 kPitch = 1.5f;
constexpr Real32 kHeadingPitch = 1.7f;
constexpr Real32 kBlockGap = 0.8f;
constexpr int16_t kInk = REPORT_INK;
// Glyph coordinates: 70 units are one advance and the full height.
constexpr RealX kGlyphUnits = 70;

const char *Say(bool english, const char *ru, const char *en)
{
    return english ? en : ru;
}

// A line formatted from a UTF-8 format, in CP866.
Text Line(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The format is UTF-8 but the result is CP866, one byte per character, so that Pad and REPORT_WRAP
// can count columns by bytes. Text beyond the buffer is cut by vsnprintf. The format attribute on
// the declaration lets the compiler check the arguments.
Text Line(const char *format, ...)
{
    char buf[4 * TEXT_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return Cp866(buf);
}

// A CP866 text padded with blanks (or cut) to width characters, on the left or the right.
Text Pad(const Text &t, int width, bool right)
{
    // The text is cut before the fill is computed, so the unsigned subtraction below cannot wrap
    // round. Pad("X", 9, true) gives eight blanks and the X; a text of 11 characters in a column
    // of 9 loses its last two, and the columns after it stay in place.
    Text s = t.size() > static_cast<size_t>(width) ? t.substr(0, static_cast<size_t>(width)) : t;
    const Text fill(static_cast<size_t>(width) - s.size(), ' ');
    return right ? fill + s : s + fill;
}

Text Num(Real32 v)
{
    // Computed figures go through CALC_NUMBER, as in the plastic table; Dim below uses
    // ExportNumber, which also writes the SVG coordinates.
    return Cp866(CALC_NUMBER(v));
}

Text Dim(Real32 v)
{
    return Cp866(ExportNumber(v));
}

Text Where(Real32 x, Real32 y)
{
    return "(" + Num(x) + ", " + Num(y) + ")";
}

// A figure in the units asked for, followed by its unit.
Text In(Real32 v, CalcDimension d)
{
    // A dimension without a unit gives an empty string; the blank is then left out too, so no
    // stray space stands before the punctuation that callers append.
    const std::string unit = CALC_UNIT(d);
    return Num(CALC_IN_UNITS(v, d)) + (unit.empty() ? "" : " " + unit);
}

// A point in the units asked for: "(x, y) mm".
Text WhereIn(Real32 x, Real32 y)
{
    return Where(CALC_IN_UNITS(x, DIM_LENGTH), CALC_IN_UNITS(y, DIM_LENGTH)) + " " + CALC_UNIT(DIM_LENGTH);
}

const char *KindName(int16_t kind, bool english)
{
    // The rolled channels share one name whatever their slope. ProfilesBlock gives the name 13
    // characters, which "Прямоугольник" fills exactly, so a longer name loses its end there. A
    // kind without a case of its own is still listed, as unknown.
    switch (kind) {
    case KIND_RECTANGLE:
        return Say(english, "Прямоугольник", "rectangle");
    case KIND_ANGLE:
        return Say(english, "Уголок", "angle");
    case KIND_TEE:
        return Say(english, "Тавр", "tee");
    case KIND_CHANNEL:
        return Say(english, "Швеллер", "channel");
    case KIND_IBEAM:
        return Say(english, "Двутавр", "I-beam");
    case KIND_PIPE:
        return Say(english, "Труба", "pipe");
    case KIND_BOLT:
        return Say(english, "Болт", "bolt");
    case KIND_ANGLE_ROLLED:
        return Say(english, "Уголок прок.", "rolled angle");
    case KIND_CHANNEL_ROLLED:
    case KIND_CHANNEL_SLOPE10:
    case KIND_CHANNEL_SLOPE8:
    case KIND_CHANNEL_SLOPE5:
        return Say(english, "Швеллер прок.", "rolled chan.");
    case KIND_IBEAM_SLOPE12:
        return Say(english, "Двутавр прок.", "rolled I-beam");
    case KIND_HOLLOW:
        return Say(english, "Профиль замкн.", "hollow sect.");
    default:
        return Say(english, "неизвестный", "unknown");
    }
}

void ProfilesBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    // The heading row and the profile rows must use the same column widths: 3 + 1 + 13 + 9 + 9 + 7
    // + 5 + 5 * 7 = 82 characters. If a text size gives fewer characters to the line, REPORT_WRAP
    // breaks the row and the columns continue below.
    const bool en = in.English;
    const CalcResultRecord &r = *in.Calc;
    b->Heading = Cp866(Say(en, "Профили", "Profiles"));
    b->Lines.push_back(Pad(Cp866(Say(en, "  N", "  N")), 3, true) + " " +
                       Pad(Cp866(Say(en, "Тип", "Kind")), 13, false) + Pad("X", 9, true) + Pad("Y", 9, true) +
                       Pad(Cp866(Say(en, "Угол", "Angle")), 7, true) + Pad(Cp866(Say(en, "Зерк", "Mirr")), 5, true) +
                       Pad("D1", 7, true) + Pad("D2", 7, true) + Pad("D3", 7, true) + Pad("D4", 7, true) +
                       Pad("D5", 7, true));
    // The count is held to 0..MAX_PROFILES before it is used as an index, so an out-of-range
    // Profiles value cannot run the loop past the table.
    const int listed = r.Profiles < 0 ? 0 : r.Profiles > MAX_PROFILES ? MAX_PROFILES : r.Profiles;
    for (int i = 0; i < listed; i++) {
        // Profile is indexed from 0 while slots are numbered from 1, so i + 1 is printed; the
        // warnings use the same slot numbers.
        const CalcProfileRecord &p = r.Profile[i];
        Text line = Pad(Line("%d", i + 1), 3, true) + " " + Pad(Cp866(KindName(p.Kind, en)), 13, false) +
                    Pad(Dim(CALC_IN_UNITS(p.X, DIM_LENGTH)), 9, true) + Pad(Dim(CALC_IN_UNITS(p.Y, DIM_LENGTH)), 9, true) +
                    Pad(Dim(p.Angle), 7, true) +
                    Pad(Cp866(p.Mirror > 0 ? Say(en, "да", "yes") : Say(en, "нет", "no")), 5, true);
        for (int k = 0; k < 5; k++)
            line += Pad(Dim(CALC_IN_UNITS(p.D[k], DIM_LENGTH)), 7, true);
        b->Lines.push_back(line);
        // a profile of a catalogue row is named by it on a line of its own
        const std::string name = CAT_PROFILE_NAME(p.Kind, p.D);
        if (!name.empty())
            b->Lines.push_back("    " + Cp866(name));
    }
    if (listed == 0)
        b->Lines.push_back(Cp866(Say(en, "Сечение пусто", "The section is empty")));
}

void ResultsBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    const bool en = in.English;
    const CalcResultRecord &r = *in.Calc;
    // An exact record without area is treated like a missing one. The single pointer then decides
    // on the extra heading, the two extra columns and the closing note together.
    const ExactPropsRecord *exact = in.Exact != nullptr && in.Exact->HasArea ? in.Exact : nullptr;
    b->Heading = Cp866(Say(en, "Геометрические характеристики", "Section properties"));
    struct Row {
        const char *ru, *en;
        Real32 value;
        int exact; // the quantity of ExactPropsRecord, or -1
        CalcDimension dim;
    };
    // The fourth field is the index handed to EXACT_VALUE and Chorded, so it belongs to the
    // quantity and not to the row's place: rows may be moved, but the number must move with them.
    // The radii of gyration have no exact counterpart and carry -1, which leaves their extra
    // columns out.
    const Row rows[] = {
        {"Площадь сечения A", "Area A", r.Props.Area, 0, DIM_AREA},
        {"Центр тяжести Xt", "Centroid Xt", r.Props.Xt, 1, DIM_LENGTH},
        {"Центр тяжести Yt", "Centroid Yt", r.Props.Yt, 2, DIM_LENGTH},
        {"Момент инерции Jx", "Second moment Jx", r.Props.Jx, 3, DIM_INERTIA},
        {"Момент инерции Jy", "Second moment Jy", r.Props.Jy, 4, DIM_INERTIA},
        {"Центробежный момент Jxy", "Product moment Jxy", r.Props.Jxy, 5, DIM_INERTIA},
        {"Главный момент J1", "Principal moment J1", r.J1, 6, DIM_INERTIA},
        {"Главный момент J2", "Principal moment J2", r.J2, 7, DIM_INERTIA},
        {"Угол оси J1, град", "Angle of the J1 axis, deg", r.AngleJ1, 8, DIM_NONE},
        {"Радиус инерции ix", "Radius of gyration ix", r.Ix, -1, DIM_LENGTH},
        {"Радиус инерции iy", "Radius of gyration iy", r.Iy, -1, DIM_LENGTH},
        {"Радиус инерции i1", "Radius of gyration i1", r.I1, -1, DIM_LENGTH},
        {"Радиус инерции i2", "Radius of gyration i2", r.I2, -1, DIM_LENGTH},
    };
    constexpr int kName = 27, kValue = 14;
    // The first cell is blank and as wide as the name column, which puts the three headings above
    // the value columns of 14 characters.
    if (exact != nullptr)
        b->Lines.push_back(Pad("", kName, false) + Pad(Cp866(Say(en, "по хордам", "chorded")), kValue, true) +
                           Pad(Cp866(Say(en, "по дугам", "true arcs")), kValue, true) +
                           Pad(Cp866(Say(en, "разница", "difference")), kValue, true));
    for (const Row &row : rows) {
        Text line = Pad(Cp866(Say(en, row.ru, row.en)), kName, false) +
                    Pad(Num(CALC_IN_UNITS(row.value, row.dim)), kValue, true);
        if (exact != nullptr && row.exact >= 0) {
            const Real32 value = EXACT_VALUE(*exact, row.exact);
            // True arcs less chords, so a positive difference means that the chords give the
            // smaller value. The subtraction is made in RealX and rounded once at the end, since
            // the two figures can be nearly equal.
            const Real32 diff = static_cast<Real32>(static_cast<RealX>(value) - exact->Chorded[row.exact]);
            line += Pad(Num(CALC_IN_UNITS(value, row.dim)), kValue, true) +
                    Pad(Num(CALC_IN_UNITS(diff, row.dim)), kValue, true);
        }
        line += " " + Text(CALC_UNIT(row.dim));
        b->Lines.push_back(line);
    }
    if (exact != nullptr)
        b->Lines.push_back(Cp866(Say(en, "Конструктор считает скругления и трубы по хордам контура; "
                                         "по дугам - с точными круговыми сегментами.",
                                     "The designer integrates fillets and pipes by the chords of the outline; "
                                     "true arcs add the exact circular segments.")));
}

void FibresBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    // Needs in.Sheet, which REPORT_BLOCKS checks before the call. The stress column appears in the
    // heading and in the rows under the same ShowSigma flag, so the two must be changed together.
    const bool en = in.English;
    const ResultsRecord &r = *in.Sheet;
    b->Heading = Cp866(Say(en, "Крайние волокна и моменты сопротивления W = J / расстояние",
                           "Extreme fibres and section moduli W = J / distance"));
    Text head = Pad(Cp866(Say(en, "Ось", "Axis")), 5, false) + Pad(Cp866(Say(en, "Стор", "Side")), 5, false) +
                Pad("X, " + Text(CALC_UNIT(DIM_LENGTH)), 13, true) + Pad("Y, " + Text(CALC_UNIT(DIM_LENGTH)), 13, true) +
                Pad(Cp866(Say(en, "Расст., ", "Dist., ")) + CALC_UNIT(DIM_LENGTH), 13, true) +
                Pad("W, " + Text(CALC_UNIT(DIM_MODULUS)), 14, true);
    if (r.ShowSigma)
        head += Pad("s, " + Text(CALC_UNIT(DIM_STRESS)), 13, true);
    b->Lines.push_back(head);
    // The names follow the order of the first index of Fibre; side 0 is the positive side of the
    // axis and side 1 the negative one.
    const char *const axes[AXIS_COUNT] = {"x", "y", "1", "2"};
    for (int a = 0; a < AXIS_COUNT; a++) {
        for (int side = 0; side < 2; side++) {
            const ResultsFibreRecord &f = r.Fibre[a][side];
            Text line = Pad(axes[a], 5, false) + Pad(side == 0 ? "+" : "-", 5, false);
            // A side without an extreme fibre keeps its row with a dash, so the table still shows
            // both sides of the axis.
            if (!f.Found) {
                b->Lines.push_back(line + Pad("-", 13, true));
                continue;
            }
            // The fibre can exist without a section modulus; HasW then puts a dash in that column
            // and leaves the coordinates and the distance as they are.
            line += Pad(Num(CALC_IN_UNITS(f.X, DIM_LENGTH)), 13, true) + Pad(Num(CALC_IN_UNITS(f.Y, DIM_LENGTH)), 13, true) +
                    Pad(Num(CALC_IN_UNITS(f.Distance, DIM_LENGTH)), 13, true) +
                    Pad(f.HasW ? Num(CALC_IN_UNITS(f.W, DIM_MODULUS)) : Text("-"), 14, true);
            if (r.ShowSigma)
                line += Pad(Num(CALC_IN_UNITS(f.Sigma, DIM_STRESS)), 13, true);
            b->Lines.push_back(line);
        }
    }
    b->Lines.push_back(Cp866(Say(en, "Оси 1 и 2 - главные: 1 под углом оси J1, 2 поперек нее.",
                                 "Axes 1 and 2 are the principal ones: 1 at the angle of the J1 axis, 2 across it.")));
}

void KernBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    const bool en = in.English;
    const ResultsRecord &r = *in.Sheet;
    b->Heading = Cp866(Say(en, "Ядро сечения", "Kern"));
    if (!r.HasKern) {
        b->Lines.push_back(Cp866(Say(en, "нет: у сечения нет площади или жесткости на изгиб",
                                     "none: the section has no area or no bending stiffness")));
        return;
    }
    // The count line gives the full number of vertices even when the list below stops at
    // REPORT_KERN_VERTICES. With a limit of 20 and 24 vertices, the reader sees 24, twenty points
    // and the note about the rest.
    const size_t count = r.Kern.size();
    b->Lines.push_back(Line("%d", static_cast<int>(count)) +
                       Cp866(Say(en, " вершин, против часовой стрелки:", " vertices, counter-clockwise:")));
    // The vertices form one long line joined by two blanks. It is broken later by REPORT_WRAP,
    // once the text size and with it the line length are known.
    Text list;
    for (size_t k = 0; k < count && k < static_cast<size_t>(REPORT_KERN_VERTICES); k++)
        list += (k > 0 ? "  " : "") + Where(CALC_IN_UNITS(r.Kern[k].X, DIM_LENGTH), CALC_IN_UNITS(r.Kern[k].Y, DIM_LENGTH));
    if (count > static_cast<size_t>(REPORT_KERN_VERTICES))
        list += Cp866(Say(en, "  ... (все вершины - в выводе kremika-calc)", "  ... (all of them in kremika-calc's output)"));
    b->Lines.push_back(list);
}

void CutsAndPointsBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    const bool en = in.English;
    const ResultsRecord &r = *in.Sheet;
    b->Heading = Cp866(Say(en, "Разрезы и точки", "Cuts and points"));
    for (const ResultsCutRecord &c : r.Cuts) {
        // The first moments S are printed in the unit of the section modulus, because both are a
        // length to the third power.
        b->Lines.push_back(Cp866(Say(en, "Разрез y = ", "Cut at y = ")) + In(c.Y, DIM_LENGTH) +
                           Cp866(Say(en, ": выше A = ", ": above A = ")) + In(c.AreaAbove, DIM_AREA) + ", S = " +
                           In(c.SAbove, DIM_MODULUS) + Cp866(Say(en, "; ниже A = ", "; below A = ")) +
                           In(c.AreaBelow, DIM_AREA) + ", S = " + In(c.SBelow, DIM_MODULUS) +
                           Cp866(Say(en, "; ширина ", "; width ")) + In(c.WidthAbove, DIM_LENGTH) + " / " +
                           In(c.WidthBelow, DIM_LENGTH));
    }
    for (const ResultsPointRecord &p : r.At)
        b->Lines.push_back(Cp866(Say(en, "Напряжение в точке ", "Stress at ")) + WhereIn(p.X, p.Y) + " = " +
                           In(p.Sigma, DIM_STRESS));
}

void LoadCasesBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    const bool en = in.English;
    const LoadResultsRecord &r = in.Sheet->Loads;
    b->Heading = Cp866(Say(en, "Случаи нагрузки из ", "Load cases from ")) + Cp866(r.File);
    // The limit enters the heading under the same flag that adds the utilisation column, so a
    // report without a limit mentions neither.
    if (r.HasLimit)
        b->Heading += Cp866(Say(en, ", предел R = ", ", limit R = ")) + In(r.Limit, DIM_STRESS);
    // the stresses in the units asked for
    Text head = Pad(Cp866(Say(en, "Стр", "Line")), 5, true) + Pad("SigmaMin", 13, true) + Pad("SigmaMax", 13, true) +
                " " + CALC_UNIT(DIM_STRESS);
    if (r.HasLimit)
        head += Pad(Cp866(Say(en, "Использ.", "Utilis.")), 13, true) + "  ";
    b->Lines.push_back(head + "  " + Cp866(Say(en, "Случай", "Case")));
    for (const LoadCaseResultRecord &c : r.Cases) {
        Text line = Pad(Line("%d", c.Row.Line), 5, true);
        // A case without fibres has no stresses to show. It keeps its line number and name with
        // dashes between, so that no case of the file disappears from the list.
        if (!c.HasFibres) {
            b->Lines.push_back(line + Pad("-", 13, true) + Pad("-", 13, true) + "  " + Cp866(c.Row.Name));
            continue;
        }
        line += Pad(Num(CALC_IN_UNITS(c.SigmaMin.Sigma, DIM_STRESS)), 13, true) +
                Pad(Num(CALC_IN_UNITS(c.SigmaMax.Sigma, DIM_STRESS)), 13, true);
        // Two characters follow the figure in either case, " !" for a case over the limit or two
        // blanks, so the names after them start in the same column.
        if (r.HasLimit && c.HasUtilisation)
            line += Pad(Num(c.Utilisation), 13, true) + (c.Over ? " !" : "  ");
        b->Lines.push_back(line + "  " + Cp866(c.Row.Name));
    }
    // Builds one envelope line from a governing record. Its Case is an index into r.Cases and is
    // checked against both ends before use; a record not found or out of range reads "none". The
    // stress and the point come from the record, the name and the file line from the case.
    const auto governing = [&](const LoadGoverningRecord &g, const char *ru, const char *enText) {
        Text line = Cp866(Say(en, ru, enText));
        if (!g.Found || g.Case < 0 || static_cast<size_t>(g.Case) >= r.Cases.size())
            return line + Cp866(Say(en, "нет", "none"));
        const LoadCaseResultRecord &c = r.Cases[static_cast<size_t>(g.Case)];
        return line + In(g.Where.Sigma, DIM_STRESS) + Cp866(Say(en, " в точке ", " at ")) + WhereIn(g.Where.X, g.Where.Y) +
               Cp866(Say(en, ", случай ", ", case ")) + Cp866(c.Row.Name) +
               Line(Say(en, " (строка %d)", " (line %d)"), c.Row.Line);
    };
    b->Lines.push_back(governing(r.Tension, "Огибающая: растяжение ", "Envelope: tension "));
    b->Lines.push_back(governing(r.Compression, "Огибающая: сжатие ", "Envelope: compression "));
    // The same range check as for the envelope, but here a governing case that is not valid leaves
    // the line out instead of writing "none".
    if (r.HasGoverning && r.Governing >= 0 && static_cast<size_t>(r.Governing) < r.Cases.size()) {
        const LoadCaseResultRecord &c = r.Cases[static_cast<size_t>(r.Governing)];
        b->Lines.push_back(Cp866(Say(en, "Наибольшее использование ", "Greatest utilisation ")) + Num(c.Utilisation) +
                           Cp866(Say(en, ", случай ", ", case ")) + Cp866(c.Row.Name) +
                           Line(Say(en, "; выше 1: %d из %d", "; above 1: %d of %d"), r.Over,
                                static_cast<int>(r.Cases.size())));
    }
}

void LoadBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    const bool en = in.English;
    // The load block is written even without a results sheet, so it reads from in.Calc alone,
    // which must be set.
    const CalcResultRecord &r = *in.Calc;
    b->Heading = Cp866(Say(en, "Нагрузка и напряжения", "Load case and stresses"));
    b->Lines.push_back("N = " + In(r.Load.N, DIM_FORCE) + "   Mx = " + In(r.Load.Mx, DIM_MOMENT) +
                       "   My = " + In(r.Load.My, DIM_MOMENT) +
                       Cp866(Say(en, "   точка приложения силы ", "   N acts at ")) + WhereIn(r.Load.Xf, r.Load.Yf));
    if (r.HasFibres) {
        b->Lines.push_back(Pad(Cp866(Say(en, "Наименьшее напряжение", "Least stress")), 27, false) +
                           Pad(Num(CALC_IN_UNITS(r.SigmaMin.Sigma, DIM_STRESS)), 14, true) + " " +
                           CALC_UNIT(DIM_STRESS) + Cp866(Say(en, "  в точке ", "  at ")) +
                           WhereIn(r.SigmaMin.X, r.SigmaMin.Y));
        b->Lines.push_back(Pad(Cp866(Say(en, "Наибольшее напряжение", "Greatest stress")), 27, false) +
                           Pad(Num(CALC_IN_UNITS(r.SigmaMax.Sigma, DIM_STRESS)), 14, true) + " " +
                           CALC_UNIT(DIM_STRESS) + Cp866(Say(en, "  в точке ", "  at ")) +
                           WhereIn(r.SigmaMax.X, r.SigmaMax.Y));
        // The extremes count as tension or compression by their sign. Stresses from 20 to 80 give
        // tension 80 and compression none; from -30 to 80 both are given; a stress of exactly 0
        // counts as neither.
        const bool tension = r.SigmaMax.Sigma > 0, compression = r.SigmaMin.Sigma < 0;
        b->Lines.push_back(Cp866(Say(en, "Огибающая: растяжение ", "Envelope: tension ")) +
                           (tension ? In(r.SigmaMax.Sigma, DIM_STRESS) : Cp866(Say(en, "нет", "none"))) +
                           Cp866(Say(en, ", сжатие ", ", compression ")) +
                           (compression ? In(r.SigmaMin.Sigma, DIM_STRESS) : Cp866(Say(en, "нет", "none"))));
    } else {
        b->Lines.push_back(Cp866(Say(en, "Нет точек контура для напряжений", "No outline points for stresses")));
    }
    b->Lines.push_back(Pad(Cp866(Say(en, "Диаграмма: SigmaAtWMin", "Diagram: SigmaAtWMin")), 27, false) +
                       Pad(Num(r.Stress.SigmaAtWMin), 14, true));
    b->Lines.push_back(Pad(Cp866(Say(en, "Диаграмма: SigmaAtWMax", "Diagram: SigmaAtWMax")), 27, false) +
                       Pad(Num(r.Stress.SigmaAtWMax), 14, true));
    b->Lines.push_back(Pad(Cp866(Say(en, "Нейтральная линия", "Neutral line")), 27, false) +
                       Cp866(Say(en, "направление (DirX, DirY) = ", "direction (DirX, DirY) = ")) +
                       Where(r.Stress.DirX, r.Stress.DirY));
}

void WarningsBlock(const ReportInputRecord &in, ReportBlockRecord *b)
{
    b->Heading = Cp866(Say(in.English, "Предупреждения", "Warnings"));
    // The overlap check is optional, and without it the block says "none". OVERLAP_WARNINGS asks
    // whether the text is to be Russian, so the flag is passed negated.
    if (in.Overlaps != nullptr)
        for (const std::string &line : OVERLAP_WARNINGS(*in.Overlaps, !in.English)) {
            Text t = Cp866(line);
            // Works on ASCII letters alone. Russian letters have codes above ASCII in CP866, so a
            // Russian warning keeps its first letter as it came.
            if (!t.empty() && t[0] >= 'a' && t[0] <= 'z')
                t[0] = static_cast<char>(t[0] - 'a' + 'A'); // a sentence of its own here
            b->Lines.push_back(t);
        }
    if (b->Lines.empty())
        b->Lines.push_back(Cp866(Say(in.English, "нет", "none")));
}

void Wrapped(const std::vector<ReportBlockRecord> &blocks, int chars, std::vector<ReportBlockRecord> *out)
{
    // out is emptied first, so it must not be the vector passed as blocks. Headings are copied
    // unwrapped, which is why BlocksHeight counts one heading line for each block.
    out->clear();
    for (const ReportBlockRecord &b : blocks) {
        ReportBlockRecord w;
        w.Heading = b.Heading;
        for (const Text &line : b.Lines)
            REPORT_WRAP(line, chars, &w.Lines);
        out->push_back(w);
    }
}

Real32 BlocksHeight(const std::vector<ReportBlockRecord> &blocks, Real32 size)
{
    // Must add up the same steps that REPORT_PAGE makes when it draws: gap and heading, then one
    // pitch per line. A block of 4 lines at size 2 takes (0.8 + 1.7 + 4 * 1.5) * 2 = 17 mm. If one
    // side changes alone, the chosen text size no longer fits the room.
    RealX h = 0;
    for (const ReportBlockRecord &b : blocks)
        h += (kBlockGap + kHeadingPitch + kPitch * static_cast<RealX>(b.Lines.size())) * size;
    return static_cast<Real32>(h);
}

ReportPathRecord NewPath(int16_t colour, Real32 width)
{
    return ReportPathRecord{colour, width, {}};
}

void Rect(ReportPathRecord *p, Real32 x0, Real32 y0, Real32 x1, Real32 y1)
{
    // The four corners are listed once; the closed flag supplies the last side, so the first
    // corner is not repeated.
    p->Subpaths.push_back(ReportSubpathRecord{{x0, x1, x1, x0}, {y0, y0, y1, y1}, true});
}

void AddText(ReportPageRecord *page, const Text &text, Real32 x, Real32 y, Real32 size, Real32 weight)
{
    // weight is a fraction of the size, not a width: size 2 with 0.08 gives strokes of 0.16 mm. A
    // text that draws nothing, such as blanks, adds no path to the page.
    ReportPathRecord p = NewPath(kInk, size * weight);
    REPORT_TEXT(text, x, y, size, &p);
    if (!p.Subpaths.empty())
        page->Paths.push_back(p);
}

// The picture's paths from the exports' SVG writer, "M u v L u v ... Z" with y = -v, placed on the
// page by (x, y) = (cx + (u - mu) s, cy - (v - mv) s).
void TakePicture(const std::string &doc, RealX cx, RealX cy, RealX mu, RealX mv, RealX s, ReportPageRecord *page)
{
    size_t at = 0;
    for (;;) {
        const size_t open = doc.find("<path class=\"c", at);
        if (open == std::string::npos)
            return;
        // The text searched for is 14 characters long and ends in the c of the class name, so the
        // number right after it is the colour index.
        const int colour = std::atoi(doc.c_str() + open + 14);
        const size_t d = doc.find(" d=\"", open);
        if (d == std::string::npos)
            return;
        const size_t end = doc.find('"', d + 4);
        if (end == std::string::npos)
            return;
        // The next search begins at the closing quote of this path's data, which keeps the same
        // path from being found twice.
        at = end;
        ReportPathRecord path = NewPath(static_cast<int16_t>(colour), kPictureWidth);
        const char *c = doc.c_str() + d + 4, *const stop = doc.c_str() + end;
        while (c < stop) {
            const char command = *c;
            if (command == 'M' || command == 'L') {
                char *next = nullptr;
                // strtod skips the blank between the numbers and reports where it stopped, so the
                // second call starts where the first ended. Where no number follows, next stays
                // just behind the command letter, and the loop still moves on.
                const double u = std::strtod(c + 1, &next);
                const double y = std::strtod(next, &next);
                c = next;
                // An L without an M before it opens a subpath of its own, so that back() below has
                // something to return.
                if (command == 'M' || path.Subpaths.empty())
                    path.Subpaths.push_back(ReportSubpathRecord{{}, {}, false});
                ReportSubpathRecord &sp = path.Subpaths.back();
                sp.X.push_back(static_cast<Real32>(cx + (u - mu) * s));
                // The document holds y = -v, so -y brings v back, and the page's downward y needs
                // another change of sign. With cy = 100, mv = 10 and s = 0.5, a document y of -30
                // is v = 30 and lands at 100 - 20 * 0.5 = 90.
                sp.Y.push_back(static_cast<Real32>(cy - (-y - mv) * s));
            } else {
                if (command == 'Z' && !path.Subpaths.empty())
                    path.Subpaths.back().Closed = true;
                c++;
            }
        }
        if (!path.Subpaths.empty())
            page->Paths.push_back(path);
    }
}

void Picture(ReportPageRecord *page, Real32 x0, Real32 y0, Real32 x1, Real32 y1)
{
    Real32 umin = 0, vmin = 0, umax = 0, vmax = 0;
    // WID_GRAN supplies the box of the picture. Its size sets the scale and its centre is later
    // placed on the centre of the frame, so the picture is centred even when the scale leaves
    // space around it.
    WID_GRAN(&umin, &vmin, &umax, &vmax);
    const RealX w = static_cast<RealX>(umax) - umin, h = static_cast<RealX>(vmax) - vmin;
    const Real32 s = REPORT_SCALE(static_cast<Real32>(w), static_cast<Real32>(h), x1 - x0 - 2 * kPicturePad,
                                  y1 - y0 - 2 * kPicturePad);
    page->Scale = s;
    // The designer's picture in the light print, its lone points as diamonds of the page's size.
    SVG_OUT_START();
    SvgOut.Light = true;
    // Stroke and marker sizes are given in section units, so paper millimetres are divided by the
    // scale: at 1:2 the 0.18 mm stroke is asked for as 0.36 and comes out as 0.18 on the page.
    SvgOut.StrokeWidth = static_cast<Real32>(kPictureWidth / static_cast<RealX>(s));
    SvgOut.MarkerSize = static_cast<Real32>(2 * kPictureWidth / static_cast<RealX>(s));
    BUF_PICTURE(OUTPUT_MODE_SVG);
    // Ends the last path before the document is read, so that its closing quote is there for
    // TakePicture to find.
    SVG_PATH_END();
    // The text is copied because the writer is started again on the next line, ready for whoever
    // uses it next.
    const std::string doc = SvgOut.Document;
    SVG_OUT_START();
    TakePicture(doc, (static_cast<RealX>(x0) + x1) / 2, (static_cast<RealX>(y0) + y1) / 2,
                (static_cast<RealX>(umin) + umax) / 2, (static_cast<RealX>(vmin) + vmax) / 2, s, page);
}

// The glyph a CP866 character is drawn with: its own, or for the font's gaps Е and е in place of Ё
// and ё, and "?" for any other character the font has no glyph for. A blank stays a blank.
int Drawable(uint8_t c)
{
    if (c == ' ' || StrokeFont.count[c] > 0)
        return c;
    if (c == 0xF0)
        return 0x85; // Ё
    if (c == 0xF1)
        return 0xA5; // ё
    return '?';
}

} // namespace

void REPORT_WRAP(const Text &line, int chars, std::vector<Text> *out)
{
    // Breaks at the last blank that leaves at most chars characters, and indents what follows by
    // two blanks. At 8 characters "alpha beta gamma" becomes "alpha", "  beta" and "  gamma". The
    // blanks at a break are dropped, and a line that already fits is passed on unchanged.
    Text rest = line;
    if (chars < 8)
        chars = 8;
    while (static_cast<int>(rest.size()) > chars) {
        size_t cut = rest.rfind(' ', static_cast<size_t>(chars));
        // A blank among the first four characters is no use as a break: it may be the indent just
        // added, and cutting there would make no progress. A cut of at least 4 with 2 blanks put
        // back shortens the rest in each pass, so the loop ends. A long word is cut hard at the
        // width.
        if (cut == std::string::npos || cut < 4)
            cut = static_cast<size_t>(chars);
        out->push_back(rest.substr(0, cut));
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ')
            next++;
        rest = "  " + rest.substr(next);
    }
    out->push_back(rest);
}

void REPORT_BLOCKS(const ReportInputRecord &in, std::vector<ReportBlockRecord> *blocks)
{
    // Sets the order of the blocks. Those drawn from the results sheet are left out when in.Sheet
    // is null, and the cuts block also when nothing was asked for; profiles, results, load and
    // warnings are written in any case.
    blocks->clear();
    ReportBlockRecord b;
    ProfilesBlock(in, &b);
    blocks->push_back(b);
    // The builders append to Lines, so each needs an empty record. Lines left from the block
    // before would be printed again, and WarningsBlock would not write its "none".
    b = ReportBlockRecord{};
    ResultsBlock(in, &b);
    blocks->push_back(b);
    if (in.Sheet != nullptr) {
        b = ReportBlockRecord{};
        FibresBlock(in, &b);
        blocks->push_back(b);
        b = ReportBlockRecord{};
        KernBlock(in, &b);
        blocks->push_back(b);
        if (!in.Sheet->Cuts.empty() || !in.Sheet->At.empty()) {
            b = ReportBlockRecord{};
            CutsAndPointsBlock(in, &b);
            blocks->push_back(b);
        }
    }
    b = ReportBlockRecord{};
    LoadBlock(in, &b);
    blocks->push_back(b);
    if (in.Sheet != nullptr && in.Sheet->HasLoads) {
        b = ReportBlockRecord{};
        LoadCasesBlock(in, &b);
        blocks->push_back(b);
    }
    b = ReportBlockRecord{};
    WarningsBlock(in, &b);
    blocks->push_back(b);
}

Real32 REPORT_SCALE(Real32 w, Real32 h, Real32 fw, Real32 fh)
{
    // -1 stands for no limit found yet. A side of size 0, as with a section that is a bare line,
    // sets no limit, and the other side decides alone.
    RealX fit = -1;
    if (w > 0 && fw > 0)
        fit = static_cast<RealX>(fw) / w;
    if (h > 0 && fh > 0) {
        const RealX byHeight = static_cast<RealX>(fh) / h;
        fit = fit < 0 || byHeight < fit ? byHeight : fit;
    }
    // Catches the case where neither side gave a limit, as well as NaN and infinity, before the
    // logarithm below; the scale is then 1:1.
    if (!(fit > 0) || !std::isfinite(static_cast<double>(fit)))
        return 1.0f;
    // The largest of 1, 2, 2.5, 4 and 5 times a power of ten that is not above fit: 1:2, 1:2.5, 1:4,
    // 1:5, 1:10 ... and 2:1, 2.5:1, 4:1, 5:1, 10:1 ..., the scales of drawings.
    const RealX decade = std::pow(10.0L, std::floor(std::log10(fit)));
    // Tried from the largest down, so the first that fits is the answer. A section of 200 by 100
    // in a frame of 150 by 60 has a fit of 0.6, a decade of 0.1, and 5 * 0.1 = 0.5 is taken: 1:2.
    // The tiny allowance in the comparison keeps a fit that lies exactly on a step from being
    // rounded down to the next.
    const RealX steps[] = {5, 4, 2.5L, 2, 1};
    for (RealX k : steps)
        if (k * decade <= fit * (1 + 1e-12L))
            return static_cast<Real32>(k * decade);
    return static_cast<Real32>(decade / 2); // fit a hair below the decade itself
}

std::string REPORT_SCALE_TEXT(Real32 scale)
{
    char buf[64];
    if (!(scale > 0))
        return "1:1";
    // Enlargements are written as n:1 and reductions as 1:n. The reciprocal is taken in RealX and
    // then rounded to Real32, which brings the stored 0.4 back to 2.5 and so to 1:2.5.
    if (scale >= 1)
        std::snprintf(buf, sizeof buf, "%s:1", ExportNumber(scale).c_str());
    else
        std::snprintf(buf, sizeof buf, "1:%s", ExportNumber(static_cast<Real32>(1 / static_cast<RealX>(scale))).c_str());
    return buf;
}

void REPORT_TEXT(const Text &text, Real32 x, Real32 y, Real32 size, ReportPathRecord *path)
{
    // Without a loaded font there is nothing to draw, and path is left as it was.
    if (StrokeFont.pointX == nullptr || StrokeFont.pointY == nullptr)
        return;
    const size_t n = text.size() < static_cast<size_t>(TEXT_MAX) ? text.size() : static_cast<size_t>(TEXT_MAX);
    for (size_t i = 0; i < n; i++) {
        const int g = Drawable(static_cast<uint8_t>(text[i]));
        // Characters stand one size apart whatever their shape, so the line length in characters
        // is the width divided by the size. At size 2 the third character begins 4 mm from x, and
        // a point at 35 of the 70 units lies 1 mm further on.
        const RealX bx = x + static_cast<RealX>(i) * size;
        bool open = false;
        GlyphPointRecord q;
        for (int j = 0; GlyphPoint(g, j, &q); j++) {
            const int32_t gx = q.x, gy = q.y;
            const bool move = q.move;
            const Real32 px = static_cast<Real32>(bx + gx * static_cast<RealX>(size) / kGlyphUnits);
            // y is the text's base line; glyph heights grow upwards while page y grows downwards,
            // so they are subtracted.
            const Real32 py = static_cast<Real32>(y - gy * static_cast<RealX>(size) / kGlyphUnits);
            // The first point of a glyph opens a subpath even if it is not marked as a move, so
            // strokes of neighbouring characters are not joined.
            if (move || !open) {
                if (open && path->Subpaths.back().X.size() < 2)
                    path->Subpaths.pop_back(); // a move after a move draws nothing
                path->Subpaths.push_back(ReportSubpathRecord{{px}, {py}, false});
                open = true;
            } else {
                path->Subpaths.back().X.push_back(px);
                path->Subpaths.back().Y.push_back(py);
            }
        }
        // The same rule as inside the loop, for a move at the very end of the glyph: a subpath of
        // one point is taken out again.
        if (open && path->Subpaths.back().X.size() < 2)
            path->Subpaths.pop_back();
    }
}

void REPORT_PAGE(const ReportInputRecord &in, ReportPageRecord *page)
{
    // Lays the page out from the top down, in millimetres with y growing downwards: frame, title,
    // file lines, picture, scale, then the text blocks. in.Calc must be set; the sheet, the
    // overlaps and the exact properties may be null.
    page->Paths.clear();
    page->LinesLeftOut = 0;
    page->Scale = 1;
    const bool en = in.English;
    const Real32 left = REPORT_MARGIN + kInset, right = REPORT_PAGE_WIDTH - REPORT_MARGIN - kInset;
    const Real32 top = REPORT_MARGIN + kInset, bottom = REPORT_PAGE_HEIGHT - REPORT_MARGIN - kInset;

    ReportPathRecord frame = NewPath(kInk, kFrameWidth);
    Rect(&frame, REPORT_MARGIN, REPORT_MARGIN, REPORT_PAGE_WIDTH - REPORT_MARGIN, REPORT_PAGE_HEIGHT - REPORT_MARGIN);
    page->Paths.push_back(frame);

    // The title.
    Real32 y = top + kTitleSize;
    // AddText multiplies the weight by the size, so the title's stroke width is divided by it here
    // to come out as 0.45 mm.
    AddText(page, Cp866(Say(en, "Расчет сечения", "Section calculation")), left, y, kTitleSize,
            kTitleWidth / kTitleSize);
    // The file and the section's title, each on a line of its own, cut at the frame; a section of no
    // file has no file line.
    const size_t chars = static_cast<size_t>((right - left) / kFileSize);
    Text heads[2] = {in.File.empty() ? Text() : Cp866(Say(en, "Файл: ", "File: ")) + Cp866(in.File), Cp866(in.Title)};
    y += kFileSize * 0.6f;
    // An empty line is skipped without moving y, so the picture moves up by the room of a missing
    // file name or title.
    for (Text &t : heads) {
        if (t.empty())
            continue;
        if (t.size() > chars)
            t.resize(chars);
        y += kFileSize * kPitch;
        AddText(page, t, left, y, kFileSize, kTextWeight);
    }
    const Real32 pictureTop = y + kFileSize * 1.5f;

    // The largest text that leaves the picture its least height.
    std::vector<ReportBlockRecord> blocks, lines;
    REPORT_BLOCKS(in, &blocks);
    Real32 size = ReportTextSize[REPORT_TEXT_SIZES - 1];
    Real32 pictureHeight = REPORT_LEAST_PICTURE;
    // The sizes run from large to small and the first that leaves the picture its least height
    // wins. The smallest is taken whatever room it leaves; the picture then keeps its least
    // height, and lines that do not fit are counted further down.
    for (int k = 0; k < REPORT_TEXT_SIZES; k++) {
        const Real32 h = ReportTextSize[k];
        // The text is wrapped anew for each size, because a smaller one puts more characters on a
        // line and so needs fewer lines.
        Wrapped(blocks, static_cast<int>((right - left) / h), &lines);
        // Two line pitches are set aside besides the blocks: one for the scale below the picture,
        // one at the bottom for the note of lines left out.
        const Real32 room = bottom - pictureTop - h * kPitch * 2 - BlocksHeight(lines, h);
        if (room >= REPORT_LEAST_PICTURE || k == REPORT_TEXT_SIZES - 1) {
            size = h;
            pictureHeight = room < REPORT_LEAST_PICTURE ? REPORT_LEAST_PICTURE
                            : room > REPORT_MOST_PICTURE ? REPORT_MOST_PICTURE
                                                         : room;
            break;
        }
    }
    page->TextSize = size;

    // The picture in its frame, to scale, and the scale below it.
    ReportPathRecord box = NewPath(kInk, kBoxWidth);
    Rect(&box, left, pictureTop, right, pictureTop + pictureHeight);
    page->Paths.push_back(box);
    // Also stores the chosen scale in page->Scale, so it has to come before the scale text is
    // written.
    Picture(page, left, pictureTop, right, pictureTop + pictureHeight);
    y = pictureTop + pictureHeight + size * kPitch;
    // the section's lengths are millimetres, so the scale is one of paper to section
    AddText(page,
            Cp866(Say(en, "Масштаб ", "Scale ")) + Cp866(REPORT_SCALE_TEXT(page->Scale)) +
                Cp866(Say(en, " (размеры в ", " (lengths in ")) + CALC_UNIT(DIM_LENGTH) + ")",
            left, y, size, kTextWeight);

    // The blocks, as far as the page goes; what is left over is counted and said.
    int32_t written = 0;
    for (const ReportBlockRecord &b : lines) {
        const Real32 headingY = y + size * (kBlockGap + kHeadingPitch);
        // A heading that does not fit takes its whole block with it: a block of 6 lines adds 7 to
        // the count. y stays where it was, so the headings after it do not fit either.
        if (headingY > bottom - size * kPitch + 0.01f) {
            page->LinesLeftOut += static_cast<int32_t>(b.Lines.size()) + 1;
            continue;
        }
        y = headingY;
        AddText(page, b.Heading, left, y, size, kHeadingWeight);
        for (const Text &line : b.Lines) {
            const Real32 next = y + size * kPitch;
            // The last line's room is kept for the note of lines left out; a hundredth of a
            // millimetre absorbs the rounding of the sums that measured the blocks.
            if (next > bottom - size * kPitch + 0.01f || written >= REPORT_MOST_LINES) {
                page->LinesLeftOut++;
                continue;
            }
            y = next;
            written++;
            AddText(page, line, left, y, size, kTextWeight);
        }
    }
    if (page->LinesLeftOut > 0) {
        char note[96];
        std::snprintf(note, sizeof note, Say(en, "... не поместилось строк: %d", "... %d more lines left out"),
                      static_cast<int>(page->LinesLeftOut));
        // Drawn at the bottom in the line that the checks above kept free, so it does not run into
        // the last line written.
        AddText(page, Cp866(note), left, bottom, size, kTextWeight);
    }
}

namespace {

std::string HexColour(uint32_t rgb)
{
    // Seven characters and the closing zero fill the buffer exactly. The mask drops what lies
    // above 24 bits, and the zeros in front are kept: 0xFF gives #0000ff.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// One page's fills and paths into the writer's document, the page's top at offset millimetres.
void SvgPage(const ReportPageRecord &page, Real32 offset, std::string &doc)
{
    // Consecutive fills of one colour share a path.
    for (size_t i = 0; i < page.Fills.size();) {
        const uint32_t rgb = page.Fills[i].Rgb;
        doc += "<path fill=\"" + HexColour(rgb) + "\" d=\"";
        // The inner loop moves the outer loop's i over the run of equal colours, which is why the
        // outer header has no step. The order of the fills is kept, so later ones still cover
        // earlier ones.
        for (; i < page.Fills.size() && page.Fills[i].Rgb == rgb; ++i) {
            const ReportFillRecord &f = page.Fills[i];
            for (int k = 0; k < 3; ++k)
                doc += (k == 0 ? "M" : "L") + ExportNumber(f.X[k]) + " " + ExportNumber(f.Y[k] + offset);
            doc += "Z";
        }
        doc += "\"/>\n";
    }
    bool group = false;
    Real32 width = -1;
    for (const ReportPathRecord &p : page.Paths) {
        // A new group is opened when the stroke width changes, so neighbouring paths of one width
        // share a group. The open path is ended first, since the group tags are appended to the
        // document directly.
        if (!group || p.Width != width) {
            SVG_PATH_END();
            if (group)
                doc += "</g>\n";
            doc += "<g fill=\"none\" stroke-width=\"" + ExportNumber(p.Width) +
                   "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
            group = true;
            width = p.Width;
        }
        SVG_PATH(p.Colour);
        // The writer turns v downwards; page y already runs down, so it is given as -y.
        for (const ReportSubpathRecord &s : p.Subpaths) {
            if (s.X.empty())
                continue;
            SVG_MOVE(s.X[0], -(s.Y[0] + offset));
            for (size_t k = 1; k < s.X.size() && k < s.Y.size(); k++)
                SVG_LINE(s.X[k], -(s.Y[k] + offset));
            if (s.Closed)
                SVG_CLOSE();
        }
        SVG_PATH_END();
    }
    if (group)
        doc += "</g>\n";
}

} // namespace

void REPORT_SVG_PAGES(const std::vector<ReportPageRecord> &pages, std::string *svg)
{
    // The writer's own document is used as the output string: the lines appended here and the
    // paths from SVG_MOVE and SVG_LINE must land in one text in the order of the calls.
    SVG_OUT_START();
    SvgOut.Light = true;
    std::string &doc = SvgOut.Document;
    const Real32 height = REPORT_PAGE_HEIGHT * static_cast<Real32>(pages.size());
    const std::string w = ExportNumber(REPORT_PAGE_WIDTH), h = ExportNumber(height);
    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "mm\" height=\"" + h +
           "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    doc += pages.size() > 1 ? "<!-- pages of A4 one below the other, in millimetres; every text is drawn in the "
                              "program's stroke font -->\n"
                            : "<!-- one page in millimetres; every text is drawn in the program's stroke font -->\n";
    doc += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    // Page i begins i page heights down, which agrees with the total height given in the root
    // element.
    for (size_t i = 0; i < pages.size(); ++i)
        SvgPage(pages[i], REPORT_PAGE_HEIGHT * static_cast<Real32>(i), doc);
    doc += "</svg>\n";
    // The swap hands the text over without a copy and leaves the caller's former string in the
    // writer, which is then started afresh.
    svg->swap(doc);
    SVG_OUT_START();
}

void REPORT_SVG_TEXT(const ReportPageRecord &page, std::string *svg)
{
    REPORT_SVG_PAGES({page}, svg);
}

std::string REPORT_FILE_TITLE(const std::string &path)
{
    // The title is the first line of the file, read as raw bytes up to the line end. A file that
    // cannot be opened gives an empty title, and REPORT_PAGE then leaves the title line out.
    std::FILE *f = HostOpenRead(path, nullptr);
    if (f == nullptr)
        return "";
    Text line;
    for (int c = std::fgetc(f); c != EOF && c != '\n'; c = std::fgetc(f))
        line.push_back(static_cast<char>(c));
    std::fclose(f);
    return REPORT_TITLE_TEXT(line);
}

std::string REPORT_TITLE_TEXT(const Text &line)
{
    Text title = line;
    while (!title.empty() && (title.back() == '\r' || title.back() == ' '))
        title.pop_back();
    // Cut while the text is still CP866, where a byte is a character; after the conversion to
    // UTF-8 the same cut could split a letter.
    if (title.size() > static_cast<size_t>(TEXT_MAX))
        title.resize(static_cast<size_t>(TEXT_MAX));
    return Utf8(title);
}

namespace {

// The section's figures that stand at the largest finite value, by their names in the table.
std::vector<std::string> HeldFigures(const CalcResultRecord &calc)
{
    const SectionPropertiesRecord &p = calc.Props;
    const struct {
        const char *name;
        Real32 value;
    } figures[] = {{"Area", p.Area}, {"Xt", p.Xt},   {"Yt", p.Yt},   {"Jx", p.Jx},   {"Jy", p.Jy},
                   {"Jxy", p.Jxy},   {"J1", calc.J1}, {"J2", calc.J2}, {"ix", calc.Ix}, {"iy", calc.Iy},
                   {"i1", calc.I1},  {"i2", calc.I2}, {"SigmaAtWMin", calc.Stress.SigmaAtWMin},
                   {"SigmaAtWMax", calc.Stress.SigmaAtWMax}, {"SigmaMin", calc.SigmaMin.Sigma},
                   {"SigmaMax", calc.SigmaMax.Sigma}};
    std::vector<std::string> held;
    for (const auto &f : figures)
        if (std::fabs(f.value) == std::numeric_limits<float>::max())
            held.push_back(f.name);
    return held;
}

// The warnings of the profiles themselves: kinds the program does not know and unusable profiles.
std::string ProfileWarnings(const CalcResultRecord &calc)
{
    std::string out;
    // Held counts the values and HeldFigures names those still seen among the results. When no
    // name is found the words "among them" are left out. The names are joined outside the fixed
    // buffer, so a long list is not cut.
    if (calc.Held > 0) {
        std::string names;
        for (const std::string &n : HeldFigures(calc))
            names += (names.empty() ? "" : ", ") + n;
        char line[160];
        std::snprintf(line, sizeof line,
                      "  warning: %lu computed values went beyond the 32-bit range and were held at its largest "
                      "value%s",
                      static_cast<unsigned long>(calc.Held), names.empty() ? "" : ", among them ");
        out += line + names + "; the figures are not reliable\n";
    }
    const int listed = calc.Profiles < 0 ? 0 : calc.Profiles > MAX_PROFILES ? MAX_PROFILES : calc.Profiles;
    for (int i = 0; i < listed; i++) {
        const CalcProfileRecord &p = calc.Profile[i];
        const int16_t n = static_cast<int16_t>(i + 1);
        char line[200];
        if (p.UnknownKind) {
            std::snprintf(line, sizeof line,
                          "  warning: profile %d (line %ld) is of kind %d, which the program does not know: kept as "
                          "read, it adds nothing\n",
                          static_cast<int>(n), static_cast<long>(PSET_PROFILE_LINE(n)), static_cast<int>(p.Kind));
            out += line;
        }
        // Unusable is the reason as text, null for a usable profile. It is tested apart from the
        // unknown kind, so a profile with both gets two warnings.
        if (p.Unusable != nullptr) {
            std::snprintf(line, sizeof line, "  warning: profile %d (line %ld) is unusable: %s\n", static_cast<int>(n),
                          static_cast<long>(PSET_PROFILE_LINE(n)), p.Unusable);
            out += line;
        }
    }
    return out;
}

// The slots of the profiles that are unusable, with those the overlap check left out, in order; and
// those of unknown kinds.
void ProfileWarningsJson(const CalcResultRecord &calc, const OverlapsRecord &overlaps, nlohmann::ordered_json *w)
{
    // One flag per slot, with index 0 unused, merges the two sources without duplicates and in
    // slot order: slots 5 and 2 from the overlap check and slot 2 from the calculator give [2, 5].
    bool unusable[MAX_PROFILES + 1] = {};
    for (int16_t k = 0; k < overlaps.Unusable && k <= MAX_PROFILES; k++)
        if (overlaps.Left[k] >= 1 && overlaps.Left[k] <= MAX_PROFILES)
            unusable[overlaps.Left[k]] = true;
    nlohmann::ordered_json unknown = nlohmann::ordered_json::array(), left = nlohmann::ordered_json::array();
    const int listed = calc.Profiles < 0 ? 0 : calc.Profiles > MAX_PROFILES ? MAX_PROFILES : calc.Profiles;
    for (int i = 0; i < listed; i++) {
        unusable[i + 1] = unusable[i + 1] || calc.Profile[i].Unusable != nullptr;
        if (calc.Profile[i].UnknownKind)
            unknown.push_back(i + 1);
    }
    for (int n = 1; n <= MAX_PROFILES; n++)
        if (unusable[n])
            left.push_back(n);
    (*w)["Unusable"] = left;
    (*w)["UnknownKind"] = unknown;
    (*w)["Held"] = calc.Held;
    (*w)["HeldFigures"] = HeldFigures(calc);
}

} // namespace

std::string REPORT_CALC_TABLE(const CalcResultRecord &calc, bool exact)
{
    OverlapsRecord overlaps;
    // Compares the profiles now in the table, not those stored in calc, so calc must be the result
    // of that same table. The call also replaces the outline in the geometry buffer.
    OVERLAPS_SECTION(&overlaps);
    std::string out = ProfileWarnings(calc) + OVERLAPS_TABLE(overlaps);
    if (exact) {
        ExactPropsRecord arcs;
        EXACT_SECTION(calc, &arcs);
        out += EXACT_TABLE(arcs);
    }
    return out;
}

std::string REPORT_CALC_JSON(const std::string &calcJson, const CalcResultRecord &calc, bool exact)
{
    // Parsing with exceptions off marks a bad text as discarded, and that text is then returned
    // unchanged, without warnings.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(calcJson, nullptr, false);
    if (j.is_discarded())
        return calcJson;
    REPORT_CALC_JSON_ADD(calc, exact, &j);
    // -1 writes the object compactly on one line. The replace handler puts a substitute character
    // for invalid UTF-8 where dump would otherwise throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void REPORT_CALC_JSON_ADD(const CalcResultRecord &calc, bool exact, nlohmann::ordered_json *object)
{
    nlohmann::ordered_json &j = *object;
    OverlapsRecord overlaps;
    OVERLAPS_SECTION(&overlaps);
    j["Warnings"] = OVERLAPS_JSON(overlaps);
    // Must follow the assignment above: it adds to the object from OVERLAPS_JSON and replaces its
    // Unusable list with the merged one.
    ProfileWarningsJson(calc, overlaps, &j["Warnings"]);
    if (exact) {
        ExactPropsRecord arcs;
        EXACT_SECTION(calc, &arcs);
        j["Exact"] = EXACT_JSON(arcs);
    }
}

void REPORT_PAGES(const ReportInputRecord &input, std::vector<ReportPageRecord> *pages)
{
    // Drops whatever pages held, so input.More must not point to the same vector. The further
    // pages are copied behind the first as they are, without a new layout.
    pages->assign(1, ReportPageRecord{});
    REPORT_PAGE(input, &(*pages)[0]);
    if (input.More != nullptr)
        pages->insert(pages->end(), input.More->begin(), input.More->end());
}

void REPORT_CALC_PAGES(const CalcResultRecord &calc, const std::string &file, const std::string &title, bool exact,
                       bool english, const std::vector<ReportPageRecord> *more, std::vector<ReportPageRecord> *pages)
{
    OverlapsRecord overlaps;
    OVERLAPS_SECTION(&overlaps);
    ExactPropsRecord arcs;
    if (exact)
        EXACT_SECTION(calc, &arcs);
    // input keeps pointers to the local records, which therefore have to live until REPORT_PAGES
    // returns; the pages it fills hold no pointer to them.
    ReportInputRecord input;
    input.File = file;
    input.Title = title;
    input.English = english;
    input.Calc = &calc;
    input.Overlaps = &overlaps;
    input.Exact = exact ? &arcs : nullptr;
    // The options are a copy, so setting Loads does not change the shared request. The load cases
    // themselves are pointed to, and null means that none were asked for.
    ResultsOptionsRecord options = ResultsRequest.Options;
    options.Loads = ResultsRequest.HasLoads ? &ResultsRequest.Cases : nullptr;
    ResultsRecord sheet;
    RESULTS_SECTION(calc, options, &sheet);
    input.Sheet = &sheet;
    input.More = more;
    REPORT_PAGES(input, pages);
}
