// The calculator's catalogue options as a user runs them: the list, one profile beside its table,
// a section scripted from catalogue profiles, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/command_run.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"

namespace {

// Each test passes an option string to Calc and checks the exit code, the captured output and the
// files left in the test's directory. Where a section is scripted, one call writes a .ZEL file and
// a later call reads it back, so the order of the calls matters.
class CatalogueCalcTest : public CalculatorTest {
protected:
    std::string Read(const std::string &name) { return ReadBytes(dir / name); }
};

TEST_F(CatalogueCalcTest, ListsAndAnalysesRows)
{
    CommandRun r = Calc("--catalogue 26sh");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("26Ш2             GOST 26020-83    255 180 7.5 12 16 -"), std::string::npos) << r.out;
    // The filter is typed in Latin letters yet finds the Cyrillic 26Ш2, while rows outside it,
    // such as 20Б1, must stay out.
    EXPECT_EQ(r.out.find("20Б1"), std::string::npos);
    // A filter that matches no row ends with code 1, distinct from the 2 of a refused command
    // line.
    EXPECT_EQ(Calc("--catalogue nothing-holds-this").code, 1);

    r = Calc("--profile 'GOST 8239-89:20'");
    EXPECT_EQ(r.code, 0) << r.err;
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(r.out.rfind("Двутавр 20 ГОСТ 8239-89 (kind 13", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  Ix   cm4           1840      1839.97    -0.00 %"), std::string::npos) << r.out;

    r = Calc("--profile IPE300 --profile 'HE 300 B' --json");
    EXPECT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    // Each --profile gives one JSON object on a line of its own, in the order of the options.
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json ipe = nlohmann::json::parse(line);
    EXPECT_EQ(ipe["designation"], "IPE 300");
    EXPECT_EQ(ipe["Ix"]["unit"], "cm4");
    EXPECT_LT(std::abs(ipe["Ix"]["difference"].get<double>()), 0.2);
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(nlohmann::json::parse(line)["designation"], "HE 300 B");
}

TEST_F(CatalogueCalcTest, BuildsASectionFromCatalogueProfiles)
{
    CommandRun r = Calc("--add 'IPE 300@0,0' --add '20b1@0,300,90,m' --out BUILT.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string built = Read("BUILT.ZEL");
    // The leading CRLF ties the match to the start of a line. After the number come x, y, angle,
    // kind 5 and the mirror flag, then width, height, flange, web, radius and an unused sixth
    // dimension.
    EXPECT_NE(built.find("\r\n  1    0.000    0.000    0.000   5   0 150.000 300.000 10.700  7.100 15.000  0.000"),
              std::string::npos);
    // The placement 0,300,90,m becomes x 0, y 300, angle 90 and mirror flag 1.
    EXPECT_NE(built.find("\r\n  2    0.000  300.000   90.000   5   1 100.000 200.000  8.500  5.600 12.000  0.000"),
              std::string::npos);

    // built on the file given, named by the rows in the table
    r = Calc("--add 'GOST 8240-97:20U@200,0' --out MORE.ZEL BUILT.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    r = Calc("MORE.ZEL");
    // Profile 2 was added as 20b1 but carries two names, because IPE 200 has the same dimensions
    // and names are found by shape.
    EXPECT_NE(r.out.find("  Count                      3  profiles\n  Profile 1      Двутавр IPE 300 EN 10365\n"
                         "  Profile 2      Двутавр IPE 200 EN 10365 / 20Б1 ГОСТ 26020-83\n"
                         "  Profile 3      Швеллер 20У ГОСТ 8240-97\n"),
              std::string::npos)
        << r.out;
}

// The report of a scripted section names its profiles by their rows, in cm and kN.
TEST_F(CatalogueCalcTest, TheReportNamesCatalogueProfiles)
{
    // The angle needs its standard in front, since two tables hold L 100x100x10; its rotation 0 is
    // spelled out so that the m can follow.
    ASSERT_EQ(Calc("--add '26sh2@0,0' --add 'GOST 8509-93:L 100x100x10@90,255,0,m' --out TWO.ZEL").code, 0);
    const CommandRun r = Calc("TWO.ZEL --units cm --forces kN --report two.svg");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(BytesMatchGolden("catalogue/golden/two_profiles.svg", Read("two.svg")));
}

TEST_F(CatalogueCalcTest, RefusalsWriteNothing)
{
    std::string fifty;
    // Fifty profiles at x = 0, 100 ... 4900 fill a section exactly, so the one added in the case
    // below is the 51st.
    for (int i = 0; i < 50; i++)
        fifty += " --add 'IPE 100@" + std::to_string(i * 100) + ",0'";
    const struct {
        std::string args, error;
        int code;
    } cases[] = {
        {"--add 'IPE 301@0,0' --out X.ZEL", "\"IPE 301\" is no designation", 2},
        {"--add 'L 100x100x10@0,0' --out X.ZEL",
         "give one of: \"EN 10056-1:L 100x100x10\" \"GOST 8509-93:L 100x100x10\"", 2},
        {"--add 'IPE 300@0' --out X.ZEL", "the placement wants X,Y[,ANGLE[,m]]", 2},
        {"--add 'IPE 300@0,1e' --out X.ZEL", "the placement wants", 2},
        {"--add 'IPE 300@0,0,0,x' --out X.ZEL", "the placement wants", 2},
        {"--add 'IPE 300' --out X.ZEL", "wants DESIGNATION@X,Y", 2},
        {fifty + " --add 'IPE 100@0,100' --out X.ZEL", "holds 50 profiles at most", 2},
        {"--add 'IPE 300@0,0'", "--add and --out go together", 2},
        {"--add 'IPE 300@0,0' --out X.ZEL MISSING.ZEL", "MISSING.ZEL", 2},
        {"--profile 'IPE 300' X.ZEL", "--profile takes no FILE", 2},
        {"--catalogue --profile IPE300", "used alone", 2},
        {"--units inch X.ZEL", "inch", 2},
    };
    for (const auto &c : cases) {
        const CommandRun r = Calc(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
        // The cases share one directory, so an X.ZEL left by one would fail the later ones too;
        // the first failure names the culprit.
        EXPECT_FALSE(std::filesystem::exists(dir / "X.ZEL")) << c.args;
    }
}

} // namespace
