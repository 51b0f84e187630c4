// Load cases: reading the CSV files frame programs write, a malformed row named by its line while
// the others run, the extreme stresses of each case and the governing cases of the envelope.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/load_cases.h"
#include "calc/results.h"
#include "section/stress.h"
#include "tests/section/analysis_fixture.h"

namespace {

// Checks load cases from CSV text to the finished report, calling the code in the process. The
// parsing tests feed LOADS_PARSE a string and compare the cases, their line numbers and the
// errors. The run tests go further through a fixture: it places one plate, calculates it, parses
// the cases and passes both to RESULTS_SECTION, whose sheet is then checked as records, JSON and
// table text. That order matters, because the results need the calculated section and the parsed
// cases. The stress routine works on a shared StressState, which the tests also watch.
struct ParseCase {
    const char *what;
    std::string text;
    std::vector<std::string> names;  // the cases read, in order
    std::vector<int> lines;          // their lines
    std::vector<std::string> errors; // the reports, "c.csv: " left off
};

TEST(LoadCasesParse, FilesAsFrameProgramsWriteThem)
{
    const ParseCase cases[] = {
        {"commas with a header", "name,N,Mx,My,Xf,Yf\nC1,1,2,3,4,5\nC2,-1e3,+2.5,0,0,0\n", {"C1", "C2"}, {2, 3}, {}},
        {"semicolons with decimal commas, CR LF and a byte-order mark",
         "\xEF\xBB\xBFname;N;Mx;My;Xf;Yf\r\nULS 1;-1,5;2000,25;0;0;0\r\n", {"ULS 1"}, {2}, {}},
        {"quoted names, blank lines and a spreadsheet's empty columns",
         "\"name\",\"N\",\"Mx\",\"My\",\"Xf\",\"Yf\"\n\n\"a, \"\"b\"\"\", 1 , 2,3,4,5,,\n,,,,,\n  \nlast,0,0,0,0,0\n",
         {"a, \"b\"", "last"}, {3, 6}, {}},
        {"no header: the first line is a case", "only,1,2,3,4,5\nsecond,1,2,3,4,5", {"only", "second"}, {1, 2}, {}},
        {"malformed rows are named and skipped",
         "name,N,Mx,My,Xf,Yf\nshort,1,2\nword,1,two,3,4,5\nhuge,1e39,0,0,0,0\ngood,1,2,3,4,5\nnan,nan,0,0,0,0\n"
         "\"open,1,2,3,4,5\nextra,1,2,3,4,5,6\nempty,1,,3,4,5\n",
         {"good"},
         {5},
         {"line 2: 3 fields, 6 expected (name,N,Mx,My,Xf,Yf)", "line 3: field 3 (Mx) is not a number: \"two\"",
          "line 4: field 2 (N) is beyond the 32-bit range: \"1e39\"", "line 6: field 2 (N) is not a number: \"nan\"",
          "line 7: a quote is not closed", "line 8: 7 fields, 6 expected (name,N,Mx,My,Xf,Yf)",
          "line 9: field 3 (Mx) is not a number: \"\""}},
        {"a decimal comma where commas separate is no number", "name,N,Mx,My,Xf,Yf\nx,\"1,5\",0,0,0,0\n", {}, {},
         {"line 2: field 2 (N) is not a number: \"1,5\""}},
        {"an empty file", "", {}, {}, {}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new record and error list for each text, so nothing read from one can be counted in
        // the next.
        LoadCasesRecord read;
        std::vector<std::string> errors;
        // The name is only a label for the messages; the text is passed in and no file of that
        // name is needed.
        LOADS_PARSE("c.csv", c.text, &read, &errors);
        std::vector<std::string> names;
        std::vector<int> lines;
        for (const LoadCaseRowRecord &row : read.Cases) {
            names.push_back(row.Name);
            lines.push_back(row.Line);
        }
        // Whole lists are compared, so a missing, surplus or reordered case fails as well as a
        // wrong one.
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(lines, c.lines);
        std::vector<std::string> expected;
        for (const std::string &e : c.errors)
            expected.push_back("c.csv: " + e);
        EXPECT_EQ(errors, expected);
    }

    LoadCasesRecord read;
    std::vector<std::string> errors;
    // Five different values show up any swapped columns. Each has an exact binary form, so the
    // checks below can ask for equality without a tolerance.
    LOADS_PARSE("c.csv", "name;N;Mx;My;Xf;Yf\nULS;-1,5;2000,25;1e3;-7;0,125\n", &read, &errors);
    ASSERT_EQ(read.Cases.size(), 1u);
    const LoadCaseRecord &l = read.Cases[0].Load;
    EXPECT_EQ(l.N, -1.5f);
    EXPECT_EQ(l.Mx, 2000.25f);
    EXPECT_EQ(l.My, 1000.0f);
    EXPECT_EQ(l.Xf, -7.0f);
    EXPECT_EQ(l.Yf, 0.125f);
}

TEST(LoadCasesParse, TooLongLinesAndTooManyCases)
{
    std::string text = "name,N,Mx,My,Xf,Yf\n" + std::string(LOADS_MOST_LINE + 1, 'x') + "\n";
    for (int i = 0; i <= LOADS_MOST_CASES; ++i)
        text += "c,1,0,0,0,0\n";
    LoadCasesRecord read;
    std::vector<std::string> errors;
    LOADS_PARSE("c.csv", text, &read, &errors);
    EXPECT_EQ(read.Cases.size(), static_cast<size_t>(LOADS_MOST_CASES));
    // The overlong line is reported once, with no second error for its missing fields.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "c.csv: line 2: the line is longer than 1000 characters");
    EXPECT_EQ(errors[1], "c.csv: line 10003: more than 10000 cases; this row and the rest are not read");
}

// Holds one calculated plate with its cases and results. The records are members, so the tests can
// read them after Run returns, and the cases outlive the options that point to them.
class LoadRunTest : public AnalysisTest {
protected:
    CalcResultRecord calc;
    ResultsRecord sheet;
    LoadCasesRecord cases;

    // The plate of the examples: 100 x 200 from the origin, A 20000, Jx 200 000 000 / 3.
    void Run(const std::string &csv, bool hasLimit, Real32 limit)
    {
        // CALC_SECTION is given only a name and a result record, so the profile must already be in
        // the shared section when it is called.
        PutProfile(KIND_RECTANGLE, 0, 0, 0, 100, 200);
        CALC_SECTION("PLATE.ZEL", &calc);
        std::vector<std::string> errors;
        LOADS_PARSE("cases.csv", csv, &cases, &errors);
        // ASSERT_ macros can be used only in functions returning void, hence Run's return type.
        // The texts given to Run must be free of malformed rows.
        ASSERT_TRUE(errors.empty());
        ResultsOptionsRecord options;
        options.Loads = &cases;
        options.HasLimit = hasLimit;
        options.Limit = limit;
        RESULTS_SECTION(calc, options, &sheet);
        ASSERT_TRUE(sheet.HasLoads);
    }
};

TEST_F(LoadRunTest, EnvelopePicksTheGoverningCases)
{
    // With Jx = 66 666 667, bending gives 4e7 * 100 / Jx = 60. The lift acts 50 above the
    // centroid: 1e6 / 20000 = 50 plus 5e7 * 100 / Jx = 75 makes 125 at the top and -25 at the
    // bottom. Sideways, Jy = 200 * 100^3 / 12 gives 1e7 * 50 / Jy = 30.
    const std::string csv = "name,N,Mx,My,Xf,Yf\n"
                            "bend,0,4e7,0,0,0\n"           // +-60
                            "push,-2e6,0,0,50,100\n"       // -100 everywhere
                            "bend again,0,4e7,0,0,0\n"     // ties with the first: the first governs
                            "lift,1e6,0,0,50,150\n"        // 50 + 5e7 (y - 100) / Jx: 125 at the top
                            "sideways,0,0,-1e7,0,0\n";     // My about y: +-30
    Run(csv, true, 100);
    const LoadResultsRecord &r = sheet.Loads;
    ASSERT_EQ(r.Cases.size(), 5u);
    const LoadCaseResultRecord &bend = r.Cases[0], &push = r.Cases[1], &lift = r.Cases[3];
    EXPECT_NEAR(bend.SigmaMax.Sigma, 60, 1e-4);
    EXPECT_NEAR(bend.SigmaMin.Sigma, -60, 1e-4);
    EXPECT_EQ(bend.SigmaMax.Y, 200);
    EXPECT_EQ(bend.SigmaMin.Y, 0);
    EXPECT_NEAR(push.SigmaMin.Sigma, -100, 1e-4);
    EXPECT_NEAR(push.SigmaMax.Sigma, -100, 1e-4);
    EXPECT_NEAR(lift.SigmaMax.Sigma, 125, 1e-4);
    EXPECT_NEAR(lift.SigmaMin.Sigma, -25, 1e-4);

    ASSERT_TRUE(r.Tension.Found);
    EXPECT_EQ(r.Tension.Case, 3);
    EXPECT_NEAR(r.Tension.Where.Sigma, 125, 1e-4);
    ASSERT_TRUE(r.Compression.Found);
    EXPECT_EQ(r.Compression.Case, 1);
    EXPECT_NEAR(r.Compression.Where.Sigma, -100, 1e-4);

    // Against the limit 100: lift is above 1, push just reaches it, and lift governs.
    EXPECT_NEAR(lift.Utilisation, 1.25, 1e-6);
    // Over means strictly above 1. The push uses exactly 100 of 100 and is not counted, so the
    // total below is 1. Utilisation takes the larger extreme by size, whatever its sign, which is
    // how a case in pure compression reaches 1.
    EXPECT_TRUE(lift.Over);
    EXPECT_NEAR(push.Utilisation, 1, 1e-6);
    EXPECT_FALSE(push.Over);
    EXPECT_NEAR(bend.Utilisation, 0.6, 1e-6);
    EXPECT_TRUE(r.HasGoverning);
    EXPECT_EQ(r.Governing, 3);
    EXPECT_EQ(r.Over, 1);

    // The designer's own values of each case, and the file's stress state left as it was.
    for (const LoadCaseResultRecord &c : r.Cases) {
        SCOPED_TRACE(c.Row.Name);
        // SECT_STRESS writes its answer into the global StressState. It is saved and put back for
        // each case, or the last check of this test would see the values of the final case.
        const StressStateRecord before = StressState;
        const LoadCaseRecord &l = c.Row.Load;
        const SectionPropertiesRecord &p = calc.Props;
        SECT_STRESS(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy);
        // Equality without a tolerance holds because the same routine gets the same inputs.
        EXPECT_EQ(c.SigmaAtWMin, StressState.SigmaAtWMin);
        EXPECT_EQ(c.SigmaAtWMax, StressState.SigmaAtWMax);
        EXPECT_EQ(c.DirX, StressState.DirX);
        EXPECT_EQ(c.DirY, StressState.DirY);
        StressState = before;
    }
    // Bending about y alone gives the direction (0, 1); the table test below shows (1, 0) for
    // bending about x.
    EXPECT_EQ(r.Cases[4].DirX, 0);
    EXPECT_EQ(r.Cases[4].DirY, 1);
    // CALC_SECTION stored the file's own stress in calc, so a match here means running the load
    // cases left the global state alone.
    EXPECT_EQ(StressState.SigmaAtWMax, calc.Stress.SigmaAtWMax);
}

TEST_F(LoadRunTest, OneSignOnlyLeavesTheOtherExtremeEmpty)
{
    // The pull acts at the centroid, so the whole plate is at 2e6 / 20000 = 100. The second case
    // is zero everywhere, and zero counts as no compression.
    Run("name,N,Mx,My,Xf,Yf\npull,2e6,0,0,50,100\nnone,0,0,0,0,0\n", false, 0);
    const LoadResultsRecord &r = sheet.Loads;
    EXPECT_TRUE(r.Tension.Found);
    EXPECT_FALSE(r.Compression.Found);
    EXPECT_FALSE(r.HasGoverning);
    EXPECT_FALSE(r.Cases[0].HasUtilisation);

    const nlohmann::json j = LOADS_JSON(r);
    // Without a limit the Limit key stays and is null, as is an envelope side with no case.
    // Utilisation is left out of each case altogether.
    EXPECT_TRUE(j["Limit"].is_null());
    EXPECT_TRUE(j["Envelope"]["Compression"].is_null());
    // The JSON names the case and gives its line, where the record holds only an index.
    EXPECT_EQ(j["Envelope"]["Tension"]["Case"], "pull");
    EXPECT_EQ(j["Envelope"]["Tension"]["Line"], 2);
    EXPECT_EQ(j["Envelope"]["Tension"]["Sigma"], 100);
    EXPECT_FALSE(j["Cases"][0].contains("Utilisation"));
}

TEST_F(LoadRunTest, TableRowsAndEnvelope)
{
    Run("name;N;Mx;My;Xf;Yf\nbend;0;4e7;0;0;0\nlift;1e6;0;0;50;150\n", true, 100);
    // The whole text is compared, so any change of width, heading or rounding must be repeated
    // here. An extreme is shared by a whole edge of the plate, and the text fixes which corner is
    // named: (0, 0) for the lowest and (100, 200) for the highest. -24.99999 is -25 after 32-bit
    // arithmetic. The bend gives the envelope's compression, as its -60 is below the lift's -25.
    EXPECT_EQ(LOADS_TABLE(sheet.Loads),
              "Load cases  2 from cases.csv, limit R = 100 N/mm2\n"
              "    Line      SigmaMin             X             Y      SigmaMax             X             Y   "
              "SigmaAtWMin   SigmaAtWMax          DirX          DirY   Utilisation  Case\n"
              "                 N/mm2            mm            mm         N/mm2            mm            mm   "
              "      N/mm2         N/mm2\n"
              "       2           -60             0             0            60           100           200     "
              "      -60            60             1             0           0.6  bend\n"
              "       3     -24.99999             0             0           125           100           200     "
              "-24.99999           125             1             0          1.25  OVER  lift\n"
              "Envelope\n"
              "  Tension                  125 N/mm2   at (100 mm, 200 mm), case lift (line 3)\n"
              "  Compression              -60 N/mm2   at (0 mm, 0 mm), case bend (line 2)\n"
              "  Utilisation             1.25  greatest, case lift (line 3)\n"
              "  Over                  1 of 2  cases above 1\n");
}

} // namespace
