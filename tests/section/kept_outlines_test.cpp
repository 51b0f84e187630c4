// Kept outlines, moments, extents and hatchings: whatever is taken again is what a fresh computation
// gives, bit for bit, and every change of what it was made of makes it anew.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "analysis_fixture.h"
#include "section/outline.h"
#include "section/picture.h"
#include "section/properties.h"

namespace {

// The whole group in the buffer, entries and colours included.
struct Group {
    int16_t points, elements, texts;
    bool incomplete;
    std::vector<Real32> xyz;
    std::vector<int16_t> entries; // start, kind, colour of entries 0..elements + 1
    bool operator==(const Group &o) const
    {
        // The counts and entries are compared first, and the size check keeps memcmp within both
        // arrays. Comparing bytes rather than values makes the match strict: 0 and -0 count as
        // different, which == on the reals would let pass.
        return points == o.points && elements == o.elements && texts == o.texts && incomplete == o.incomplete &&
               entries == o.entries && xyz.size() == o.xyz.size() &&
               std::memcmp(xyz.data(), o.xyz.data(), xyz.size() * sizeof(Real32)) == 0;
    }
};

// Copies the global buffer by value, so a group can still be compared after the next outline has
// overwritten it. Points are counted from 1.
Group Snapshot()
{
    const GeometryBufferRecord &g = GeometryBuffer;
    Group s{g.PointCount, g.ElementCount, g.TextCount, g.Incomplete, {}, {}};
    for (int i = 1; i <= g.PointCount; i++) {
        Real32 x, y, z;
        BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
        s.xyz.insert(s.xyz.end(), {x, y, z});
    }
    // Entries run from 0 to one past the last element: a group of one element gives entries 0, 1
    // and 2, nine numbers in all.
    for (int e = 0; e <= g.ElementCount + 1; e++) {
        int16_t start = 0, kind = 0, colour = 0;
        BUF_GETNA(static_cast<int16_t>(e), &start, &kind, &colour);
        s.entries.insert(s.entries.end(), {start, kind, colour});
    }
    return s;
}

// The outline of slot n generated with nothing kept.
Group Fresh(int16_t n, Real32 x, Real32 y)
{
    // Everything kept is dropped first, so a caller must take its Snapshot of a kept outline
    // before calling this.
    PROF_OUTLINE_START();
    PROF_OUTLINE_AT(n, x, y);
    return Snapshot();
}

class KeptTest : public AnalysisTest {};

TEST_F(KeptTest, EveryChangeOfTheSlotMakesTheOutlineAnew)
{
    // The place is off the origin on both axes, so the outline at the slot's own place and the one
    // at (0, 0) cannot be mistaken for each other.
    const int16_t n = PutProfile(KIND_IBEAM, 30, -20, 15, 100, 200, 8, 6, 9);
    // Written straight into the table, as the dialogs and the file reader do.
    void (*const changes[])(int16_t) = {
        [](int16_t s) { ProfileTable.Kind[s] = KIND_CHANNEL; },
        [](int16_t s) { ProfileTable.Mirror[s] = 1; },
        [](int16_t s) { ProfileTable.X[s] += 0.5f; },
        [](int16_t s) { ProfileTable.Y[s] = -ProfileTable.Y[s]; },
        [](int16_t s) { ProfileTable.Angle[s] = 90; },
        [](int16_t s) { ProfileTable.D1[s] = 120; },
        [](int16_t s) { ProfileTable.D2[s] = 150; },
        [](int16_t s) { ProfileTable.D3[s] = 4; },
        [](int16_t s) { ProfileTable.D4[s] = 12; },
        [](int16_t s) { ProfileTable.D5[s] = 30; },
        [](int16_t s) { ProfileTable.Kind[s] = KIND_PIPE; },
        [](int16_t s) { ProfileTable.Kind[s] = KIND_BOLT; },
    };
    // The changes add up: each one is applied to the slot as the earlier ones left it, so the
    // table's order matters.
    for (size_t k = 0; k < std::size(changes); k++) {
        // Fresh emptied the store in the round before, so outlines of the unchanged slot have to
        // be made again before the change.
        PROF_OUTLINE(n);
        PROF_OUTLINE_AT(n, 0, 0);
        changes[k](n);
        PROF_OUTLINE(n);
        const Group kept = Snapshot();
        EXPECT_EQ(kept, Fresh(n, ProfileTable.X[n], ProfileTable.Y[n])) << "change " << k;
        // Fresh has just left the outline of the slot's own place as the latest one; it must not
        // be given back for the origin.
        PROF_OUTLINE_AT(n, 0, 0);
        const Group origin = Snapshot();
        EXPECT_EQ(origin, Fresh(n, 0, 0)) << "change " << k;
    }
}

// The colour the stub device reports.
int16_t DeviceColour;

TEST_F(KeptTest, AKeptOutlineTakesTheColourOfItsDrawing)
{
    // The lambda captures nothing and reads the global, so the colour can change between drawings
    // without setting the hook again.
    GraphicsDevice.GetColor = [] { return DeviceColour; };
    const int16_t n = PutDefault(KIND_ANGLE, 5, 5, 30);
    DeviceColour = 14;
    PROF_OUTLINE(n);
    DeviceColour = 3;
    PROF_OUTLINE(n);
    const Group kept = Snapshot();
    // Each entry takes three numbers, so entry 1 fills indexes 3 to 5 and its colour is the last
    // of them. It must be the 3 of the second drawing, not the 14 the outline was first made with.
    EXPECT_EQ(kept.entries[5], 3); // entry 1's colour
    EXPECT_EQ(kept, Fresh(n, 5, 5));
}

TEST_F(KeptTest, TheAnalysisTakenAgainIsTheAnalysisComputedAfresh)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 40, 10);
    PutProfile(KIND_CHANNEL, 100, 50, 30, 80, 160, 7, 5, 8, 1);
    PutProfile(KIND_PIPE, -60, 20, 0, 50, 40);
    PutProfile(KIND_BOLT, 10, 10, 0, 12, 0, 20);
    LoadCase = {2e5f, -1e5f, 500, 10, 20};
    // SECT_PROPS has to run first: the stresses are computed from the area, centroid and moments
    // it leaves in SectionProperties.
    auto analyse = [] {
        SECT_PROPS();
        const SectionPropertiesRecord &p = SectionProperties;
        SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
                    p.Jxy);
    };
    // Drops what is kept and analyses again. The load case is carried across SECT_START so that
    // both runs have the same loads.
    auto fresh = [&] {
        PROF_OUTLINE_START();
        SECT_PROPS_START();
        const LoadCaseRecord load = LoadCase;
        SECT_START();
        LoadCase = load;
        analyse();
    };
    // The first step changes nothing and tests plain reuse. The others add up, and the last cuts
    // the four profiles to two, leaving out the pipe and the bolt.
    void (*const steps[])() = {
        [] {},
        [] { ProfileTable.X[2] += 1; },
        [] { LoadCase.N = -LoadCase.N; },
        [] { ProfileTable.Angle[3] = 45; },
        [] { ProfileTable.D1[1] = 41; },
        [] { ProfileTable.Count = 2; },
    };
    for (size_t k = 0; k < std::size(steps); k++) {
        analyse();
        steps[k]();
        analyse();
        // Results and buffer are copied before fresh() runs, since it writes to the same globals.
        const SectionPropertiesRecord props = SectionProperties;
        const StressStateRecord stress = StressState;
        const Group left = Snapshot();
        fresh();
        EXPECT_EQ(std::memcmp(&props, &SectionProperties, sizeof props), 0) << "step " << k;
        EXPECT_EQ(std::memcmp(&stress, &StressState, sizeof stress), 0) << "step " << k;
        EXPECT_EQ(left, Snapshot()) << "step " << k; // the last outline stays in the buffer
    }
}

TEST_F(KeptTest, AKeptHatchingIsTheHatchingComputed)
{
    PICTURE_START();
    const int16_t n = PutDefault(KIND_TEE, 3, 4, 20);
    const Real32 o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    struct Case {
        Real32 step, angle;
    };
    // The first two cases differ only in step, the first and third only in angle, so neither value
    // alone may decide that a hatching is taken again.
    for (const Case c : {Case{2, 45}, Case{0.5f, 45}, Case{2, 10}, Case{0, 0}}) {
        PROF_OUTLINE(n);
        HATCH(o, u, v, c.step, c.angle);
        // The outline is put back before each HATCH, so both hatchings start from the same buffer
        // contents.
        PROF_OUTLINE(n);
        HATCH(o, u, v, c.step, c.angle);
        const Group kept = Snapshot();
        const int32_t lines = PictureState.HatchLines;
        // Starting the picture anew makes the next hatching a computed one. The line counts must
        // agree too: two hatchings in a row have to leave the count of one, not a running sum.
        PICTURE_START();
        PROF_OUTLINE(n);
        HATCH(o, u, v, c.step, c.angle);
        EXPECT_EQ(kept, Snapshot()) << c.step << " " << c.angle;
        EXPECT_EQ(lines, PictureState.HatchLines);
    }
    // The same outline moved by a point is hatched anew.
    PROF_OUTLINE(n);
    HATCH(o, u, v, 2, 45);
    const Group before = Snapshot();
    // X goes from 3 to 4 while step and angle stay, so only the outline's points tell the two
    // hatchings apart.
    ProfileTable.X[n] += 1;
    PROF_OUTLINE(n);
    HATCH(o, u, v, 2, 45);
    EXPECT_FALSE(before == Snapshot());
}

} // namespace
