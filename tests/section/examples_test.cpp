// The example sections of examples/: each is built here through the profile table and must match
// its committed file byte for byte (KREMIKA_ACCEPT=1 writes them anew), and every file there
// survives a load and a save unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "section/profile_file.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// Lengths in millimetres, forces in newtons, moments in newton-millimetres.

void Hatch(Real32 step, Real32 angle)
{
    ProfileTable.HatchStep[ProfileTable.Count] = step;
    ProfileTable.HatchAngle[ProfileTable.Count] = angle;
}

void Rectangle(Real32 x, Real32 y, Real32 width, Real32 height)
{
    PROF_ADD(KIND_RECTANGLE, x, y, 0, width, height, 0, 0, 0, 0, false);
}

// A welded I-section of three plates: flanges 300 x 20, web 460 x 10.
void Welded()
{
    Rectangle(-150, 0, 300, 20);
    Hatch(12, 45);
    Rectangle(-5, 20, 10, 460);
    Hatch(12, 135);
    Rectangle(-150, 480, 300, 20);
    Hatch(12, 45);
    LoadCase = LoadCaseRecord{300000000.0f, 15000000.0f, -200000.0f, 0.0f, 250.0f};
}

// A rolled I-beam 400 high with cover plates 240 x 12 on both flanges.
void Covered()
{
    Rectangle(-120, 0, 240, 12);
    Hatch(10, 135);
    PROF_ADD(KIND_IBEAM, 0, 12, 0, 180, 400, 13.5f, 8.6f, 21, 0, true);
    Hatch(10, 45);
    Rectangle(-120, 412, 240, 12);
    Hatch(10, 135);
    LoadCase = LoadCaseRecord{350000000.0f, 20000000.0f, 0.0f, 0.0f, 212.0f};
}

// Two channels 200 high back to back with a 10 gap for the gusset; the left one is turned half round.
void Channels()
{
    PROF_ADD(KIND_CHANNEL, 5, 0, 0, 76, 200, 9, 5.2f, 9.5f, 0, true);
    Hatch(8, 45);
    PROF_ADD(KIND_CHANNEL, -5, 200, 180, 76, 200, 9, 5.2f, 9.5f, 0, true);
    Hatch(8, 135);
    LoadCase = LoadCaseRecord{20000000.0f, 4000000.0f, -350000.0f, 0.0f, 100.0f};
}

// A pipe 168.3 x 8 with a lug 16 thick on top and an M20 bolt through the lug.
void PipeBolt()
{
    PROF_ADD(KIND_PIPE, 0, 0, 0, 168.3f, 152.3f, 8, 0, 0, 0, true);
    Hatch(8, 45);
    Rectangle(-8, 84.15f, 16, 110);
    Hatch(6, 135);
    PROF_ADD(KIND_BOLT, -8, 154.15f, 90, 20, 0, 16, 0, 0, 0, true);
    LoadCase = LoadCaseRecord{12000000.0f, 0.0f, 250000.0f, 0.0f, 0.0f};
}

// Four unequal angles 125 x 80 x 10 at the corners of a 300 x 300 column, placed by mirroring and
// turning one and the same angle.
void Angles()
{
    struct Corner {
        Real32 x, y, angle;
        int16_t mirror;
    };
    const Corner corners[] = {{-150, -150, 0, 0}, {-150, 150, 0, 1}, {150, 150, 180, 0}, {150, -150, 180, 1}};
    for (const Corner &c : corners) {
        PROF_ADD(KIND_ANGLE, c.x, c.y, c.angle, 125, 80, 10, 10, 11, 0, true);
        ProfileTable.Mirror[ProfileTable.Count] = c.mirror;
        Hatch(10, c.mirror ? 135.0f : 45.0f);
    }
    LoadCase = LoadCaseRecord{30000000.0f, -15000000.0f, -600000.0f, 0.0f, 0.0f};
}

// One plate 100 x 200 with its corner at the origin, bent about x: the stresses are +-60.
void Plate()
{
    Rectangle(0, 0, 100, 200);
    LoadCase = LoadCaseRecord{40000000.0f, 0.0f, 0.0f, 50.0f, 100.0f};
}

struct Example {
    const char *name;
    const char *title; // UTF-8
    void (*build)();
};

const Example kExamples[] = {
    {"WELDED.ZEL", "Сварной двутавр: полки 300x20, стенка 460x10", Welded},
    {"COVERED.ZEL", "Двутавр 400 с накладками 240x12", Covered},
    {"CHANNELS.ZEL", "Два швеллера 200 спинками, зазор 10", Channels},
    {"PIPEBOLT.ZEL", "Труба 168.3x8 с проушиной и болтом М20", PipeBolt},
    {"ANGLES.ZEL", "Четыре уголка 125x80x10, повёрнутые и отражённые", Angles},
    {"PLATE.ZEL", "Пластина 100x200", Plate},
};

bool CapitalEightThree(const std::string &name)
{
    size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 8 || name.size() - dot - 1 != 3)
        return false;
    for (size_t i = 0; i < name.size(); i++)
        if (i != dot && !((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= '0' && name[i] <= '9')))
            return false;
    return true;
}

TEST(Examples, AreWhatTheCodeWrites)
{
    const bool accept = std::getenv("KREMIKA_ACCEPT") != nullptr;
    for (const Example &e : kExamples) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(CapitalEightThree(e.name));
        PROF_START();
        e.build();
        std::string bytes = PSET_FORMAT(Cp866(e.title));
        fs::path file = fs::path(KREMIKA_EXAMPLES) / e.name;
        if (accept)
            WriteBytes(file, bytes);
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_GT(ProfileTable.Count, 0);
    }
}

TEST(Examples, EveryFileSurvivesLoadAndSaveUnchanged)
{
    std::set<std::string> expected, found;
    for (const Example &e : kExamples)
        expected.insert(e.name);
    for (const fs::directory_entry &entry : fs::directory_iterator(KREMIKA_EXAMPLES)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".ZEL")
            continue;
        SCOPED_TRACE(name);
        found.insert(name);
        std::string bytes = ReadBytes(entry.path());
        PROF_START();
        PsetStatus st{};
        ASSERT_TRUE(PSET_READ(Cp866(entry.path().string()), &st)) << st.line << ": " << Utf8(st.what);
        std::string title = bytes.substr(0, bytes.find("\r\n"));
        EXPECT_EQ(PSET_FORMAT(title), bytes);
    }
    EXPECT_EQ(found, expected);
}

} // namespace
