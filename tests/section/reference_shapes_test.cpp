// Published steel shapes built from their dimensions: the area and moments of the chorded outlines
// agree with the shape tables within the tolerances the data's notes give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "section/properties.h"
#include "tests/support/csv_fields.h"

namespace {

double Number(const std::string &field)
{
    return field.empty() ? 0.0 : std::strtod(field.c_str(), nullptr);
}

using ReferenceShapesTest = AnalysisTest;

TEST_F(ReferenceShapesTest, EveryPublishedShapeAgreesWithItsTable)
{
    std::ifstream in(KREMIKA_TEST_DATA "/section/reference-shapes.csv");
    ASSERT_TRUE(in) << "reference-shapes.csv beside this test";
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = SplitCsv(line);
    ASSERT_GE(header.size(), 12u);
    ASSERT_EQ(header[2], "kind");
    ASSERT_EQ(header[11], "units");

    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r")
            continue;
        const std::vector<std::string> f = SplitCsv(line);
        ASSERT_GE(f.size(), 12u) << line;
        SCOPED_TRACE(f[0] + " " + f[1]);
        const int kind = std::atoi(f[2].c_str());
        const bool inches = f[11].rfind("in,", 0) == 0;
        // Lengths to mm; tables in inches give in2 and in4, the others cm2 and cm4.
        const double length = inches ? 25.4 : 1.0;
        const double areaUnit = inches ? 25.4 * 25.4 : 100.0;
        const double momentUnit = inches ? std::pow(25.4, 4) : 1e4;
        double d[5];
        for (int k = 0; k < 5; ++k)
            d[k] = Number(f[3 + k]) * length;

        double areaTolerance = 0.01, momentTolerance = 0.01;
        if (kind == KIND_ANGLE) {
            const bool en = f[0].find("AISC") == std::string::npos;
            areaTolerance = 0.015;
            momentTolerance = en ? 0.03 : 0.015; // no toe radius in the outline
        }

        PROF_START();
        PutProfile(static_cast<int16_t>(kind), 0, 0, 0, static_cast<Real32>(d[0]), static_cast<Real32>(d[1]),
                   static_cast<Real32>(d[2]), static_cast<Real32>(d[3]), static_cast<Real32>(d[4]));
        SECT_PROPS();
        const double area = Number(f[8]) * areaUnit;
        const double jx = Number(f[9]) * momentUnit, jy = Number(f[10]) * momentUnit;
        EXPECT_NEAR(SectionProperties.Area, area, areaTolerance * area);
        EXPECT_NEAR(SectionProperties.Jx, jx, momentTolerance * jx);
        EXPECT_NEAR(SectionProperties.Jy, jy, momentTolerance * jy);
        ++rows;
    }
    EXPECT_EQ(rows, 45);
}

} // namespace
