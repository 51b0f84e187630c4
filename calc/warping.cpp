// The warping-function formulation on six-node triangles: one stiffness matrix for the three
// Neumann problems (torsion, shear along x, shear along y), factored once by sparse Cholesky, with
// one node of every connected part held by a spring so that the constant left free is fixed.
#include "calc/warping.h"

#include <cmath>
#include <cstdio>

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>

#include "calc/calc_report.h"
#include "calc/load_cases.h"

namespace {

using Json = nlohmann::ordered_json;

// The six-point rule of degree 4 on the triangle: area coordinates and weights summing to 1.
constexpr int GAUSS = 6;
constexpr Real64 GA = 0.445948490915965, GB = 0.091576213509771;
constexpr Real64 WA = 0.223381589678011, WB = 0.109951743655322;
constexpr Real64 GAUSS_L[GAUSS][3] = {{GA, GA, 1 - 2 * GA}, {GA, 1 - 2 * GA, GA}, {1 - 2 * GA, GA, GA},
                                      {GB, GB, 1 - 2 * GB}, {GB, 1 - 2 * GB, GB}, {1 - 2 * GB, GB, GB}};
constexpr Real64 GAUSS_W[GAUSS] = {WA, WA, WA, WB, WB, WB};

// The area coordinates of the six nodes.
constexpr Real64 NODE_L[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}};

// One straight-sided element: its corners relative to the centroid, its area and the constant
// gradients of the area coordinates.
struct Element {
    Real64 X[6], Y[6];
    Real64 Area;
    Real64 Gx[3], Gy[3];
};

void Geometry(const WarpingRecord &w, size_t e, Element *el)
{
    const std::array<int32_t, 6> &n = w.Mesh.Elements[e];
    for (int i = 0; i < 6; ++i) {
        el->X[i] = w.Mesh.X[static_cast<size_t>(n[static_cast<size_t>(i)])] - w.Xc;
        el->Y[i] = w.Mesh.Y[static_cast<size_t>(n[static_cast<size_t>(i)])] - w.Yc;
    }
    const Real64 twice = (el->X[1] - el->X[0]) * (el->Y[2] - el->Y[0]) - (el->X[2] - el->X[0]) * (el->Y[1] - el->Y[0]);
    el->Area = twice / 2;
    el->Gx[0] = (el->Y[1] - el->Y[2]) / twice;
    el->Gy[0] = (el->X[2] - el->X[1]) / twice;
    el->Gx[1] = (el->Y[2] - el->Y[0]) / twice;
    el->Gy[1] = (el->X[0] - el->X[2]) / twice;
    el->Gx[2] = (el->Y[0] - el->Y[1]) / twice;
    el->Gy[2] = (el->X[1] - el->X[0]) / twice;
}

// The shape functions and their gradients at area coordinates l.
void Shape(const Element &el, const Real64 l[3], Real64 n[6], Real64 gx[6], Real64 gy[6])
{
    for (int i = 0; i < 3; ++i) {
        n[i] = l[i] * (2 * l[i] - 1);
        gx[i] = (4 * l[i] - 1) * el.Gx[i];
        gy[i] = (4 * l[i] - 1) * el.Gy[i];
    }
    for (int i = 0; i < 3; ++i) {
        const int a = i, b = (i + 1) % 3;
        n[3 + i] = 4 * l[a] * l[b];
        gx[3 + i] = 4 * (l[a] * el.Gx[b] + l[b] * el.Gx[a]);
        gy[3 + i] = 4 * (l[a] * el.Gy[b] + l[b] * el.Gy[a]);
    }
}

// The point of area coordinates l, relative to the centroid.
void At(const Element &el, const Real64 l[3], Real64 *x, Real64 *y)
{
    *x = l[0] * el.X[0] + l[1] * el.X[1] + l[2] * el.X[2];
    *y = l[0] * el.Y[0] + l[1] * el.Y[1] + l[2] * el.Y[2];
}

// The compatibility terms of the shear functions (without Poisson's ratio) for a force along x
// and along y.
void ShearTerms(const WarpingRecord &w, Real64 x, Real64 y, Real64 dPsi[2], Real64 dPhi[2])
{
    const Real64 r = (x * x - y * y) / 2, xy = x * y;
    dPsi[0] = w.Ixx * r - w.Ixy * xy;
    dPsi[1] = w.Ixy * r + w.Ixx * xy;
    dPhi[0] = w.Iyy * xy - w.Ixy * r;
    dPhi[1] = -w.Ixy * xy - w.Iyy * r;
}

// The gradient of a nodal field at area coordinates l of element e.
void Gradient(const WarpingRecord &w, const Element &el, size_t e, const std::vector<Real64> &f, const Real64 l[3],
              Real64 *fx, Real64 *fy)
{
    Real64 n[6], gx[6], gy[6];
    Shape(el, l, n, gx, gy);
    *fx = *fy = 0;
    for (int i = 0; i < 6; ++i) {
        const Real64 v = f[static_cast<size_t>(w.Mesh.Elements[e][static_cast<size_t>(i)])];
        *fx += gx[i] * v;
        *fy += gy[i] * v;
    }
}

// The gradient of a shear function less its compatibility term at area coordinates l of element e,
// the point (x, y) from the centroid: the shear stress over G / Gref and V / Delta.
void ShearField(const WarpingRecord &w, const Element &el, size_t e, const std::vector<Real64> &f, bool alongX,
                const Real64 l[3], Real64 x, Real64 y, Real64 *tx, Real64 *ty)
{
    Real64 fx, fy, dPsi[2], dPhi[2];
    Gradient(w, el, e, f, l, &fx, &fy);
    ShearTerms(w, x, y, dPsi, dPhi);
    const Real64 *d = alongX ? dPsi : dPhi;
    const Real64 nu = w.ElementNu[e];
    *tx = fx - nu * d[0];
    *ty = fy - nu * d[1];
}

// N sums over the Gauss points of every element, in one pass: what(e, el, l, x, y, v) gives the N
// values at a point, each summed times the point's part of the area.
template <size_t N, class What>
std::array<Real64, N> IntegrateAll(const WarpingRecord &w, What what)
{
    std::array<Real64, N> sum{};
    Element el;
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e) {
        Geometry(w, e, &el);
        for (int q = 0; q < GAUSS; ++q) {
            Real64 x, y, v[N];
            At(el, GAUSS_L[q], &x, &y);
            what(e, el, GAUSS_L[q], x, y, v);
            for (size_t k = 0; k < N; ++k)
                sum[k] += GAUSS_W[q] * el.Area * v[k];
        }
    }
    return sum;
}

Real64 NodeValue(const WarpingRecord &w, const std::vector<Real64> &f, size_t e, const Element &el, const Real64 l[3])
{
    Real64 n[6], gx[6], gy[6];
    Shape(el, l, n, gx, gy);
    Real64 v = 0;
    for (int i = 0; i < 6; ++i)
        v += n[i] * f[static_cast<size_t>(w.Mesh.Elements[e][static_cast<size_t>(i)])];
    return v;
}

} // namespace

bool WARPING_SECTION(const RegionsRecord &regions, const std::vector<MaterialRecord> &materials,
                     const MaterialRecord &ref, Real64 maxArea, WarpingRecord *warping, std::string *error)
{
    WarpingRecord &w = *warping;
    w = WarpingRecord{};
    if (!MESH_SECTION(regions, maxArea, &w.Mesh, error))
        return false;
    const size_t elements = w.Mesh.Elements.size(), nodes = w.Mesh.X.size();
    const Real64 gRef = ref.E / (2 * (1 + ref.Nu));
    w.NuRef = ref.Nu;
    for (size_t e = 0; e < elements; ++e) {
        const size_t r = static_cast<size_t>(w.Mesh.Region[e]);
        const MaterialRecord &m = r < materials.size() ? materials[r] : ref;
        w.ElementE.push_back(m.E / ref.E);
        w.ElementG.push_back(m.E / (2 * (1 + m.Nu)) / gRef);
        w.ElementNu.push_back(m.Nu);
    }

    // The elastic centroid and moments of the mesh itself.
    const std::array<Real64, 4> first =
        IntegrateAll<4>(w, [&](size_t e, const Element &, const Real64 *, Real64 x, Real64 y, Real64 *v) {
            const Real64 ee = w.ElementE[e];
            v[0] = ee;
            v[1] = ee * x;
            v[2] = ee * y;
            v[3] = 1;
        });
    w.Area = first[0];
    Real64 summed = 0;
    for (const RegionRecord &r : regions.Regions)
        summed += r.Area;
    w.Overlapped = first[3] < summed * (1 - 1e-9);
    w.Xc = first[1] / w.Area;
    w.Yc = first[2] / w.Area;
    const std::array<Real64, 4> second =
        IntegrateAll<4>(w, [&](size_t e, const Element &, const Real64 *, Real64 x, Real64 y, Real64 *v) {
            const Real64 ee = w.ElementE[e];
            v[0] = ee * y * y;
            v[1] = ee * x * x;
            v[2] = ee * x * y;
            v[3] = w.ElementG[e] * (x * x + y * y);
        });
    w.Ixx = second[0];
    w.Iyy = second[1];
    w.Ixy = second[2];
    const Real64 polar = second[3];
    w.Delta = 2 * (1 + w.NuRef) * (w.Ixx * w.Iyy - w.Ixy * w.Ixy);

    // The stiffness matrix and the three load vectors.
    std::vector<Eigen::Triplet<Real64>> triplets;
    triplets.reserve(elements * 36 + static_cast<size_t>(w.Mesh.Parts));
    Eigen::MatrixXd loads = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(nodes), 3);
    std::vector<Real64> diagonal(nodes, 0);
    Element el;
    for (size_t e = 0; e < elements; ++e) {
        Geometry(w, e, &el);
        const Real64 g = w.ElementG[e], ee = w.ElementE[e], nu = w.ElementNu[e];
        Real64 ke[6][6] = {};
        Real64 fe[6][3] = {};
        for (int q = 0; q < GAUSS; ++q) {
            Real64 n[6], gx[6], gy[6], x, y, dPsi[2], dPhi[2];
            Shape(el, GAUSS_L[q], n, gx, gy);
            At(el, GAUSS_L[q], &x, &y);
            ShearTerms(w, x, y, dPsi, dPhi);
            const Real64 dw = GAUSS_W[q] * el.Area;
            const Real64 sourcePsi = ee * 2 * (1 + w.NuRef) * (w.Ixx * x - w.Ixy * y);
            const Real64 sourcePhi = ee * 2 * (1 + w.NuRef) * (w.Iyy * y - w.Ixy * x);
            for (int i = 0; i < 6; ++i) {
                for (int j = 0; j < 6; ++j)
                    ke[i][j] += dw * g * (gx[i] * gx[j] + gy[i] * gy[j]);
                fe[i][0] += dw * g * (y * gx[i] - x * gy[i]);
                fe[i][1] += dw * (sourcePsi * n[i] + g * nu * (gx[i] * dPsi[0] + gy[i] * dPsi[1]));
                fe[i][2] += dw * (sourcePhi * n[i] + g * nu * (gx[i] * dPhi[0] + gy[i] * dPhi[1]));
            }
        }
        const std::array<int32_t, 6> &nd = w.Mesh.Elements[e];
        for (int i = 0; i < 6; ++i) {
            const int32_t a = nd[static_cast<size_t>(i)];
            for (int j = 0; j < 6; ++j)
                triplets.emplace_back(a, nd[static_cast<size_t>(j)], ke[i][j]);
            diagonal[static_cast<size_t>(a)] += ke[i][i];
            for (int c = 0; c < 3; ++c)
                loads(a, c) += fe[i][c];
        }
    }
    // One spring per part on its first element's first node: the loads balance on every part (the
    // torsion's always, the shear's about the centroid of a section in one part), so the spring
    // carries nothing and only fixes the free constant.
    std::vector<bool> held(static_cast<size_t>(w.Mesh.Parts), false);
    for (size_t e = 0; e < elements; ++e) {
        const size_t part = static_cast<size_t>(w.Mesh.Part[e]);
        if (held[part])
            continue;
        held[part] = true;
        const int32_t a = w.Mesh.Elements[e][0];
        triplets.emplace_back(a, a, diagonal[static_cast<size_t>(a)]);
    }
    Eigen::SparseMatrix<Real64> k(static_cast<Eigen::Index>(nodes), static_cast<Eigen::Index>(nodes));
    k.setFromTriplets(triplets.begin(), triplets.end());
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<Real64>> solver(k);
    if (solver.info() != Eigen::Success) {
        *error = "the finite-element system could not be factored";
        return false;
    }
    const Eigen::MatrixXd solution = solver.solve(loads);
    w.Omega.resize(nodes);
    w.Psi.resize(nodes);
    w.Phi.resize(nodes);
    for (size_t i = 0; i < nodes; ++i) {
        w.Omega[i] = solution(static_cast<Eigen::Index>(i), 0);
        w.Psi[i] = solution(static_cast<Eigen::Index>(i), 1);
        w.Phi[i] = solution(static_cast<Eigen::Index>(i), 2);
    }

    // The torsion constant: the polar moment less what warping frees, omega' K omega = omega' F.
    Real64 freed = 0;
    for (size_t i = 0; i < nodes; ++i)
        freed += w.Omega[i] * loads(static_cast<Eigen::Index>(i), 0);
    w.J = polar - freed;
    w.HasCentre = w.Mesh.Parts == 1;
    if (!w.HasCentre)
        return true;

    // The warping function with mean 0 (E-weighted), then its sectorial products.
    const Real64 mean =
        IntegrateAll<1>(w, [&](size_t e, const Element &q, const Real64 *l, Real64, Real64, Real64 *v) {
            v[0] = w.ElementE[e] * NodeValue(w, w.Omega, e, q, l);
        })[0] /
        w.Area;
    for (Real64 &v : w.Omega)
        v -= mean;
    const std::array<Real64, 3> sectorial =
        IntegrateAll<3>(w, [&](size_t e, const Element &q, const Real64 *l, Real64 x, Real64 y, Real64 *v) {
            const Real64 omega = NodeValue(w, w.Omega, e, q, l), ee = w.ElementE[e];
            v[0] = ee * omega * x;
            v[1] = ee * omega * y;
            v[2] = ee * omega * omega;
        });
    const Real64 iwx = sectorial[0], iwy = sectorial[1], iww = sectorial[2];
    const Real64 det = w.Ixx * w.Iyy - w.Ixy * w.Ixy;
    // The point about which the warping function has no sectorial products: omega - b x + a y is
    // orthogonal to x and y.
    const Real64 a = (w.Ixy * iwx - w.Iyy * iwy) / det, b = (w.Ixx * iwx - w.Ixy * iwy) / det;
    w.XsT = w.Xc + a;
    w.YsT = w.Yc + b;
    w.Iw = iww - b * iwx + a * iwy;

    // The shear centre, where the resultant of the shear stresses of each shear function acts, and
    // the shear areas from their energies.
    const std::array<Real64, 4> shear =
        IntegrateAll<4>(w, [&](size_t e, const Element &q, const Real64 *l, Real64 x, Real64 y, Real64 *v) {
            Real64 px, py, fx, fy;
            ShearField(w, q, e, w.Psi, true, l, x, y, &px, &py);
            ShearField(w, q, e, w.Phi, false, l, x, y, &fx, &fy);
            const Real64 g = w.ElementG[e];
            v[0] = g * (x * fy - y * fx);
            v[1] = g * (x * py - y * px);
            v[2] = g * (px * px + py * py);
            v[3] = g * (fx * fx + fy * fy);
        });
    w.Xs = w.Xc + shear[0] / w.Delta;
    w.Ys = w.Yc - shear[1] / w.Delta;
    w.AsX = w.Delta * w.Delta / shear[2];
    w.AsY = w.Delta * w.Delta / shear[3];
    return true;
}

void WARPING_TAU(const WarpingRecord &w, size_t e, int k, Real64 vx, Real64 vy, Real64 t, Real64 *tx, Real64 *ty)
{
    Element el;
    Geometry(w, e, &el);
    const Real64 *l = NODE_L[k];
    Real64 x, y, ox, oy;
    At(el, l, &x, &y);
    Gradient(w, el, e, w.Omega, l, &ox, &oy);
    const Real64 g = w.ElementG[e];
    *tx = w.J != 0 ? t / w.J * g * (ox - y) : 0;
    *ty = w.J != 0 ? t / w.J * g * (oy + x) : 0;
    if (!w.HasCentre)
        return;
    Real64 px, py, fx, fy;
    ShearField(w, el, e, w.Psi, true, l, x, y, &px, &py);
    ShearField(w, el, e, w.Phi, false, l, x, y, &fx, &fy);
    *tx += g / w.Delta * (vx * px + vy * fx);
    *ty += g / w.Delta * (vx * py + vy * fy);
}

namespace {

std::string Number(Real64 v)
{
    return CALC_NUMBER(SaturatedReal32(v));
}

Json Real(Real64 v)
{
    return LOADS_JSON_REAL(SaturatedReal32(v));
}

} // namespace

std::string WARPING_TABLE(const WarpingRecord &w)
{
    std::string out = "Torsion  finite elements: ";
    char line[160];
    std::snprintf(line, sizeof line, "%d six-node triangles, %d nodes\n", static_cast<int>(w.Mesh.Elements.size()),
                  static_cast<int>(w.Mesh.X.size()));
    out += line;
    CALC_ROW(&out, "J", Number(w.J), "St Venant torsion constant");
    if (w.Overlapped)
        out += "  warning: profiles overlap; the mesh is their union and counts the shared area once\n";
    if (!w.HasCentre) {
        std::snprintf(line, sizeof line, "the section is in %d parts: J is their sum", static_cast<int>(w.Mesh.Parts));
        CALC_ROW(&out, "ShearCentre", "-", line);
        CALC_ROW(&out, "Iw", "-");
        CALC_ROW(&out, "AsX", "-");
        CALC_ROW(&out, "AsY", "-");
        return out;
    }
    CALC_ROW(&out, "XsC", Number(w.Xs), "shear centre");
    CALC_ROW(&out, "YsC", Number(w.Ys));
    CALC_ROW(&out, "Iw", Number(w.Iw), "warping constant about the shear centre");
    CALC_ROW(&out, "AsX", Number(w.AsX), "shear area, force along x");
    CALC_ROW(&out, "AsY", Number(w.AsY), "shear area, force along y");
    return out;
}

void WARPING_JSON(const WarpingRecord &w, Json *object)
{
    Json torsion{{"J", Real(w.J)},
                 {"Iw", w.HasCentre ? Real(w.Iw) : Json(nullptr)},
                 {"ShearCentre", w.HasCentre ? Json::array({Real(w.Xs), Real(w.Ys)}) : Json(nullptr)},
                 {"Elements", w.Mesh.Elements.size()},
                 {"Nodes", w.Mesh.X.size()},
                 {"Parts", w.Mesh.Parts},
                 {"Overlapped", w.Overlapped}};
    (*object)["Torsion"] = torsion;
    (*object)["Shear"] = Json{{"AsX", w.HasCentre ? Real(w.AsX) : Json(nullptr)},
                              {"AsY", w.HasCentre ? Real(w.AsY) : Json(nullptr)}};
}
