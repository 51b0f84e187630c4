// The analyses beyond the elastic sums, run for one file as the request asks, and their output.
#include "calc/capacity.h"

#include <cmath>
#include <cstdio>

#include "calc/overlaps.h"
#include "calc/results.h"
#include "section/stress.h"

// Filled by CAPACITY_COMMAND and then read by CAPACITY_SECTION and both writers, so the command
// line must be handled before the first file is computed.
CapacityRequestRecord CapacityRequest;

const char *const CAPACITY_HELP =
    "--plastic adds the plastic neutral axes and moduli about x, y, the principal axes and every\n"
    "--plastic-angle DEG, with the shape factors (and with --materials the plastic moments from each\n"
    "profile's fy). --torsion meshes the section with six-node triangles (--mesh-size AREA: the largest\n"
    "element area) and adds the torsion constant J, the shear centre, the warping constant Iw and the\n"
    "shear areas; with --loads, the load-case columns Vx, Vy (through the shear centre) and T give\n"
    "each case its greatest shear stress and von Mises stress, and --cut-y the shear V S / (I b) at\n"
    "the cut. --classes classes every flange, web and plate for each load case (EN 1993-1-1 Table\n"
    "5.2) and, with --limit, takes the plastic moduli for class 1-2. --all gives the three.\n"
    "--materials FILE.csv (rows profile,name,E,nu,fy; profile a slot, a designation or * for the\n"
    "reference material, by default E 210000, nu 0, fy 235) adds the transformed section.\n";

// The default materials are set even if --materials is never given, because CAPACITY_SECTION hands
// the set and its Reference to the analyses in either case.
void CAPACITY_START(void)
{
    CapacityRequest = CapacityRequestRecord{};
    MATERIALS_DEFAULT(&CapacityRequest.Materials);
}

namespace {

// Returns false so that a caller can report and leave in one statement. Exit code 2 marks a wrong
// command line, as against 1 for a materials file that could not be read.
bool Usage(const std::string &what, int *exitCode)
{
    // Output already written goes out first, so that the error does not appear ahead of it when
    // both streams share one terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr, "kremika-calc: %s (see --help)\n", what.c_str());
    *exitCode = 2;
    return false;
}

// The text is read as a 32-bit value and then widened, so 0.1 arrives as about 0.1000000015. On
// failure *v is left as it was and the parser's reason is dropped, since each caller words its own
// message.
bool Number(const std::string &text, Real64 *v)
{
    Real32 r = 0;
    std::string what;
    if (!LOADS_PARSE_REAL(text, false, &r, &what))
        return false;
    *v = r;
    return true;
}

using Json = nlohmann::ordered_json;

// The analyses work in 64 bits; narrowing here gives their JSON numbers the same 32-bit form as
// the elastic figures.
Json Real(Real64 v)
{
    return LOADS_JSON_REAL(SaturatedReal32(v));
}

std::string Figure(Real64 v)
{
    return CALC_NUMBER(SaturatedReal32(v));
}

// A figure right-aligned in a column of the given width, with a space before it when it fills the
// column, so that a long figure never runs into the one before it.
std::string Cell(Real64 v, size_t width)
{
    // "12.5" in a column of 12 gets 8 blanks. The 13 characters of "-1.234568e-05" get a single
    // one, so that row grows wider but its figures stay apart.
    const std::string f = Figure(v);
    return std::string(f.size() < width ? width - f.size() : 1, ' ') + f;
}

// The unit shear stresses at every node of every element: under Vx = 1, Vy = 1 and T = 1.
struct UnitStresses {
    // The first index is the load: 0 for Vx, 1 for Vy, 2 for T. Within a vector, node k of element
    // e is at e * 6 + k, so node 3 of element 2 is at 15.
    std::vector<Real64> X[3], Y[3];
};

// Stress is linear in the loads, so these three unit fields are evaluated once and each load case
// is then a weighted sum of them. Values are held per element and not per mesh node, as
// neighbouring elements may give a shared node different stresses.
void Units(const WarpingRecord &w, UnitStresses *u)
{
    const size_t n = w.Mesh.Elements.size() * 6;
    for (int k = 0; k < 3; ++k) {
        u->X[k].resize(n);
        u->Y[k].resize(n);
    }
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e)
        for (int k = 0; k < 6; ++k) {
            const size_t i = e * 6 + static_cast<size_t>(k);
            WARPING_TAU(w, e, k, 1, 0, 0, &u->X[0][i], &u->Y[0][i]);
            WARPING_TAU(w, e, k, 0, 1, 0, &u->X[1][i], &u->Y[1][i]);
            WARPING_TAU(w, e, k, 0, 0, 1, &u->X[2][i], &u->Y[2][i]);
        }
}

// The shear and von Mises stresses of a case at node k of element e.
struct NodeStress {
    StressFieldRecord Field;
    // Prepares the normal-stress field of one load case. It must run before At, which reads Field.
    void Start(const SectionPropertiesRecord &p, const LoadCaseRecord &l)
    {
        SECT_FIELD(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &Field);
    }
    // Scales the three unit fields by the case's Vx, Vy and T and adds them by component, then
    // takes the length of the sum as tau. The normal stress joins it as sqrt(sigma^2 + 3 tau^2):
    // sigma = 100 with tau = 50 gives about 132.3.
    void At(const WarpingRecord &w, const UnitStresses &u, const CapacityCaseRecord &c, size_t e, int k, Real64 *x,
            Real64 *y, Real64 *tau, Real64 *vm) const
    {
        const size_t i = e * 6 + static_cast<size_t>(k);
        // Goes from the element's local node k to the mesh's own node number, which is what the
        // coordinates are stored under.
        const size_t node = static_cast<size_t>(w.Mesh.Elements[e][static_cast<size_t>(k)]);
        *x = w.Mesh.X[node];
        *y = w.Mesh.Y[node];
        // The components have to be added before the length is taken; adding the three lengths
        // would overstate tau wherever the loads partly cancel.
        const Real64 tx = c.Vx * u.X[0][i] + c.Vy * u.X[1][i] + c.T * u.X[2][i];
        const Real64 ty = c.Vx * u.Y[0][i] + c.Vy * u.Y[1][i] + c.T * u.Y[2][i];
        *tau = std::hypot(tx, ty);
        // The section's linear stress field at the node is scaled by the element's ElementE, so
        // elements of different materials can carry different stresses at the same place.
        const Real64 sigma = w.ElementE[e] * SECT_SIGMA(Field, static_cast<Real32>(*x), static_cast<Real32>(*y));
        *vm = std::sqrt(sigma * sigma + 3 * *tau * *tau);
    }
};

// Searches all element nodes for the greatest tau and the greatest von Mises stress. The two are
// tracked apart, because they may occur at different nodes.
void MeshCase(const WarpingRecord &w, const UnitStresses &u, const SectionPropertiesRecord &p, CapacityCaseRecord *c)
{
    NodeStress s;
    s.Start(p, c->Load);
    // Makes the first node count even when its stress is 0. A case without shear or torque then
    // still reports the coordinates of a real node, and the strict comparisons keep the first of
    // equal values.
    bool first = true;
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e)
        for (int k = 0; k < 6; ++k) {
            Real64 x, y, tau, vm;
            s.At(w, u, *c, e, k, &x, &y, &tau, &vm);
            if (first || tau > c->TauMax) {
                c->TauMax = tau;
                c->TauX = x;
                c->TauY = y;
            }
            if (first || vm > c->VonMises) {
                c->VonMises = vm;
                c->VonMisesX = x;
                c->VonMisesY = y;
            }
            first = false;
        }
}

// The greatest |sigma| of the designer's field over the outline points.
Real64 Elastic(const SectionPropertiesRecord &p, const LoadCaseRecord &l, const std::vector<Real32> &xs,
               const std::vector<Real32> &ys)
{
    StressFieldRecord field;
    SECT_FIELD(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &field);
    // Starts at 0, which is also the result without outline points. Absolute values are compared,
    // so compression counts like tension, and fmax passes over a NaN.
    Real64 most = 0;
    for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        most = std::fmax(most, std::fabs(static_cast<Real64>(SECT_SIGMA(field, xs[i], ys[i]))));
    return most;
}

// A profile whose outline crosses itself (an I-beam lower than its flanges and fillets) encloses no
// region a mesh could fill; it is named rather than meshed.
bool SelfCrossing(const RegionsRecord &regions, std::string *error)
{
    // The overlap search already lists the outlines it cannot use, so its list is reused here. An
    // entry counts only if its slot also has a region, and the first match names the profile in
    // the message.
    OverlapsRecord overlaps;
    OVERLAPS_SECTION(&overlaps);
    for (int k = 0; k < overlaps.Unusable; ++k)
        for (const RegionRecord &r : regions.Regions)
            if (r.Slot == overlaps.Left[k]) {
                *error = "the outline of profile " + std::to_string(r.Slot) + " crosses itself";
                return true;
            }
    return false;
}

} // namespace

// Starts from the defaults, so nothing of an earlier request survives. When it returns false,
// *exitCode is set and the request may be only partly filled; when it returns true, *exitCode is
// untouched.
bool CAPACITY_COMMAND(const CapacityCommandRecord &command, int *exitCode)
{
    CAPACITY_START();
    CapacityRequestRecord &r = CapacityRequest;
    r.Plastic = command.Plastic || command.All;
    r.Torsion = command.Torsion || command.All;
    r.Classes = command.Classes || command.All;
    for (const std::string &a : command.PlasticAngle) {
        Real64 v = 0;
        if (!Number(a, &v))
            return Usage("--plastic-angle wants degrees, not \"" + a + "\"", exitCode);
        r.Angles.push_back(v);
    }
    // Tested after --all has been folded into Plastic, so --plastic-angle is accepted with --all
    // as well as with --plastic.
    if (!r.Angles.empty() && !r.Plastic)
        return Usage("--plastic-angle belongs to --plastic", exitCode);
    if (!command.MeshSize.empty()) {
        // The negated comparison refuses 0, negative values and a NaN alike.
        if (!Number(command.MeshSize, &r.MeshSize) || !(r.MeshSize > 0))
            return Usage("--mesh-size wants an area above 0, not \"" + command.MeshSize + "\"", exitCode);
        if (!r.Torsion)
            return Usage("--mesh-size belongs to --torsion", exitCode);
    }
    if (!command.Materials.empty()) {
        std::vector<std::string> rowErrors;
        std::string error;
        // Two kinds of failure are told apart. A file that cannot be read ends the run with code
        // 1, while faulty rows are printed below and recorded in Malformed, and the run goes on.
        if (!MATERIALS_READ(command.Materials, &r.Materials, &rowErrors, &error)) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", error.c_str());
            *exitCode = 1;
            return false;
        }
        r.HasMaterials = true;
        r.Malformed = !rowErrors.empty();
        std::fflush(stdout);
        for (const std::string &e : rowErrors)
            std::fprintf(stderr, "%s\n", e.c_str());
    }
    // Worked out last, from the final flags. The angles and the mesh size need no mention, since
    // each was accepted only together with its analysis.
    r.Any = r.Plastic || r.Torsion || r.Classes || r.HasMaterials;
    return true;
}

// Works on the section still in the profile table, so it has to follow CALC_SECTION for the same
// file, before another is loaded. The steps build on each other: regions feed everything, the
// plastic moduli feed the classes, and the torsion constant feeds the composite GJ.
void CAPACITY_SECTION(const CalcResultRecord &calc, CapacityRecord *out)
{
    CapacityRecord &c = *out;
    c = CapacityRecord{};
    const CapacityRequestRecord &q = CapacityRequest;
    REGIONS_SECTION(&c.Regions);
    const std::vector<MaterialRecord> materials = COMPOSITE_REGION_MATERIALS(c.Regions, q.Materials);
    // Null without a load sheet, which leaves the file's own case as the only one.
    const LoadCasesRecord *cases = ResultsRequest.HasLoads ? &ResultsRequest.Cases : nullptr;
    // Classes need the plastic moduli even when --plastic was not given. They are computed then
    // too, but HasPlastic stays false and the writers leave them out.
    if (q.Plastic || q.Classes) {
        // Left empty without --materials; otherwise it holds one yield stress for each entry of
        // materials, in the same order.
        std::vector<Real64> fy;
        if (q.HasMaterials)
            for (const MaterialRecord &m : materials)
                fy.push_back(m.Fy);
        PLASTIC_SECTION(c.Regions, calc, fy, q.Angles, &c.Plastic);
        c.HasPlastic = q.Plastic;
        if (c.HasPlastic) {
            OverlapsRecord overlaps;
            OVERLAPS_SECTION(&overlaps);
            c.OverlapPairs = overlaps.Pairs;
        }
    }
    // The crossing test comes first, so such an outline never reaches the mesher. Either way of
    // failing leaves its reason in WarpingError, which CAPACITY_TABLE prints.
    if (q.Torsion && SelfCrossing(c.Regions, &c.WarpingError))
        c.HasWarping = false;
    else if (q.Torsion)
        c.HasWarping = WARPING_SECTION(c.Regions, materials, q.Materials.Reference, q.MeshSize, &c.Warping,
                                       &c.WarpingError);
    if (q.HasMaterials) {
        COMPOSITE_SECTION(c.Regions, q.Materials, calc.Load, cases, &c.Composite);
        c.HasComposite = true;
        // Needs J, so the warping step has to come before this one. G is E / (2 (1 + nu)) of the
        // reference material: E = 210000 with nu = 0 gives 105000, and with nu = 0.3 about 80769.
        if (c.HasWarping) {
            c.Composite.HasGJ = true;
            c.Composite.GJ = c.Warping.J * q.Materials.Reference.E / (2 * (1 + q.Materials.Reference.Nu));
        }
    }
    // The file's own case goes first, with no shear and no torque, and the sheet's cases follow.
    // CAPACITY_JSON relies on this: entry i here is entry i - 1 of the sheet.
    std::vector<LoadCaseRowRecord> rows = {LoadCaseRowRecord{"file", 0, calc.Load, 0, 0, 0}};
    if (cases != nullptr)
        rows.insert(rows.end(), cases->Cases.begin(), cases->Cases.end());
    if (q.Classes) {
        c.HasClasses = true;
        CLASSES_PLATES(c.Regions, q.Materials, &c.Classes.Plates);
        std::vector<Real32> xs, ys;
        // The outline points are the same for every case, so they are gathered once, before the
        // loop.
        RESULTS_POINTS(&xs, &ys);
        const ResultsOptionsRecord &o = ResultsRequest.Options;
        for (const LoadCaseRowRecord &row : rows) {
            c.Classes.Cases.emplace_back();
            CLASSES_CASE(c.Classes.Plates, calc.Props, row.Name, row.Load, o.HasLimit, o.Limit,
                         c.Plastic.Axes[PLASTIC_X].Wpl, c.Plastic.Axes[PLASTIC_Y].Wpl,
                         Elastic(calc.Props, row.Load, xs, ys), &c.Classes.Cases.back());
        }
    }
    if (c.HasWarping) {
        // Evaluated once for the mesh and shared by all rows; only the weights change from case to
        // case.
        UnitStresses units;
        Units(c.Warping, &units);
        std::vector<ResultsCutRecord> cuts;
        // The width and the first moment at a cut depend on the section alone, so each cut is
        // computed once. The order of Options.Cuts is kept, since CAPACITY_TABLE pairs the two
        // lists by index.
        for (const Real32 y : ResultsRequest.Options.Cuts) {
            cuts.emplace_back();
            RESULTS_CUT(calc.Props, y, &cuts.back());
        }
        for (const LoadCaseRowRecord &row : rows) {
            CapacityCaseRecord k{};
            k.Name = row.Name;
            k.Load = row.Load;
            k.Vx = row.Vx;
            k.Vy = row.Vy;
            k.T = row.T;
            MeshCase(c.Warping, units, calc.Props, &k);
            // Example: Vy = 1000, S = 50, Jx = 2000 and b = 5 give 1000 * 50 / (2000 * 5) = 5. A
            // cut without width, or a section without positive Jx, gives 0 instead of a division
            // by zero, and still takes its place in the list.
            for (const ResultsCutRecord &cut : cuts)
                k.CutTau.push_back(cut.WidthAbove > 0 && calc.Props.Jx > 0
                                       ? static_cast<Real64>(row.Vy) * cut.SAbove / (calc.Props.Jx * cut.WidthAbove)
                                       : 0);
            c.Cases.push_back(k);
        }
    }
}

// CapacityCaseRecord keeps only the greatest values, so the whole field is computed anew here. It
// holds six values per element, node n of element e at e * 6 + n. It comes back empty when there
// is no warping result or k is not a case.
void CAPACITY_VON_MISES(const CapacityRecord &c, const CalcResultRecord &calc, size_t k, std::vector<Real64> *field)
{
    field->clear();
    if (!c.HasWarping || k >= c.Cases.size())
        return;
    const WarpingRecord &w = c.Warping;
    UnitStresses units;
    Units(w, &units);
    NodeStress s;
    s.Start(calc.Props, c.Cases[k].Load);
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e)
        for (int n = 0; n < 6; ++n) {
            Real64 x, y, tau, vm;
            s.At(w, units, c.Cases[k], e, n, &x, &y, &tau, &vm);
            field->push_back(vm);
        }
}

// Index of the case with the greatest von Mises stress, or -1 without cases. The comparison is
// strict, so of equal cases the first wins, which favours the file's own.
int CAPACITY_GOVERNING(const CapacityRecord &c)
{
    int best = -1;
    for (size_t k = 0; k < c.Cases.size(); ++k)
        if (best < 0 || c.Cases[k].VonMises > c.Cases[static_cast<size_t>(best)].VonMises)
            best = static_cast<int>(k);
    return best;
}

std::string CAPACITY_TABLE(const CapacityRecord &c)
{
    std::string out;
    if (c.HasPlastic) {
        out += PLASTIC_TABLE(c.Plastic);
        if (c.OverlapPairs > 0)
            out += "  warning: the overlapping profiles' shared area counts twice here, as in the elastic sums\n";
    }
    // Asks the request and not HasWarping, so that a failed analysis still gets a line with its
    // reason.
    if (CapacityRequest.Torsion) {
        if (!c.HasWarping) {
            out += "Torsion  none: " + c.WarpingError + "\n";
        } else {
            out += WARPING_TABLE(c.Warping);
            // The columns of the heading add up to 128 characters, so the buffer holds them with
            // room to spare.
            char line[300];
            std::snprintf(line, sizeof line, "  %-14s%12s%12s%12s%14s%12s%12s%14s%12s%12s\n", "Case", "Vx", "Vy", "T",
                          "TauMax", "X", "Y", "VonMises", "X", "Y");
            out += line;
            for (const CapacityCaseRecord &k : c.Cases) {
                // Only the case name goes through the fixed buffer, where an overlong one is cut.
                // The figures are appended to the string and cannot be lost that way.
                std::snprintf(line, sizeof line, "  %-14s", k.Name.c_str());
                out += line + Cell(k.Vx, 12) + Cell(k.Vy, 12) + Cell(k.T, 12) + Cell(k.TauMax, 14) + Cell(k.TauX, 12) +
                       Cell(k.TauY, 12) + Cell(k.VonMises, 14) + Cell(k.VonMisesX, 12) + Cell(k.VonMisesY, 12) + "\n";
                for (size_t i = 0; i < k.CutTau.size(); ++i)
                    out += "    tau = Vy S / (Jx b) at the cut y = " +
                           CALC_NUMBER(ResultsRequest.Options.Cuts[i]) + ": " + Figure(k.CutTau[i]) + "\n";
            }
        }
    }
    if (c.HasComposite)
        out += COMPOSITE_TABLE(c.Composite);
    if (c.HasClasses)
        out += CLASSES_TABLE(c.Classes);
    return out;
}

// Adds keys to an object that already holds the elastic results. A case's figures go into the
// matching entry of Loads.Cases when there is one, and the file's own case goes under
// Torsion.FileCase.
void CAPACITY_JSON(const CapacityRecord &c, Json *object)
{
    if (c.HasPlastic) {
        (*object)["Plastic"] = PLASTIC_JSON(c.Plastic);
        (*object)["Plastic"]["OverlapCountedTwice"] = c.OverlapPairs > 0;
    }
    // When the analysis was asked for but failed, both keys are still written, as null. A reader
    // can thus tell a failure from an analysis that was not requested.
    if (CapacityRequest.Torsion) {
        if (c.HasWarping) {
            WARPING_JSON(c.Warping, object);
        } else {
            (*object)["Torsion"] = nullptr;
            (*object)["Shear"] = nullptr;
        }
    }
    if (c.HasComposite)
        (*object)["Composite"] = COMPOSITE_JSON(c.Composite);
    if (c.HasClasses)
        (*object)["Classes"] = CLASSES_JSON(c.Classes);
    // The file's case is the first of the lists; the sheet's cases follow it.
    Json *loads = object->contains("Loads") ? &(*object)["Loads"]["Cases"] : nullptr;
    // Entry 0 is the file's case, so entry i belongs to the sheet's case i - 1. The bound on
    // loads->size() skips cases without an entry to go to.
    for (size_t i = 0; i < c.Cases.size(); ++i) {
        const CapacityCaseRecord &k = c.Cases[i];
        Json o{{"Vx", Real(k.Vx)}, {"Vy", Real(k.Vy)}, {"T", Real(k.T)},
               {"TauMax", Json{{"Tau", Real(k.TauMax)}, {"X", Real(k.TauX)}, {"Y", Real(k.TauY)}}},
               {"VonMises", Json{{"Sigma", Real(k.VonMises)}, {"X", Real(k.VonMisesX)}, {"Y", Real(k.VonMisesY)}}}};
        if (!k.CutTau.empty()) {
            Json cuts = Json::array();
            for (const Real64 t : k.CutTau)
                cuts.push_back(Real(t));
            o["CutTau"] = cuts;
        }
        if (i == 0) {
            (*object)["Torsion"]["FileCase"] = o;
        } else if (loads != nullptr && i - 1 < loads->size()) {
            // Copied key by key, so that the entry keeps what it already holds; assigning o as a
            // whole would wipe it.
            for (auto it = o.begin(); it != o.end(); ++it)
                (*loads)[i - 1][it.key()] = it.value();
        }
    }
    // Same shift by one as above: the loop starts at 1 because the class of the file's case goes
    // to the top level instead.
    if (c.HasClasses && loads != nullptr)
        for (size_t i = 1; i < c.Classes.Cases.size() && i - 1 < loads->size(); ++i)
            (*loads)[i - 1]["Class"] = c.Classes.Cases[i].Class;
    // front() is there because CAPACITY_SECTION classes the file's case whenever HasClasses is
    // set. The key is added after the last use of loads, as a new key in an ordered_json object
    // may move its entries.
    if (c.HasClasses)
        (*object)["Class"] = c.Classes.Cases.front().Class;
}

std::string CAPACITY_JSON_LINE(const CapacityRecord &c, const std::string &json)
{
    // With exceptions switched off, text that does not parse yields a discarded value instead of a
    // throw. The line then starts from an empty object and carries the analyses alone.
    Json object = Json::parse(json, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        object = Json::object();
    CAPACITY_JSON(c, &object);
    // An indent of -1 keeps everything on one line, and bytes that are not valid UTF-8 are
    // replaced instead of making dump throw.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}
