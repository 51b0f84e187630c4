// PNG files: the surface written and read back unchanged, the same pixels giving the same file,
// other colour types read as RGB, and files that are no PNG refused.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/png_image.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

class PngTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        dir = FreshTestFolder("png");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const char *name) const { return (dir / name).string(); }
};

TEST_F(PngTest, WriteThenReadGivesThePixelsBack)
{
    const int32_t w = 7, h = 5;
    std::vector<uint32_t> px(w * h);
    for (size_t i = 0; i < px.size(); i++)
        px[i] = static_cast<uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF);
    ASSERT_TRUE(PngWrite(At("a.png"), px.data(), w, h));
    std::vector<uint32_t> back;
    int32_t bw = 0, bh = 0;
    ASSERT_TRUE(PngRead(At("a.png"), &back, &bw, &bh));
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, h);
    EXPECT_EQ(back, px);
    ASSERT_TRUE(PngWrite(At("b.png"), px.data(), w, h));
    EXPECT_EQ(ReadBytes(At("a.png")), ReadBytes(At("b.png")));
}

TEST_F(PngTest, OtherColourTypesAreReadAsRgb)
{
    // two pixels: opaque red-ish and a half-transparent blue; alpha is dropped, colour kept
    const png_byte rgba[] = {200, 10, 20, 255, 0, 0, 250, 128};
    const png_byte grey[] = {0, 77};
    const struct {
        png_uint_32 format;
        const png_byte *data;
        std::vector<uint32_t> want;
    } cases[] = {
        {PNG_FORMAT_RGBA, rgba, {0xC80A14, 0x0000FA}},
        {PNG_FORMAT_GRAY, grey, {0x000000, 0x4D4D4D}},
    };
    for (const auto &c : cases) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = c.format;
        ASSERT_TRUE(png_image_write_to_file(&image, At("c.png").c_str(), 0, c.data, 0, nullptr));
        std::vector<uint32_t> back;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(PngRead(At("c.png"), &back, &w, &h));
        EXPECT_EQ(back, c.want);
    }
    // a palette image
    const png_byte indices[] = {1, 0};
    const png_byte palette[] = {1, 2, 3, 250, 128, 64};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 2;
    ASSERT_TRUE(png_image_write_to_file(&image, At("p.png").c_str(), 0, indices, 0, palette));
    std::vector<uint32_t> back;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PngRead(At("p.png"), &back, &w, &h));
    EXPECT_EQ(back, (std::vector<uint32_t>{0xFA8040, 0x010203}));
}

TEST_F(PngTest, FaultsAreReportedNotFatal)
{
    std::ofstream(At("not.png")) << "this is no image";
    std::vector<uint32_t> px;
    int32_t w = 0, h = 0;
    EXPECT_FALSE(PngRead(At("not.png"), &px, &w, &h));
    EXPECT_FALSE(PngRead(At("missing.png"), &px, &w, &h));
    const uint32_t one = 0;
    EXPECT_FALSE(PngWrite(At("no/such/dir/x.png"), &one, 1, 1));
    EXPECT_FALSE(PngWrite(At("empty.png"), &one, 0, 1));
    // a cut-off file fails cleanly too
    ASSERT_TRUE(PngWrite(At("whole.png"), &one, 1, 1));
    const std::string bytes = ReadBytes(At("whole.png"));
    std::ofstream(At("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(PngRead(At("cut.png"), &px, &w, &h));
}

} // namespace
