// The profile table: start-up values, the add, copy and delete rules and the 50-slot limit.
#include <gtest/gtest.h>

#include <cstring>

#include "section/profiles.h"

namespace {

// Drives the profile table through its own functions and reads the outcome back from the global
// ProfileTable record, which all the tests share. SetUp resets that record, so a test starts with
// no profiles and the default hatching, and its slots fill from 1 upwards. Single slots are
// compared through SlotView and the whole record through SameTable, which is how a refused call is
// shown to have changed nothing.
class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override { PROF_START(); }
};

// Adds a profile whose fields all derive from tag, so that moved slots can be recognised.
void AddTagged(int16_t kind, Real32 tag)
{
    // With tag 10 the slot gets X 10, Y 11, angle 12 and D1 to D6 13 to 18. A failed ASSERT here
    // returns from this helper only; the calling test goes on.
    ASSERT_TRUE(PROF_ADD(kind, tag, tag + 1, tag + 2, tag + 3, tag + 4, tag + 5, tag + 6, tag + 7, tag + 8, false));
}

// SameSlot compares this struct byte by byte, so its layout matters: two 16-bit fields followed by
// 32-bit ones leave no padding. A new field that opens a gap would bring undefined bytes into the
// comparison.
struct SlotView {
    int16_t kind, mirror;
    Real32 x, y, angle, d[6], hatchStep, hatchAngle;
};

SlotView Slot(int16_t n)
{
    SlotView s{};
    PROF_GET(n, &s.kind, &s.mirror, &s.x, &s.y, &s.angle);
    PROF_GETDIM(n, &s.d[0], &s.d[1], &s.d[2], &s.d[3], &s.d[4], &s.d[5]);
    // The hatching is read straight from the arrays, so n must be a slot of the table; PROF_GET
    // and PROF_GETDIM do not deliver it.
    s.hatchStep = ProfileTable.HatchStep[n];
    s.hatchAngle = ProfileTable.HatchAngle[n];
    return s;
}

bool SameSlot(const SlotView &a, const SlotView &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameTable(const ProfileTableRecord &a, const ProfileTableRecord &b)
{
    // The arrays are compared over their full length, not just up to Count, so a stray write into
    // a free slot also counts as a difference.
    return a.Count == b.Count && a.Current == b.Current && a.HatchingOn == b.HatchingOn &&
           a.DefaultHatchStep == b.DefaultHatchStep && a.DefaultHatchAngle == b.DefaultHatchAngle &&
           std::memcmp(a.HatchStep, b.HatchStep, sizeof a.HatchStep) == 0 &&
           std::memcmp(a.HatchAngle, b.HatchAngle, sizeof a.HatchAngle) == 0 &&
           std::memcmp(a.D1, b.D1, sizeof a.D1) == 0 && std::memcmp(a.D2, b.D2, sizeof a.D2) == 0 &&
           std::memcmp(a.D3, b.D3, sizeof a.D3) == 0 && std::memcmp(a.D4, b.D4, sizeof a.D4) == 0 &&
           std::memcmp(a.D5, b.D5, sizeof a.D5) == 0 && std::memcmp(a.D6, b.D6, sizeof a.D6) == 0 &&
           std::memcmp(a.X, b.X, sizeof a.X) == 0 && std::memcmp(a.Y, b.Y, sizeof a.Y) == 0 &&
           std::memcmp(a.Angle, b.Angle, sizeof a.Angle) == 0 && std::memcmp(a.Kind, b.Kind, sizeof a.Kind) == 0 &&
           std::memcmp(a.Mirror, b.Mirror, sizeof a.Mirror) == 0;
}

TEST_F(ProfilesTest, StartsEmptyWithHatchingDefaults)
{
    // Spoils both records after SetUp has reset them, so that the zeros below can only come from
    // the second PROF_START.
    ProfileTable.Count = 7;
    LoadCase.Mx = 5;
    PROF_START();
    EXPECT_EQ(ProfileTable.Count, 0);
    EXPECT_EQ(ProfileTable.Current, 0);
    EXPECT_EQ(ProfileTable.HatchingOn, 1);
    EXPECT_EQ(ProfileTable.DefaultHatchStep, 2.0f);
    EXPECT_EQ(ProfileTable.DefaultHatchAngle, 45.0f);
    EXPECT_EQ(LoadCase.Mx, 0.0f);
}

TEST_F(ProfilesTest, AddGivesKindHatchingAndLeavesCurrentToTheCaller)
{
    // Differs from the start-up 2 and 45, which shows that an add takes the defaults in force at
    // that moment.
    ProfileTable.DefaultHatchStep = 3.5f;
    ProfileTable.DefaultHatchAngle = 30.0f;
    struct Case {
        int16_t kind;
        bool makeCurrent;
        Real32 step, angle;
    };
    const Case cases[] = {
        {KIND_RECTANGLE, false, 3.5f, 30.0f}, {KIND_ANGLE, true, 3.5f, 30.0f}, {KIND_TEE, true, 3.5f, 30.0f},
        {KIND_CHANNEL, true, 3.5f, 30.0f},    {KIND_IBEAM, true, 3.5f, 30.0f}, {KIND_PIPE, true, 3.5f, 30.0f},
        {KIND_BOLT, false, 0.0f, 0.0f},
    };
    // The cases pile up in one table, so the expected Current carries over: 0 after the rectangle,
    // 2 after the angle, and so on to 6 after the pipe. The bolt in slot 7 leaves it at 6.
    int16_t expectCurrent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(PROF_ADD(c.kind, 10, 20, 30, 1, 2, 3, 4, 5, 6, c.makeCurrent));
        int16_t n = ProfileTable.Count;
        if (c.makeCurrent)
            expectCurrent = n;
        SlotView s = Slot(n);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.mirror, 0);
        EXPECT_EQ(s.x, 10.0f);
        EXPECT_EQ(s.angle, 30.0f);
        EXPECT_EQ(s.d[5], 6.0f);
        EXPECT_EQ(s.hatchStep, c.step);
        EXPECT_EQ(s.hatchAngle, c.angle);
        EXPECT_EQ(ProfileTable.Current, expectCurrent);
    }
    EXPECT_EQ(ProfileTable.Count, 7);
}

TEST_F(ProfilesTest, FiftyFirstProfileIsRefusedAndNothingIsWritten)
{
    for (int i = 1; i <= MAX_PROFILES; i++)
        AddTagged(KIND_IBEAM, static_cast<Real32>(i));
    ProfileTable.Mirror[3] = 1;
    ProfileTableRecord before = ProfileTable;
    // The call asks to become current, so an unchanged table also proves that a refusal leaves
    // Current alone.
    EXPECT_FALSE(PROF_ADD(KIND_RECTANGLE, 1, 1, 0, 1, 1, 0, 0, 0, 0, true));
    EXPECT_FALSE(PROF_COPY(3));
    EXPECT_TRUE(SameTable(ProfileTable, before));
    // a deletion makes room again
    EXPECT_TRUE(PROF_DELETE(1));
    // Slot 3 now holds what was in slot 4, and the copy takes the count from 49 back to 50.
    EXPECT_TRUE(PROF_COPY(3));
    EXPECT_EQ(ProfileTable.Count, MAX_PROFILES);
}

TEST_F(ProfilesTest, CopyTakesEverythingButTheMirror)
{
    AddTagged(KIND_ANGLE, 10);
    AddTagged(KIND_CHANNEL, 20);
    ProfileTable.Mirror[2] = 1;
    // Values other than the defaults show that the copy takes its hatching from the source slot.
    ProfileTable.HatchStep[2] = 7.0f;
    ProfileTable.HatchAngle[2] = -15.0f;
    ASSERT_TRUE(PROF_COPY(2));
    EXPECT_EQ(ProfileTable.Count, 3);
    EXPECT_EQ(ProfileTable.Current, 3);
    SlotView expect = Slot(2);
    expect.mirror = 0;
    EXPECT_TRUE(SameSlot(Slot(3), expect));
    EXPECT_EQ(ProfileTable.Mirror[2], 1);
}

TEST_F(ProfilesTest, CopyOrDeleteOfNoSlotChangesNothing)
{
    AddTagged(KIND_TEE, 1);
    AddTagged(KIND_PIPE, 2);
    ProfileTable.Current = 1;
    ProfileTableRecord before = ProfileTable;
    // With two profiles stored, 3 is a free slot within the capacity and 51 lies beyond it; both
    // are refused alike.
    for (int16_t s : {0, -1, 3, 51, -32768}) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(PROF_COPY(s));
        EXPECT_FALSE(PROF_DELETE(s));
        EXPECT_TRUE(SameTable(ProfileTable, before));
    }
}

TEST_F(ProfilesTest, DeleteShiftsEveryFieldDownAndKeepsCurrent)
{
    AddTagged(KIND_RECTANGLE, 10);
    AddTagged(KIND_ANGLE, 20);
    AddTagged(KIND_IBEAM, 30);
    ProfileTable.HatchStep[3] = 9.0f;
    ProfileTable.HatchAngle[3] = 135.0f;
    ProfileTable.Mirror[3] = 1;
    ProfileTable.Current = 3;
    // Taken before the deletion, because the contents of slot 3 are about to move to slot 2.
    SlotView first = Slot(1), third = Slot(3);

    ASSERT_TRUE(PROF_DELETE(2));
    EXPECT_EQ(ProfileTable.Count, 2);
    // Current stays 3 although two slots remain, so choosing a valid one is left to the caller.
    EXPECT_EQ(ProfileTable.Current, 3);
    EXPECT_TRUE(SameSlot(Slot(1), first));
    EXPECT_TRUE(SameSlot(Slot(2), third));

    // deleting the last slot only lowers the count
    ASSERT_TRUE(PROF_DELETE(2));
    EXPECT_EQ(ProfileTable.Count, 1);
    EXPECT_TRUE(SameSlot(Slot(1), first));
}

TEST_F(ProfilesTest, SlotAccessOutsideTheTableNeitherWritesNorReads)
{
    AddTagged(KIND_IBEAM, 5);
    ProfileTableRecord before = ProfileTable;
    // These numbers lie outside 1 to 50; a free slot inside that range is not tried here.
    for (int16_t n : {0, -1, 51, 32767}) {
        SCOPED_TRACE(n);
        PROF_PUT(n, KIND_PIPE, 1, 9, 9, 9);
        PROF_PUTDIM(n, 9, 9, 9, 9, 9, 9);
        EXPECT_TRUE(SameTable(ProfileTable, before));
        // The -5 shows that the getters write zeros for a bad slot rather than leave the caller's
        // variables as they were.
        int16_t kind = -5, mirror = -5;
        Real32 x = -5, y = -5, a = -5, d[6] = {-5, -5, -5, -5, -5, -5};
        PROF_GET(n, &kind, &mirror, &x, &y, &a);
        PROF_GETDIM(n, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(d[5], 0.0f);
    }
}

} // namespace
