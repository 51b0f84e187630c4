// The section picture's exports: golden SVG, DXF and PNG of three examples; the SVG read as XML and
// the DXF as group-code pairs, their outlines and hatching against the plot file of the same view;
// the group writer's elements; the numbers and colours; the JSON's box and profiles.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "geometry/buffer.h"
#include "geometry/svg_out.h"
#include "section/profiles.h"
#include "tests/exports/export_fixture.h"

namespace {

struct GoldenCase {
    const char *example;
    int16_t view;
    bool light;
    const char *name; // of the DXF; the SVG and the PNG add "_light" in the light print
};
const GoldenCase kGolden[] = {
    {"PLATE.ZEL", 0, false, "plate"},          // one plate, tension and compression
    {"PIPEBOLT.ZEL", 0, true, "pipebolt"},     // rings, a bolt's open strokes, the force mark, light
    {"ANGLES.ZEL", 4, false, "angles_view4"},  // mirrored and turned angles seen in a 3-D view
};

std::vector<double> Numbers(const std::string &text)
{
    std::vector<double> out;
    std::istringstream in(text);
    double v = 0;
    while (in >> v)
        out.push_back(v);
    return out;
}

} // namespace

TEST_F(ExportTest, ThreeExamplesMatchTheReferences)
{
    for (const GoldenCase &c : kGolden) {
        SCOPED_TRACE(c.name);
        StartWith(c.example, c.view);
        const std::string base = std::string("exports/golden/") + c.name;
        const std::string print = base + (c.light ? "_light" : "");
        std::string svg, dxf, error;
        EXPORT_SVG_TEXT(c.light, &svg);
        EXPORT_DXF_TEXT(&dxf);
        EXPECT_TRUE(BytesMatchGolden(print + ".svg", svg));
        EXPECT_TRUE(BytesMatchGolden(base + ".dxf", dxf));
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(EXPORT_PNG_PIXELS(c.light, &pixels, &w, &h, &error)) << error;
        EXPECT_EQ(w, 600);
        EXPECT_EQ(h, 450); // the drawing area alone, without the band
        EXPECT_TRUE(MatchesGolden(print + ".png", pixels.data(), w, h));
        EXPECT_EQ(ExportState.Notes, 0);
        EXPORT_SHUTDOWN();
    }
}

TEST_F(ExportTest, SvgIsWellFormedWithEveryPathInItsColourAndInsideTheBox)
{
    for (bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        StartWith("PIPEBOLT.ZEL", 4);
        std::string svg;
        EXPORT_SVG_TEXT(light, &svg);
        XmlElement root;
        ASSERT_TRUE(ParseXml(svg, &root));
        EXPECT_EQ(root.name, "svg");
        EXPECT_EQ(root.attrs["xmlns"], "http://www.w3.org/2000/svg");
        const std::vector<double> box = Numbers(root.attrs["viewBox"]);
        ASSERT_EQ(box.size(), 4u);
        ASSERT_EQ(root.children.size(), 2u);
        EXPECT_EQ(root.children[0].name, "rect");
        EXPECT_EQ(root.children[0].attrs["fill"], light ? "#ffffff" : "#000000");
        EXPECT_EQ(root.children[1].name, "g");
        std::set<int> classes;
        for (const XmlElement &p : root.children[1].children) {
            const int colour = std::stoi(p.attrs.at("class").substr(1));
            classes.insert(colour);
            char rgb[8];
            std::snprintf(rgb, sizeof rgb, "#%06x", ExportColourRgb(static_cast<int16_t>(colour), light));
            EXPECT_EQ(p.attrs.at("stroke"), rgb) << colour;
        }
        // outlines, hatching, axis and diagram hatching, force mark, fibres and diagram with its values
        EXPECT_EQ(classes, (std::set<int>{10, 11, 12, 14, 15}));
        size_t points = 0;
        for (const Stroke &s : SvgStrokes(root))
            for (const UV &p : s.points) {
                points++;
                EXPECT_TRUE(p.u >= box[0] && p.u <= box[0] + box[2] && -p.v >= box[1] && -p.v <= box[1] + box[3])
                    << p.u << " " << p.v;
            }
        EXPECT_GT(points, 500u);
        EXPORT_SHUTDOWN();
    }
}

// Both files are in view-plane coordinates, as the plot file is: every outline and every hatch line
// of the exports is a stroke of the ".UGF" file of the same view.
TEST_F(ExportTest, OutlinesAreClosedAndLieWhereThePlotFilePutsThem)
{
    struct Case {
        const char *example;
        int16_t view;
        const char *plot;
        size_t closed, open; // the outlines: contours of the profiles, strokes of the bolt symbol
    } cases[] = {
        {"PLATE.ZEL", 0, "plate.UGF", 1, 0},
        {"PLATE.ZEL", 4, "plate_view4.UGF", 1, 0},
        {"PIPEBOLT.ZEL", 0, "pipebolt.UGF", 3, 8},
        {"PIPEBOLT.ZEL", 4, "pipebolt_view4.UGF", 3, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plot);
        const std::vector<Stroke> plot = UgfStrokes(ReadBytes(TestDataPath(std::string("plotfile/golden/") + c.plot)));
        std::vector<Stroke> outlines, hatching;
        for (const Stroke &s : plot) {
            if (s.colour == 15)
                outlines.push_back(s);
            else if (s.colour == 11)
                hatching.push_back(s);
        }
        StartWith(c.example, c.view);

        std::string dxf;
        EXPORT_DXF_TEXT(&dxf);
        std::vector<DxfPair> pairs;
        ASSERT_TRUE(ParseDxf(dxf, &pairs));
        ASSERT_GE(pairs.size(), 8u);
        EXPECT_EQ(pairs[0].value, "SECTION");
        EXPECT_EQ(pairs[1].value, "HEADER");
        EXPECT_EQ(pairs[2].value, "$ACADVER");
        EXPECT_EQ(pairs[3].value, "AC1009");
        EXPECT_EQ(pairs.back().code, 0);
        EXPECT_EQ(pairs.back().value, "EOF");
        std::set<std::string> layers;
        for (size_t k = 0; k + 1 < pairs.size(); k++)
            if (pairs[k].code == 0 && pairs[k].value == "LAYER")
                layers.insert(pairs[k + 1].value);
        EXPECT_EQ(layers, (std::set<std::string>{"OUTLINES", "HATCHING", "AXES", "STRESS"}));

        size_t closed = 0, open = 0, lines = 0;
        for (const DxfEntity &e : DxfEntities(pairs)) {
            ASSERT_TRUE(layers.count(e.values.at(8))) << e.kind;
            const std::string &layer = e.values.at(8);
            if (layer == "OUTLINES" && e.kind == "POLYLINE") {
                const bool isClosed = e.values.at(70) == "1";
                (isClosed ? closed : open)++;
                EXPECT_TRUE(InPlot(e.vertices, isClosed, outlines)) << "polyline of " << e.vertices.size();
            } else if (layer == "OUTLINES" || layer == "HATCHING") {
                ASSERT_EQ(e.kind, "LINE");
                const std::vector<UV> ends = {{DxfReal(e, 10), DxfReal(e, 20)}, {DxfReal(e, 11), DxfReal(e, 21)}};
                EXPECT_TRUE(InPlot(ends, false, layer == "OUTLINES" ? outlines : hatching));
                (layer == "OUTLINES" ? open : lines)++;
            }
        }
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(open, c.open);
        EXPECT_GT(lines, 20u);

        std::string svg;
        EXPORT_SVG_TEXT(false, &svg);
        XmlElement root;
        ASSERT_TRUE(ParseXml(svg, &root));
        size_t svgClosed = 0;
        for (const Stroke &s : SvgStrokes(root)) {
            if (s.colour != 15 && s.colour != 11)
                continue;
            EXPECT_TRUE(InPlot(s.points, s.closed, s.colour == 15 ? outlines : hatching));
            svgClosed += s.closed;
        }
        EXPECT_EQ(svgClosed, c.closed);
        EXPORT_SHUTDOWN();
    }
}

TEST_F(ExportTest, GroupWriterDrawsEachKindOfElement)
{
    StartWith("PLATE.ZEL", 0);
    SVG_BEGIN(SvgBoxRecord{0, 0, 800, 0}, false); // lines 1 wide, the diamond 2 out
    GraphicsDevice.SetColor(14);
    BUF_CLEAR();
    BUF_BEGIN(); // a contour back at its start
    for (const UV &p : std::vector<UV>{{0, 0}, {10, 0}, {10, 5}, {0, 0}})
        BUF_POINT(static_cast<Real32>(p.u), static_cast<Real32>(p.v), 0);
    BUF_END();
    BUF_BEGIN(); // an open line
    BUF_POINT(1, 2, 0);
    BUF_POINT(3, 4, 0);
    BUF_END();
    BUF_BEGIN(); // a lone point
    BUF_POINT(5, 5, 0);
    BUF_END();
    BUF_BEGINPAIRS(); // one pair and an odd point
    BUF_POINT(0, 0, 0);
    BUF_POINT(1, 1, 0);
    BUF_POINT(2, 2, 0);
    BUF_END();
    const size_t before = SvgOut.Document.size();
    SVG_GROUP();
    EXPECT_EQ(SvgOut.Document.substr(before), "<path class=\"c14\" stroke=\"#ffff00\" d=\"M0 0 L10 0 L10 -5 Z\n"
                                              "M1 -2 L3 -4\n"
                                              "M3 -5 L5 -3 L7 -5 L5 -7 Z\n"
                                              "M0 0 L1 -1\"/>\n");
    // a group with nothing to draw leaves nothing
    BUF_CLEAR();
    SVG_GROUP();
    SVG_END();
    EXPECT_TRUE(SvgOut.Document.ends_with("M0 0 L1 -1\"/>\n</g>\n</svg>\n")) << SvgOut.Document;
}

TEST_F(ExportTest, NumbersAndColours)
{
    const struct {
        Real32 v;
        const char *text;
    } numbers[] = {
        {0, "0"}, {-0.0f, "0"}, {-0.0004f, "0"}, {2, "2"}, {1.5f, "1.5"}, {-3.25f, "-3.25"},
        {123.4567f, "123.457"}, {0.1f, "0.1"}, {1e6f, "1000000"}, {-84.135376f, "-84.135"},
    };
    for (const auto &n : numbers)
        EXPECT_EQ(ExportNumber(n.v), n.text) << n.text;

    StartWith("PLATE.ZEL", 0);
    for (int16_t c = 0; c < EXPORT_BASE_COLOURS; c++) {
        EXPECT_EQ(ExportColourRgb(c, false), Palette[c]) << c; // the device's own base colours
        const int16_t printed = ExportLightColour[c];
        // on white: only black, white and the dark colours remain
        EXPECT_TRUE(printed == 0 || printed == 15 || (printed >= 1 && printed <= 7)) << c;
    }
    EXPECT_EQ(ExportColourRgb(0, true), 0xFFFFFFu);
    EXPECT_EQ(ExportColourRgb(15, true), 0x000000u);
    EXPECT_EQ(ExportColourRgb(99, false), 0xFFFFFFu);
    // The layers by the picture's colours.
    EXPECT_EQ(EXPORT_LAYER(15, false), LAYER_OUTLINES);
    EXPECT_EQ(EXPORT_LAYER(11, true), LAYER_HATCHING);
    EXPECT_EQ(EXPORT_LAYER(10, false), LAYER_AXES);
    EXPECT_EQ(EXPORT_LAYER(12, false), LAYER_AXES);
    EXPECT_EQ(EXPORT_LAYER(10, true), LAYER_STRESS);
    EXPECT_EQ(EXPORT_LAYER(14, false), LAYER_STRESS);
}

TEST_F(ExportTest, LightPrintLeavesNoBrightColour)
{
    StartWith("PIPEBOLT.ZEL", 0);
    std::vector<uint32_t> dark, light;
    int32_t w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(EXPORT_PNG_PIXELS(false, &dark, &w, &h, &error)) << error;
    ASSERT_TRUE(EXPORT_PNG_PIXELS(true, &light, &w, &h, &error)) << error;
    ASSERT_EQ(dark.size(), light.size());
    std::set<uint32_t> seen(light.begin(), light.end());
    for (int16_t c = 8; c <= 14; c++)
        EXPECT_EQ(seen.count(ExportBaseRgb[c]), 0u) << c;
    // pixel for pixel the same picture, each colour replaced by its own
    for (size_t i = 0; i < dark.size(); i++) {
        const uint32_t *c = std::find(ExportBaseRgb, ExportBaseRgb + EXPORT_BASE_COLOURS, dark[i]);
        const uint32_t want = c == ExportBaseRgb + EXPORT_BASE_COLOURS
                                  ? dark[i]
                                  : ExportColourRgb(static_cast<int16_t>(c - ExportBaseRgb), true);
        ASSERT_EQ(light[i], want) << i;
    }
}

TEST_F(ExportTest, JsonHoldsTheBoxAndEveryProfile)
{
    StartWith("PIPEBOLT.ZEL", 0);
    const nlohmann::json j = nlohmann::json::parse(CALC_JSON(result));
    const nlohmann::json &profiles = j["Profiles"];
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0]["Name"], "pipe");
    EXPECT_EQ(profiles[0]["D"][0], 168.3);
    EXPECT_NEAR(profiles[0]["Area"].get<double>(), 4028.72, 0.01);
    EXPECT_EQ(profiles[1]["Name"], "rectangle");
    EXPECT_EQ(profiles[1]["Area"], 1760);
    EXPECT_EQ(profiles[1]["Xc"], 0);
    EXPECT_EQ(profiles[1]["Yc"], 139.15);
    EXPECT_EQ(profiles[2]["Kind"], 7);
    EXPECT_EQ(profiles[2]["Name"], "bolt");
    EXPECT_EQ(profiles[2]["Angle"], 90);
    EXPECT_EQ(profiles[2]["Area"], 0); // a drawing symbol
    // the box holds the bolt's head as well as the lug
    EXPECT_EQ(j["BBox"]["XMax"], 84.15);
    EXPECT_EQ(j["BBox"]["YMax"], 194.15);
    EXPECT_NEAR(j["BBox"]["YMin"].get<double>(), -84.15, 0.01);
    // the areas add up to the section's
    EXPECT_NEAR(profiles[0]["Area"].get<double>() + 1760, j["Area"].get<double>(), 0.01);

    PROF_START(); // an empty section: no box, no profiles, and still a picture of the overlay
    CALC_SECTION("empty", &result);
    const nlohmann::json e = nlohmann::json::parse(CALC_JSON(result));
    EXPECT_TRUE(e["BBox"].is_null());
    EXPECT_TRUE(e["Profiles"].is_array() && e["Profiles"].empty());
    std::string svg, dxf;
    EXPORT_SVG_TEXT(false, &svg);
    XmlElement root;
    EXPECT_TRUE(ParseXml(svg, &root));
    EXPORT_DXF_TEXT(&dxf);
    std::vector<DxfPair> pairs;
    EXPECT_TRUE(ParseDxf(dxf, &pairs));
}

// The reader behind the well-formedness checks turns faulty documents down.
TEST_F(ExportTest, XmlCheckRejectsFaultyDocuments)
{
    XmlElement root;
    EXPECT_TRUE(ParseXml("<?xml version=\"1.0\"?>\n<!-- c --><a b=\"1\" c='&lt;'><d/>text</a>\n", &root));
    for (const char *bad : {
             "<a><b></a>",            // crossed tags
             "<a b=1/>",              // an unquoted value
             "<a b=\"1\" b=\"2\"/>",  // a repeated attribute
             "<a/><b/>",              // two roots
             "<a b=\"<\"/>",          // "<" in a value
             "<a>&nbsp;</a>",         // an entity XML does not know
             "<a><!-- x -- y --></a>", // "--" inside a comment
             "<a>",                   // no end tag
             "",                      // no root
         }) {
        XmlElement e;
        EXPECT_FALSE(ParseXml(bad, &e)) << bad;
    }
}
