// Numbers at the edges: sections of profiles a millionth and a million long, fifty profiles at one
// point, fifty on one line, the largest values a file holds or the entries take, each loaded,
// computed, drawn, fitted, zoomed, edited, saved, plotted and worked out by the calculator with its
// exports and report, never show a value that is not a number, nor put one into a file; a file
// holding such a value is refused with a message.
#include <unistd.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "section/stress.h"
#include "shell/shell.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/script_play.h"
#include "view/menu.h"
#include "toolkit/view_state.h"

namespace edges {
namespace {

namespace fs = std::filesystem;


// Whether a text shows a value that is not a number: "nan" or "inf" in any letter case.
bool ShowsNonNumber(const std::string &text)
{
    std::string lower = text;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// What the run showed that was not a number: a menu item at a wait, a point or a label of a group
// drawn, the view's numbers.
struct EdgeWatchRecord {
    std::vector<std::string> faults;
    void (*flush)(void); // the program's own flush
};
EdgeWatchRecord EdgeWatch;

void Fault(const std::string &what)
{
    if (EdgeWatch.faults.size() < 20)
        EdgeWatch.faults.push_back(what);
}

bool Finite3(const Real32 p[3])
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

void CheckedInputPoint(bool idle)
{
    if (idle) {
        for (int i = 0; i < MENU_ITEMS; i++)
            if (ShowsNonNumber(MenuItems[i]))
                Fault("menu item " + std::to_string(i) + ": " + Utf8(MenuItems[i]));
        const ViewStateRecord &v = ViewState;
        const Real32 view[] = {v.ScaleX, v.ScaleY, v.ShiftX, v.ShiftY, v.LastPoint.x, v.LastPoint.y, v.LastPoint.z};
        for (Real32 x : view)
            if (!std::isfinite(x))
                Fault("the view's scale, shift or cursor point");
    }
    HeadlessPresenter.InputPoint(idle);
}

// Every group, before it is drawn or written: its points and its labels.
void CheckedFlush(void)
{
    const GeometryBufferRecord &g = GeometryBuffer;
    for (int16_t i = 1; i <= g.PointCount && i > 0; i++) {
        Real32 p[3] = {0, 0, 0};
        BUF_GET(i, &p[0], &p[1], &p[2]);
        if (!Finite3(p)) {
            Fault("a point of a group");
            break;
        }
    }
    for (int16_t k = 1; k <= g.TextCount && k <= BUF_MAX_LABELS; k++) {
        Text s;
        Real32 p1[3], p2[3], p3[3];
        int16_t set = 0;
        BUF_GETTEXT(k, &s, p1, p2, p3, &set);
        if (ShowsNonNumber(s) || !Finite3(p1) || !Finite3(p2) || !Finite3(p3))
            Fault("the label \"" + Utf8(s) + "\"");
    }
    EdgeWatch.flush();
}

PresenterOps EdgeScriptOps;

// A section: its profiles (kind, x, y, angle, d1..d5) and its load case.
struct Profile {
    int16_t kind;
    Real32 x, y, angle, d1, d2, d3, d4, d5;
};

void Fill(const std::vector<Profile> &profiles, const LoadCaseRecord &load)
{
    PROF_START();
    for (const Profile &p : profiles)
        ASSERT_TRUE(PROF_ADD(p.kind, p.x, p.y, p.angle, p.d1, p.d2, p.d3, p.d4, p.d5, 0, false));
    LoadCase = load;
}

// Every kind once, scaled by s, placed s * 30 apart along x from x0, and hatched at a tenth of s.
std::vector<Profile> EveryKind(Real32 s, Real32 x0)
{
    std::vector<Profile> out;
    for (int16_t kind = KIND_RECTANGLE; kind <= KIND_BOLT; kind++) {
        const Real32 inner = kind == KIND_PIPE ? 16 * s : 20 * s;
        out.push_back(Profile{kind, x0 + 30 * s * (kind - 1), 0, 15.0f * kind, 20 * s, inner, 2 * s, 2 * s, 2 * s});
    }
    return out;
}

struct EdgeCase {
    const char *what;
    std::function<void()> section;
    const char *typed = nullptr;                 // keys typed at the main menu before the edge run's own
    std::function<void()> typedChecks = nullptr; // what the typed keys must have made
};

class EdgeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        dir = FreshTestFolder("edges");
        fs::current_path(dir);
    }
    void TearDown() override
    {
        if (started)
            KREMIKA_SHUTDOWN();
        fs::current_path(home);
        fs::remove_all(dir);
    }

    // The designer started on EDGE.ZEL with the script, then its main loop to the exit prompt.
    void Run(const std::string &script)
    {
        PlatReset();
        ASSERT_TRUE(ScriptedPresenter(script, dir, &EdgeScriptOps));
        EdgeScriptOps.InputPoint = CheckedInputPoint;
        PlatUsePresenter(&EdgeScriptOps);
        EdgeWatch = EdgeWatchRecord{{}, nullptr};
        started = true;
        StartDesignerWith({"EDGE"}, &args);
        EdgeWatch.flush = BUF_FLUSH;
        BUF_FLUSH = CheckedFlush;
        KREMIKA_MAIN_LOOP();
    }

    fs::path home, dir;
    std::vector<Text> args;
    bool started = false;
};

// The keys of the edge run: the calculation screen, the fit, zooms in and out, each profile
// changed with its dialog and placed back, the picture turned, both plot files, the save, the
// calculation screen again.
const char EDGE_KEYS[] = "<Ahead 100000> 6 1 <Esc> B <PgUp> <PgUp> <PgDn> <PgDn> <PgDn> B"
                         " 2 <Space> 2 <Esc> <Space> , <Left> <Up> . B"
                         " 4 5 2 OUT <Enter> <Enter> <Enter> <Enter> x 3 OUT <Enter> <Enter> x <Esc>"
                         " 1 SAVED <Enter> t <Enter> <Esc> 6 <Esc> <C-z> 0";

TEST_F(EdgeRun, ExtremeSectionsShowAndWriteOnlyNumbers)
{
    const Real32 big = 1e6f, tiny = 1e-6f;
    // numbers as the number entry takes them: digits
    const std::string e38 = "1" + std::string(38, '0'), too = "1" + std::string(39, '0'),
                      most = "34" + std::string(37, '0'), three = "3" + std::string(38, '0');
    const std::string typed = "7 nan <Enter> <Esc> 7 " + most + " <Enter> 8 -" + most + " <Enter> 8 " + too +
                              " <Enter> <Esc> 9 inf <Enter> <Esc> <Esc> <Esc> 9 " + three + " <Enter> G " + three + " <Enter> -" +
                              three + " <Enter> <Enter> 1 5 1 " + three + " <Enter> 4 " + three + " <Enter> 2 " + e38 +
                              " <Enter> <Esc> w <Space> 1 G " + e38 + " <Enter> " + e38 + " <Enter> <Enter> G -" + e38 +
                              " <Enter> -" + e38 + " <Enter> <Enter> w <Esc> <Esc> ";
    const EdgeCase cases[] = {
        {"every kind a millionth long", [&] { Fill(EveryKind(tiny / 20, 0), {tiny, -tiny, tiny, tiny, 0}); }},
        {"every kind a million long", [&] { Fill(EveryKind(big / 20, 0), {1e12f, -1e12f, 1e6f, 3e6f, 1e6f}); }},
        {"a millionth beside a million", [&] {
             Fill({{KIND_RECTANGLE, 0, 0, 0, big, big, 0, 0, 0}, {KIND_PIPE, big, big, 0, tiny, 0, tiny / 2, 0, 0},
                   {KIND_RECTANGLE, -big, -big, 45, tiny, tiny, 0, 0, 0}},
                  {1e9f, 1e9f, 1, big, -big});
         }},
        {"fifty profiles at one point", [&] {
             std::vector<Profile> p;
             for (int i = 0; i < MAX_PROFILES; i++)
                 p.push_back(Profile{static_cast<int16_t>(1 + i % 6), 0, 0, 0, 20, i % 6 == 5 ? 16.0f : 20.0f, 2, 2, 2});
             Fill(p, {1000, 1000, 100, 0, 0});
         }},
        {"fifty flat plates on one line", [&] {
             std::vector<Profile> p;
             for (int i = 0; i < MAX_PROFILES; i++)
                 p.push_back(Profile{KIND_RECTANGLE, static_cast<Real32>(10 * i), 0, 0, 10, 0, 0, 0, 0});
             Fill(p, {1000, 1000, 100, 5, 5});
         }},
        {"fifty thin pipes on a slanting line", [&] {
             std::vector<Profile> p;
             for (int i = 0; i < MAX_PROFILES; i++)
                 p.push_back(Profile{KIND_PIPE, static_cast<Real32>(i), static_cast<Real32>(i), 0, tiny, 0, tiny / 2, 0, 0});
             Fill(p, {1000, -1000, 100, 0, 0});
         }},
        {"fifty plates turned onto one slanting line", [&] {
             std::vector<Profile> p;
             for (int i = 0; i < MAX_PROFILES; i++)
                 p.push_back(Profile{KIND_RECTANGLE, static_cast<Real32>(7 * i), static_cast<Real32>(7 * i), 45, 10, tiny, 0, 0, 0});
             Fill(p, {1000, -1000, 100, 0, 0});
         }},
        {"only bolts", [&] { Fill({{KIND_BOLT, 0, 0, 0, 20, 0, 16, 0, 0}, {KIND_BOLT, 50, 0, 90, 20, 0, 16, 0, 0}}, {1, 1, 1, 0, 0}); }},
        {"the largest values a file holds", [&] {
             Fill({{KIND_RECTANGLE, FLT_MAX / 4, -FLT_MAX / 4, 0, FLT_MAX / 4, FLT_MAX / 4, 0, 0, 0},
                   {KIND_PIPE, 0, 0, 0, 1e30f, 1e29f, 4.5e29f, 0, 0}},
                  {FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX});
         }},
        // the largest values typed into the load case, a new profile's dialog and a point entry;
        // what is beyond 32 bits and letters are refused by the entry, which Esc then leaves; a
        // hatching too fine for a profile that large is said in the band and waits for a key ("w")
        {"the largest values typed", [&] { Fill({{KIND_RECTANGLE, 0, 0, 0, 10, 20, 0, 0, 0}}, {0, 0, 0, 0, 0}); },
         typed.c_str(),
         [] {
             EXPECT_EQ(LoadCase.Mx, 3.4e38f);
             EXPECT_EQ(LoadCase.My, -3.4e38f) << "1e39 refused";
             EXPECT_EQ(LoadCase.N, 3e38f);
             EXPECT_EQ(LoadCase.Xf, 3e38f);
             EXPECT_EQ(LoadCase.Yf, -3e38f);
             ASSERT_EQ(ProfileTable.Count, 3);
             EXPECT_EQ(ProfileTable.D1[2], 3e38f);
             EXPECT_EQ(ProfileTable.D2[2], 3e38f);
             EXPECT_EQ(ProfileTable.D3[2], 1e38f);
             EXPECT_EQ(ProfileTable.D1[3], -2e38f);
         }},
    };
    const bool calc = fs::exists(std::string(KREMIKA_BINARY_DIR) + "/kremika-calc");
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.what);
        c.section();
        WriteBytes(dir / "EDGE.ZEL", PSET_FORMAT(Cp866("EDGE")));
        Run(c.typed == nullptr ? std::string(EDGE_KEYS)
                               : std::string("<Ahead 100000> ") + c.typed + (EDGE_KEYS + sizeof "<Ahead 100000>" - 1));
        KREMIKA_SHUTDOWN();
        started = false;
        for (const std::string &f : EdgeWatch.faults)
            ADD_FAILURE() << "not a number: " << f;
        if (c.typedChecks)
            c.typedChecks();
        const SectionPropertiesRecord &p = SectionProperties;
        const StressStateRecord &s = StressState;
        const Real32 results[] = {p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, p.Alpha, p.SinAlpha, p.CosAlpha,
                                  s.DirY, s.DirX, s.SigmaAtWMin, s.SigmaAtWMax, s.DiagramScale, s.DiagramSize,
                                  s.UMin, s.UMax, s.WMin, s.WMax};
        for (Real32 r : results)
            EXPECT_TRUE(std::isfinite(r)) << "a section result";
        for (const char *file : {"OUT.UGF", "OUT.GEO", "SAVED.ZEL"}) {
            const std::string bytes = ReadBytes(dir / file);
            EXPECT_GT(bytes.size(), 20u) << file << " written";
            EXPECT_FALSE(ShowsNonNumber(bytes)) << file;
            fs::remove(dir / file);
        }
        if (calc) {
            // the table with the fibres and the true arcs, the JSON, the picture as SVG and DXF, the report
            const std::string calcAt = "'" + std::string(KREMIKA_BINARY_DIR) + "/kremika-calc' ";
            const std::string cmd = "cd '" + dir.string() + "' && " + calcAt + "--fibres --exact EDGE.ZEL >table.txt 2>&1 && " +
                                    calcAt + "--json EDGE.ZEL >json.txt 2>&1 && " + calcAt +
                                    "--svg pic.svg --dxf pic.dxf EDGE.ZEL >/dev/null 2>&1 && " + calcAt +
                                    "--report report.svg EDGE.ZEL >/dev/null 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadBytes(dir / "table.txt");
            for (const char *out : {"table.txt", "json.txt", "pic.svg", "pic.dxf", "report.svg"}) {
                const std::string bytes = ReadBytes(dir / out);
                EXPECT_FALSE(bytes.empty()) << out;
                EXPECT_FALSE(ShowsNonNumber(bytes)) << out;
                fs::remove(dir / out);
            }
        }
    }
}

TEST_F(EdgeRun, AFileHoldingAValueThatIsNotANumberIsRefusedAndTheSectionStays)
{
    // a section of one plate whose fields are replaced by the token, one field at a time
    const std::string good = "edge\r\n  0\r\n Профилей\r\n       1\r\n I      X\r\n"
                             "  1    1.000    2.000    3.000   1   0  4.000  5.000  6.000  7.000  8.000  9.000 10.000 11.000\r\n"
                             "         12.0         13.0   14.000   15.000   16.000\r\n";
    struct Field {
        const char *value; // as the good file writes it
        const char *where; // the message's part that names it
        int32_t line;
    };
    const Field fields[] = {{"1.000", "(профиль 1: X)", 6},     {"5.000", "(профиль 1: D2)", 6},
                            {"10.000", "(профиль 1: шаг штриховки)", 6}, {"12.0", "(нагрузка: Mx)", 7},
                            {"16.000", "(нагрузка: Yf)", 7}};
    const char *tokens[] = {"nan", "-nan", "NaN", "inf", "-Inf", "infinity", "1e39", "-3.5e38", "nan(0x1)", "0x1p3"};
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_PIPE, 7, 8, 9, 20, 16, 2, 0, 0, 0, false));
    LoadCase = LoadCaseRecord{1, 2, 3, 4, 5};
    const std::string before = PSET_FORMAT(Text());
    for (const Field &f : fields) {
        for (const char *token : tokens) {
            SCOPED_TRACE(std::string(f.where) + " " + token);
            std::string bytes = Cp866(good);
            // the field as a whole token: a blank before it, a blank or the line end after it
            size_t at = bytes.find(std::string(" ") + f.value + " ");
            if (at == std::string::npos)
                at = bytes.find(std::string(" ") + f.value + "\r");
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at + 1, std::string(f.value).size(), token);
            WriteBytes(dir / "BAD.ZEL", bytes);
            PsetStatus status{};
            EXPECT_FALSE(PSET_READ(Cp866("BAD.ZEL"), &status));
            EXPECT_EQ(Utf8(status.what), std::string("Не число \"") + token + "\" " + f.where);
            EXPECT_EQ(status.line, f.line);
            EXPECT_EQ(PSET_FORMAT(Text()), before) << "the section as it was";
        }
    }
    // a value too small for 32 bits is a zero of its sign, a number still
    std::string bytes = Cp866(good);
    bytes.replace(bytes.find(" 5.000") + 1, 5, "1e-50");
    WriteBytes(dir / "TINY.ZEL", bytes);
    PsetStatus status{};
    ASSERT_TRUE(PSET_READ(Cp866("TINY.ZEL"), &status)) << Utf8(status.what);
    EXPECT_EQ(ProfileTable.D2[1], 0.0f);
}

} // namespace
} // namespace edges
