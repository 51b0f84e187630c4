// The stress field under unsymmetric bending with axial force, and the neutral-line extents and
// diagram size that the section picture draws.
#include "section/stress.h"

#include <cmath>
#include <cstring>

#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"

StressStateRecord StressState;

namespace {

// Below this the x part of the gradient counts as none and the neutral line is taken horizontal.
constexpr RealX GRADIENT_X_NEGLIGIBLE = 1e-6L;

// Widens the extents of st along and across the neutral line by points 1..count and takes the
// stresses at the extreme fibres found.
void Extents(const StressFieldRecord &field, Real32 xt, Real32 yt, const OutlinePoints &points,
             StressStateRecord *state)
{
    StressStateRecord st = *state; // a local copy, so the loop keeps the extents in registers
    const RealX dirX = st.DirX, dirY = st.DirY;
    const int count = points.PointCount();
    Real32 x = 0, y = 0;
    for (int j = 1; j <= count; ++j) {
        points.Get(j, &x, &y);
        const RealX dx = static_cast<RealX>(x) - xt, dy = static_cast<RealX>(y) - yt;
        const Real32 u = SaturatedReal32(dx * dirX + dy * dirY);
        const Real32 w = SaturatedReal32(-dx * dirY + dy * dirX);
        // Strict comparisons: among points with equal w the first one found keeps its stress.
        if (u < st.UMin)
            st.UMin = u;
        else if (u > st.UMax)
            st.UMax = u;
        if (w < st.WMin) {
            st.WMin = w;
            st.SigmaAtWMin = SECT_SIGMA(field, x, y);
        } else if (w > st.WMax) {
            st.WMax = w;
            st.SigmaAtWMax = SECT_SIGMA(field, x, y);
        }
    }
    *state = st;
}

// What the extents of a stress computation are found from, compared bit for bit.
struct ExtentsInput {
    StressFieldRecord field;
    Real32 xt, yt, dirX, dirY;
    int32_t count;
    OutlineKey keys[MAX_PROFILES + 1]; // those of slots 1..count, the rest zero
};

// The stress state found by the last computation's loop over the outlines, with what it was found
// from: the same field over the same outlines finds the same extents and extreme-fibre stresses, so
// they are taken again.
struct KeptExtentsRecord {
    bool kept;
    ExtentsInput input;
    StressStateRecord state; // as the loop left it; the diagram is sized afterwards
};
KeptExtentsRecord KeptExtents;

} // namespace

void SECT_START(void)
{
    SectionProperties = SectionPropertiesRecord{};
    StressState = StressStateRecord{};
    std::memset(&KeptExtents, 0, sizeof KeptExtents);
    SECT_PROPS_START();
}

void SECT_FIELD(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf, Real32 area, Real32 xt, Real32 yt,
                Real32 jx, Real32 jy, Real32 jxy, StressFieldRecord *field)
{
    field->Xt = xt;
    field->Yt = yt;
    // Moments about the centroidal axes, with those of the eccentric force.
    const RealX mxc = mx + static_cast<RealX>(n) * (static_cast<RealX>(yf) - yt);
    const RealX myc = my + static_cast<RealX>(n) * (static_cast<RealX>(xf) - xt);
    RealX gx = 0, gy = 0;
    if (jx > 0 && jy > 0) {
        const RealX d = 1 - static_cast<RealX>(jxy) * jxy / jx / jy;
        // Jxy^2 <= Jx Jy for every real figure; d at or below 0 means no bending stiffness at all.
        if (d > 0) {
            gx = (myc - mxc * jxy / jx) / jy / d;
            gy = (mxc - myc * jxy / jy) / jx / d;
        }
    }
    field->Gx = SaturatedReal32(gx);
    field->Gy = SaturatedReal32(gy);
    field->Sigma0 = area != 0 ? SaturatedReal32(static_cast<RealX>(n) / area) : 0.0f;
}

void SECT_STRESS(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf, Real32 area, Real32 xt, Real32 yt,
                 Real32 jx, Real32 jy, Real32 jxy)
{
    StressFieldRecord field;
    SECT_FIELD(n, mx, my, xf, yf, area, xt, yt, jx, jy, jxy, &field);
    StressStateRecord &st = StressState;

    // The unit gradient; a vanishing x part falls back to straight up.
    RealX ux = 0, uy = 0;
    const RealX length = std::sqrt(static_cast<RealX>(field.Gx) * field.Gx + static_cast<RealX>(field.Gy) * field.Gy);
    if (length != 0) {
        ux = field.Gx / length;
        uy = field.Gy / length;
    }
    if (std::fabs(static_cast<RealX>(field.Gx)) <= GRADIENT_X_NEGLIGIBLE) {
        ux = 0;
        uy = 1;
    }
    // The neutral line runs a quarter turn clockwise from the gradient.
    st.DirX = static_cast<Real32>(uy);
    st.DirY = static_cast<Real32>(-ux);

    st.SigmaAtWMin = field.Sigma0;
    st.SigmaAtWMax = field.Sigma0;
    st.UMin = st.UMax = st.WMin = st.WMax = 0.0f;
    const int count = PROF_SLOTS_IN_USE();
    ExtentsInput input;
    std::memset(&input, 0, sizeof input);
    input.field = field;
    input.xt = xt;
    input.yt = yt;
    input.dirX = st.DirX;
    input.dirY = st.DirY;
    input.count = count;
    for (int i = 1; i <= count; ++i)
        input.keys[i] = PROF_OUTLINE_KEY(static_cast<int16_t>(i), ProfileTable.X[i], ProfileTable.Y[i]);
    KeptExtentsRecord &kept = KeptExtents;
    if (kept.kept && std::memcmp(&kept.input, &input, sizeof input) == 0) {
        st = kept.state; // its directions are those just set, which the input holds
    } else {
        bool allKept = true;
        for (int i = 1; i <= count; ++i) {
            const int16_t slot = static_cast<int16_t>(i);
            OutlineView view;
            const OutlinePoints points = PROF_OUTLINE_POINTS(slot, ProfileTable.X[slot], ProfileTable.Y[slot], &view);
            allKept = allKept && points.kept;
            Extents(field, xt, yt, points, &st);
        }
        // Outlines read through the overflow file are not trusted to read the same again.
        kept.kept = allKept;
        kept.input = input;
        kept.state = st;
    }
    if (count > 0)
        PROF_OUTLINE(static_cast<int16_t>(count)); // the last outline stays in the buffer

    const RealX extent = std::fmax(static_cast<RealX>(st.UMax) - st.UMin, static_cast<RealX>(st.WMax) - st.WMin);
    const RealX largest = std::fmax(std::fabs(static_cast<RealX>(st.SigmaAtWMin)),
                                    std::fabs(static_cast<RealX>(st.SigmaAtWMax)));
    st.DiagramSize = SaturatedReal32(std::fmax(0.1L * extent, 10.0L));
    st.DiagramScale = 1.0f;
    if (largest != 0)
        st.DiagramScale = SaturatedReal32(2 * static_cast<RealX>(st.DiagramSize) / largest);
}
