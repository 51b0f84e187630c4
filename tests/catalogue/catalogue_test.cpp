// The steel tables: every row built as its kind, integrated and compared with its tabulated values;
// the reader's faults; the designation lookup and the naming of profiles by their shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/catalogue_commands.h"
#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "section/catalogue.h"
#include "section/outline.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "section/properties.h"

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillDeviceDefaults(&GraphicsDevice);
        BUF_START();
        PROF_START();
        CAT_START();
    }
    void TearDown() override { BUF_SHUTDOWN(); }
};

// The computed values of a row in the table's units, the shape with its arcs as true circles.
struct Computed {
    double A, Ix, Iy, Wx, Wy, ix, iy;
};

Computed Analyse(const CatalogueRow &r)
{
    CatalogueValues chorded, arcs;
    CATCMD_ANALYSE(r, &chorded, &arcs);
    const double *v = arcs.v;
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

// How near each series comes to its table, in per cent: of A, of Ix and Iy, of W and i.
struct Tolerance {
    const char *file;
    const char *series; // nullptr: every series of the file
    double a, i, w;
};

// The limits are what the shapes reach, each set just above the worst row:
// - parallel-flange I sections agree to four figures;
// - tapered I-beams and channels within 0.4 % with their one nominal slope per kind (the tables are
//   rounded to three figures);
// - channels of the parallel-flange series carry the radii of the sloped series' row of the same
//   number, which their tables do not give; their A is the sloped row's, so they differ most;
// - UPE and UPN: A within 0.4 %, the tables to three figures; UPN 65 Iy 0.9 %;
// - EN angles: up to L 200 within 0.7 %; the L 250 and L 300 rows are 0.7-2 % above their tables in
//   the moments in every row, the same for every thickness, as if those tables were of other radii;
// - GOST angles: the tables are of small values rounded to two figures (Iy of 32x20x3 0.22 cm⁴);
// - hollow sections and pipes: the tables are computed from the dimensions, rounded to four figures;
// - W of UPN and UPE are whole cm³ (UPN 50 Wy 4 for 3.74), some angles' i two figures (2 for 1.95);
// every comparison also allows half a unit of the table's third figure.
const Tolerance TOLERANCES[] = {
    {"catalogue/gost-26020.csv", nullptr, 0.06, 0.06, 0.06},
    {"catalogue/en-ipe-he.csv", nullptr, 0.06, 0.06, 0.08},
    {"catalogue/gost-8239.csv", nullptr, 0.45, 0.4, 0.6},
    {"catalogue/gost-8240.csv", "У", 0.45, 0.4, 0.8},
    {"catalogue/gost-8240.csv", "П", 0.8, 1.7, 1.9},
    {"catalogue/en-upn-upe.csv", "UPE", 0.35, 0.5, 8},
    {"catalogue/en-upn-upe.csv", "UPN", 0.4, 0.9, 8},
    {"catalogue/en-angles.csv", nullptr, 1.1, 2.1, 2.6},
    {"catalogue/gost-8509.csv", nullptr, 0.7, 0.75, 1.8},
    {"catalogue/gost-8510.csv", nullptr, 0.4, 0.75, 2.5},
    {"catalogue/gost-30245.csv", nullptr, 0.11, 0.06, 0.1},
    {"catalogue/gost-8732.csv", nullptr, 0.06, 0.06, 0.15},
    {"catalogue/gost-10704.csv", nullptr, 0.06, 0.06, 0.15},
};

// Rows whose tabulated value disagrees with the rest of the same row.
struct KnownFault {
    const char *designation, *quantity, *why;
};
const KnownFault KNOWN_FAULTS[] = {
    // ix 6.16 and Wx 162 of the same row give Ix 2345, as the outline does
    {"L 200x200x16", "Ix", "the table's Ix 2430 disagrees with its own ix and Wx"},
    {"L 200x200x16", "Iy", "the table's Iy 2430 disagrees with its own iy and Wy"},
};

bool Known(const CatalogueRow &r, const char *quantity)
{
    for (const KnownFault &k : KNOWN_FAULTS)
        if (r.designation == k.designation && std::strcmp(quantity, k.quantity) == 0)
            return true;
    return false;
}

const Tolerance *ToleranceOf(const CatalogueRow &r)
{
    for (const Tolerance &t : TOLERANCES)
        if (Catalogue.Files[r.file] == t.file && (t.series == nullptr || r.series == t.series))
            return &t;
    return nullptr;
}

void Near(const CatalogueRow &r, const char *quantity, double computed, double tabulated, double percent)
{
    if (std::isnan(tabulated) || Known(r, quantity))
        return;
    // the table's own rounding: half a unit of its third figure
    const double rounding = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(tabulated))) - 2);
    EXPECT_LE(std::fabs(computed - tabulated), std::fabs(tabulated) * percent / 100 + rounding)
        << Catalogue.Files[r.file] << " line " << r.line << " " << r.designation << " " << quantity << ": computed "
        << computed << ", table " << tabulated;
}

TEST_F(CatalogueTest, EveryTableIsBuiltIntoTheProgramAndReadWhole)
{
    ASSERT_EQ(Catalogue.Files.size(), static_cast<size_t>(CATALOGUE_TEXT_COUNT));
    for (int i = 0; i < CATALOGUE_TEXT_COUNT; i++) {
        std::string error;
        CAT_CLEAR();
        EXPECT_TRUE(CAT_READ(CATALOGUE_TEXTS[i].name, CATALOGUE_TEXTS[i].text, &error)) << error;
        EXPECT_FALSE(Catalogue.Rows.empty()) << CATALOGUE_TEXTS[i].name;
    }
}

TEST_F(CatalogueTest, EveryRowReproducesItsTable)
{
    ASSERT_FALSE(Catalogue.Rows.empty());
    for (const CatalogueRow &r : Catalogue.Rows) {
        const Tolerance *t = ToleranceOf(r);
        ASSERT_NE(t, nullptr) << Catalogue.Files[r.file] << " " << r.series;
        const Computed c = Analyse(r);
        Near(r, "A", c.A, r.A, t->a);
        Near(r, "Ix", c.Ix, r.Ix, t->i);
        Near(r, "Iy", c.Iy, r.Iy, t->i);
        Near(r, "Wx", c.Wx, r.Wx, t->w);
        Near(r, "Wy", c.Wy, r.Wy, t->w);
        Near(r, "ix", c.ix, r.ix, t->w);
        Near(r, "iy", c.iy, r.iy, t->w);
    }
}

// The designer's chorded values stay within the chords' own error of the true shapes: the largest
// pipes' walls are cut into the most chords allowed.
TEST_F(CatalogueTest, ChordedValuesFollowTheTrueShapes)
{
    for (const CatalogueRow &r : Catalogue.Rows) {
        const Computed c = Analyse(r);
        Real32 a, xc, yc, jx, jy, jxy;
        PROF_PROPS(1, &a, &xc, &yc, &jx, &jy, &jxy);
        EXPECT_NEAR(a / 100 / c.A, 1, 0.012) << r.designation;
        EXPECT_NEAR(jx / 1e4 / c.Ix, 1, 0.02) << r.designation;
    }
}

TEST_F(CatalogueTest, DamagedTablesNameTheirFileAndLine)
{
    const std::string header = "standard,series,designation,h,b,tw,tf,r1,r2,A\n";
    const std::string good = "GOST 26020-83,Б,10Б1,100,55,4.1,5.7,7,,10.32\n";
    const struct {
        std::string text, error;
        size_t kept;
    } cases[] = {
        {header + good + "GOST 26020-83,Б,12Б1,117.6,sixty,3.8,5.1,7,,11.03\n" + good,
         "t.csv: line 3: \"sixty\" in the column b is not a number", 2},
        {header + good + "GOST 26020-83,Б,\"12Б1,117.6,64,3.8,5.1,7,,11.03\n",
         "t.csv: line 3: a quote is not closed", 1},
        {header + "GOST 26020-83,Б,12Б1,117.6,64\n" + good, "t.csv: line 2: 5 fields where the header has 10", 1},
        {header + "GOST 1,Z,1,10,10,1,1,,,1\n", "t.csv: line 2: no shape is known for the series \"Z\"", 0},
        {"standard,series,designation,h,b,tw\n" + good, "t.csv: line 1: the column \"tf\" is missing", 0},
        {"", "t.csv: line 1: the file is empty", 0},
        {header + "x,Б,1,1,x,1,1,,,1\r\n" + "x,Б,2,1,x,1,1,,,1\r\n",
         "t.csv: line 2: \"x\" in the column b is not a number (2 damaged lines left out)", 0},
    };
    for (const auto &c : cases) {
        CAT_CLEAR();
        std::string error;
        EXPECT_FALSE(CAT_READ("t.csv", c.text, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Catalogue.Rows.size(), c.kept) << c.error;
    }
}

TEST_F(CatalogueTest, DesignationsAreFoundWhicheverWayTheyAreSpelled)
{
    const struct {
        const char *query, *designation, *standard;
    } found[] = {
        {"IPE300", "IPE 300", "EN 10365"},
        {"ipe 300", "IPE 300", "EN 10365"},
        {"HE300B", "HE 300 B", "EN 10365"},
        {"20b1", "20Б1", "GOST 26020-83"},
        {"26sh2", "26Ш2", "GOST 26020-83"},
        {"30 K 1", "30К1", "GOST 26020-83"},
        {"16au", "16аУ", "GOST 8240-97"},
        {"6.5p", "6,5П", "GOST 8240-97"},
        {"GOST 8239-89:20", "20", "GOST 8239-89"},
        {"ГОСТ 8239-89:20", "20", "GOST 8239-89"},
        {"gost 8239:20", "20", "GOST 8239-89"},
        {"EN 10365:IPE 300", "IPE 300", "EN 10365"},
        {"GOST 8509-93:L 100×100×10", "L 100x100x10", "GOST 8509-93"},
        {"EN 10056-1:L100х100х10", "L 100x100x10", "EN 10056-1"},
    };
    for (const auto &f : found) {
        int row = -1;
        std::vector<int> candidates;
        ASSERT_EQ(CAT_FIND(f.query, &row, &candidates), CAT_FOUND) << f.query;
        EXPECT_EQ(Catalogue.Rows[row].designation, f.designation) << f.query;
        EXPECT_EQ(Catalogue.Rows[row].standard, f.standard) << f.query;
    }

    int row = -1;
    std::vector<int> candidates;
    EXPECT_EQ(CAT_FIND("L 100x100x10", &row, &candidates), CAT_AMBIGUOUS);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_NE(Catalogue.Rows[candidates[0]].standard, Catalogue.Rows[candidates[1]].standard);
    for (const char *unknown : {"IPE 301", "EN 10365:20", "GOST 8239-89:", "", "GOST 99:20"})
        EXPECT_EQ(CAT_FIND(unknown, &row, &candidates), CAT_UNKNOWN) << unknown;
}

TEST_F(CatalogueTest, ProfilesAreNamedByTheRowsTheirShapeMatches)
{
    int row = -1;
    std::vector<int> candidates;
    ASSERT_EQ(CAT_FIND("26Ш2", &row, &candidates), CAT_FOUND);
    const CatalogueRow &r = Catalogue.Rows[row];
    EXPECT_EQ(CAT_PROFILE_NAME(r.kind, r.d), "Двутавр 26Ш2 ГОСТ 26020-83");
    // a D6 that kind 5 does not read, as older files carry, changes nothing
    const Real32 withD6[6] = {r.d[0], r.d[1], r.d[2], r.d[3], r.d[4], 7.5f};
    EXPECT_EQ(CAT_PROFILE_NAME(KIND_IBEAM, withD6), "Двутавр 26Ш2 ГОСТ 26020-83");

    ASSERT_EQ(CAT_FIND("20Б1", &row, &candidates), CAT_FOUND);
    EXPECT_EQ(CAT_PROFILE_NAME(Catalogue.Rows[row].kind, Catalogue.Rows[row].d),
              "Двутавр IPE 200 EN 10365 / 20Б1 ГОСТ 26020-83");

    const Real32 typed[6] = {20, 20, 2, 2, 2, 0};
    EXPECT_EQ(CAT_PROFILE_NAME(KIND_IBEAM, typed), "");
    const Real32 shifted[6] = {r.d[0], r.d[1], r.d[2], r.d[3], r.d[4] + 0.01f, 0};
    EXPECT_EQ(CAT_PROFILE_NAME(KIND_IBEAM, shifted), "");
}

// Saved and loaded, every row keeps its kind and dimensions and is still recognised.
TEST_F(CatalogueTest, EveryRowRoundTripsThroughTheFile)
{
    const size_t rows = Catalogue.Rows.size();
    for (size_t first = 0; first < rows; first += MAX_PROFILES) {
        PROF_START();
        for (size_t k = first; k < rows && k < first + MAX_PROFILES; k++) {
            const CatalogueRow &r = Catalogue.Rows[k];
            PROF_ADD(r.kind, 10, 20, 30, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4], r.d[5], false);
        }
        const std::string bytes = PSET_FORMAT("");
        ProfileTableRecord table{};
        LoadCaseRecord load{};
        PsetStatus status{};
        ASSERT_TRUE(PSET_PARSE(bytes, &table, &load, &status));
        ASSERT_EQ(table.Count, ProfileTable.Count);
        for (int n = 1; n <= table.Count; n++) {
            const CatalogueRow &r = Catalogue.Rows[first + n - 1];
            const Real32 d[6] = {table.D1[n], table.D2[n], table.D3[n], table.D4[n], table.D5[n], table.D6[n]};
            EXPECT_EQ(table.Kind[n], r.kind);
            for (int j = 0; j < 6; j++)
                EXPECT_EQ(d[j], r.d[j]) << r.designation << " D" << j + 1;
            EXPECT_NE(CAT_PROFILE_NAME(table.Kind[n], d).find(r.designation), std::string::npos) << r.designation;
        }
    }
}

// D6 is read by the rolled kinds alone; codes 8-10 stay unknown and draw nothing.
TEST_F(CatalogueTest, OnlyTheRolledKindsReadD6)
{
    const auto points = [](int16_t kind, Real32 d6) {
        PROF_START();
        PROF_ADD(kind, 0, 0, 0, 40, 60, 5, 4, 3, d6, false);
        PROF_OUTLINE(1);
        std::vector<Real32> p;
        for (int i = 1; i <= GeometryBuffer.PointCount; i++) {
            Real32 x, y, z;
            BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
            p.push_back(x);
            p.push_back(y);
        }
        return p;
    };
    for (int16_t kind = KIND_RECTANGLE; kind <= KIND_BOLT; kind++)
        EXPECT_EQ(points(kind, 0), points(kind, 2.5f)) << kind;
    for (int16_t kind : {8, 9, 10, 18})
        EXPECT_TRUE(points(kind, 2.5f).empty()) << kind;
    for (int16_t kind = KIND_ANGLE_ROLLED; kind <= KIND_CHANNEL_SLOPE5; kind++)
        EXPECT_NE(points(kind, 0), points(kind, 2.5f)) << kind;
}

} // namespace
