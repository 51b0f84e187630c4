// The transformed section: every profile's area weighted by its modulus, so the designer's stress
// field of the weighted properties, times each material's modulus over the reference one, is the
// stress of that material.
#include "calc/composite.h"

#include <cmath>
#include <cstdio>

#include "calc/exact_arcs.h"
#include "section/stress.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Number(Real64 v)
{
    return CALC_NUMBER(SaturatedReal32(v));
}

Json Real(Real64 v)
{
    return LOADS_JSON_REAL(SaturatedReal32(v));
}

// All four fields must match exactly: two materials sharing a name but differing in E stay
// separate entries, each with its own stresses.
bool Same(const MaterialRecord &a, const MaterialRecord &b)
{
    return a.Name == b.Name && a.E == b.E && a.Nu == b.Nu && a.Fy == b.Fy;
}

// Fills one case's extreme stresses per material. COMPOSITE_SECTION must already have set the
// materials, the region indices and the weighted properties.
void CaseStresses(const RegionsRecord &regions, const CompositeRecord &c, const std::string &name,
                  const LoadCaseRecord &l, CompositeCaseRecord *out)
{
    out->Name = name;
    out->Stress.assign(c.Materials.size(), CompositeStressRecord{});
    const Real64 eRef = c.Materials.front().E;
    StressFieldRecord field;
    // Dividing by the reference modulus turns the stiffnesses into an equivalent section of the
    // reference material. With E = 200 as reference, an area of 10 at 200 and one of 10 at 100
    // give EA = 3000 and an equivalent area of 15; the second material then carries half the
    // field's stress at the same point.
    SECT_FIELD(l.N, l.Mx, l.My, l.Xf, l.Yf, SaturatedReal32(c.EA / eRef), SaturatedReal32(c.Xc),
               SaturatedReal32(c.Yc), SaturatedReal32(c.EIx / eRef), SaturatedReal32(c.EIy / eRef),
               SaturatedReal32(c.EIxy / eRef), &field);
    for (size_t r = 0; r < regions.Regions.size(); ++r) {
        const size_t m = static_cast<size_t>(c.RegionMaterial[r]);
        const Real64 ratio = c.Materials[m].E / eRef;
        // Regions of the same material share one entry, so the extremes run over all of them.
        CompositeStressRecord &s = out->Stress[m];
        for (const std::vector<RegionPoint> &ring : regions.Regions[r].Rings) {
            // The field is linear in x and y, so over a polygon its extremes fall on corners and
            // only the ring points need checking.
            for (const RegionPoint &p : ring) {
                const Real64 sigma =
                    ratio * SECT_SIGMA(field, static_cast<Real32>(p.X), static_cast<Real32>(p.Y));
                // Found is still false for both tests at the first point, so that point sets both
                // the minimum and the maximum; setting it earlier would leave the maximum at its
                // initial value. Ties keep the earlier point.
                if (!s.Found || sigma < s.Min) {
                    s.Min = sigma;
                    s.MinX = p.X;
                    s.MinY = p.Y;
                }
                if (!s.Found || sigma > s.Max) {
                    s.Max = sigma;
                    s.MaxX = p.X;
                    s.MaxY = p.Y;
                }
                s.Found = true;
            }
        }
    }
}

} // namespace

// One entry per region in the regions' order, repeats included, unlike the list of distinct
// materials in CompositeRecord.
std::vector<MaterialRecord> COMPOSITE_REGION_MATERIALS(const RegionsRecord &regions, const MaterialsRecord &materials)
{
    std::vector<MaterialRecord> out;
    for (const RegionRecord &r : regions.Regions)
        out.push_back(MATERIALS_OF(materials, r.Slot));
    return out;
}

// The result is reset at the start, so GJ and HasGJ, which are not computed here, have to be
// filled in after this call.
void COMPOSITE_SECTION(const RegionsRecord &regions, const MaterialsRecord &materials, const LoadCaseRecord &load,
                       const LoadCasesRecord *cases, CompositeRecord *c)
{
    *c = CompositeRecord{};
    // The reference goes first even if no region uses it: CaseStresses divides by the front
    // entry's modulus and the table marks row 0 as the reference.
    c->Materials.push_back(materials.Reference);
    for (const RegionRecord &r : regions.Regions) {
        const MaterialRecord &m = MATERIALS_OF(materials, r.Slot);
        size_t k = 0;
        // Finds the material's entry or stops one past the end, which is then the index of the
        // entry just appended. RegionMaterial thus runs parallel to the regions.
        while (k < c->Materials.size() && !Same(c->Materials[k], m))
            ++k;
        if (k == c->Materials.size())
            c->Materials.push_back(m);
        c->RegionMaterial.push_back(static_cast<int>(k));
    }
    ExactSumsRecord sums{};
    for (size_t r = 0; r < regions.Regions.size(); ++r) {
        // Each region is summed on its own first, because its modulus applies to its whole
        // contribution.
        ExactSumsRecord own{};
        for (const std::vector<RegionPoint> &ring : regions.Regions[r].Rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                // The modulo joins the last point to the first, closing the ring.
                const RegionPoint &p = ring[i], &q = ring[(i + 1) % ring.size()];
                EXACT_ADD_EDGE(p.X, p.Y, q.X, q.Y, &own);
            }
        const RealX e = c->Materials[static_cast<size_t>(c->RegionMaterial[r])].E;
        sums.A += e * own.A;
        sums.Sx += e * own.Sx;
        sums.Sy += e * own.Sy;
        sums.Ixx += e * own.Ixx;
        sums.Iyy += e * own.Iyy;
        sums.Ixy += e * own.Ixy;
    }
    c->HasArea = sums.A > 0;
    // Leaves before the divisions by the weighted area. The materials are already listed by then,
    // but there are no cases.
    if (!c->HasArea)
        return;
    c->EA = static_cast<Real64>(sums.A);
    c->Xc = static_cast<Real64>(sums.Sx / sums.A);
    c->Yc = static_cast<Real64>(sums.Sy / sums.A);
    // Iyy holds the sum of y squared, hence EIx comes from Iyy and EIy from Ixx. The parallel-axis
    // term moves them to the elastic centroid: a strip of width 1 from y = 0 to 2 with E = 1 has
    // 8/3 - 2 * 1 * 1 = 2/3.
    c->EIx = static_cast<Real64>(sums.Iyy - sums.A * c->Yc * c->Yc);
    c->EIy = static_cast<Real64>(sums.Ixx - sums.A * c->Xc * c->Xc);
    c->EIxy = static_cast<Real64>(sums.Ixy - sums.A * c->Xc * c->Yc);
    // The file's own load always comes first; the named cases follow in their order. The pointer
    // to the new entry is used before the list grows again, as growth may move the entries.
    c->Cases.emplace_back();
    CaseStresses(regions, *c, "file", load, &c->Cases.back());
    if (cases == nullptr)
        return;
    for (const LoadCaseRowRecord &row : cases->Cases) {
        c->Cases.emplace_back();
        CaseStresses(regions, *c, row.Name, row.Load, &c->Cases.back());
    }
}

std::string COMPOSITE_TABLE(const CompositeRecord &c)
{
    std::string out = "Composite  transformed section, moduli of the materials\n";
    if (!c.HasArea)
        return out + "  none: the section has no area\n";
    char line[300];
    for (size_t m = 0; m < c.Materials.size(); ++m) {
        const MaterialRecord &mat = c.Materials[m];
        std::snprintf(line, sizeof line, "  %-14s E %s  nu %s  fy %s%s\n", mat.Name.c_str(), Number(mat.E).c_str(),
                      Number(mat.Nu).c_str(), Number(mat.Fy).c_str(), m == 0 ? "  (reference)" : "");
        out += line;
    }
    CALC_ROW(&out, "EA", Number(c.EA));
    CALC_ROW(&out, "Xc", Number(c.Xc), "elastic centroid");
    CALC_ROW(&out, "Yc", Number(c.Yc));
    CALC_ROW(&out, "EIx", Number(c.EIx), "about the elastic centroid");
    CALC_ROW(&out, "EIy", Number(c.EIy));
    CALC_ROW(&out, "EIxy", Number(c.EIxy));
    // The row appears only when a torsional stiffness was supplied; the JSON writes null instead.
    if (c.HasGJ)
        CALC_ROW(&out, "GJ", Number(c.GJ));
    std::snprintf(line, sizeof line, "  %-14s%-14s%14s%14s%14s%14s%14s%14s\n", "Case", "Material", "SigmaMin", "X", "Y",
                  "SigmaMax", "X", "Y");
    out += line;
    for (const CompositeCaseRecord &k : c.Cases) {
        for (size_t m = 0; m < k.Stress.size(); ++m) {
            const CompositeStressRecord &s = k.Stress[m];
            // A material that no region uses, such as an unused reference, is listed above but has
            // no stress to show.
            if (!s.Found)
                continue;
            std::snprintf(line, sizeof line, "  %-14s%-14s%14s%14s%14s%14s%14s%14s\n", k.Name.c_str(),
                          c.Materials[m].Name.c_str(), Number(s.Min).c_str(), Number(s.MinX).c_str(),
                          Number(s.MinY).c_str(), Number(s.Max).c_str(), Number(s.MaxX).c_str(), Number(s.MaxY).c_str());
            out += line;
        }
    }
    return out;
}

Json COMPOSITE_JSON(const CompositeRecord &c)
{
    Json j;
    // Without area only these three keys are written, as null; the centroid, materials and cases
    // are absent, so a reader must check for that first.
    if (!c.HasArea) {
        j["EA"] = j["EIx"] = j["EIy"] = nullptr;
        return j;
    }
    j["EA"] = Real(c.EA);
    j["EIx"] = Real(c.EIx);
    j["EIy"] = Real(c.EIy);
    j["EIxy"] = Real(c.EIxy);
    j["Centroid"] = Json::array({Real(c.Xc), Real(c.Yc)});
    j["GJ"] = c.HasGJ ? Real(c.GJ) : Json(nullptr);
    Json materials = Json::array();
    for (const MaterialRecord &m : c.Materials)
        materials.push_back(Json{{"Name", m.Name}, {"E", Real(m.E)}, {"Nu", Real(m.Nu)}, {"Fy", Real(m.Fy)}});
    j["Materials"] = materials;
    Json cases = Json::array();
    for (const CompositeCaseRecord &k : c.Cases) {
        Json stresses = Json::array();
        for (size_t m = 0; m < k.Stress.size(); ++m) {
            const CompositeStressRecord &s = k.Stress[m];
            // Skipped entries shift the positions, so each stress carries its material's name
            // rather than relying on the order of "Materials".
            if (!s.Found)
                continue;
            stresses.push_back(Json{{"Material", c.Materials[m].Name},
                                    {"SigmaMin", Real(s.Min)},
                                    {"AtMin", Json::array({Real(s.MinX), Real(s.MinY)})},
                                    {"SigmaMax", Real(s.Max)},
                                    {"AtMax", Json::array({Real(s.MaxX), Real(s.MaxY)})}});
        }
        cases.push_back(Json{{"Case", k.Name}, {"Stresses", stresses}});
    }
    j["Cases"] = cases;
    return j;
}
