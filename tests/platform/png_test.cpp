// PNG files: the surface written and read back unchanged, the same pixels giving the same file, a
// surface of few colours as a palette image that zlib itself inflates to the same pixels, the scan of
// runs, other colour types read as RGB, and files that are no PNG refused.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "platform/png_image.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

uint32_t BigEndian(const std::string &b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 | static_cast<uint8_t>(b[at + 3]);
}

// The pixels of an unfiltered palette file of 4 or 8 bits, decoded here with zlib's own inflate
// (which checks the stream's checksum), apart from libpng; false for any other file.
bool DecodePalette(const std::string &file, int32_t *depth, std::vector<uint32_t> *pixels)
{
    std::string idat;
    std::vector<uint32_t> palette;
    uint32_t w = 0, h = 0;
    int colour = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = BigEndian(file, at);
        const std::string kind = file.substr(at + 4, 4), body = file.substr(at + 8, length);
        if (kind == "IHDR") {
            w = BigEndian(body, 0);
            h = BigEndian(body, 4);
            *depth = static_cast<uint8_t>(body[8]);
            colour = static_cast<uint8_t>(body[9]);
        } else if (kind == "PLTE") {
            for (size_t i = 0; i + 2 < body.size(); i += 3)
                palette.push_back(BigEndian(body.substr(i, 3) + '\0', 0) >> 8);
        } else if (kind == "IDAT") {
            idat += body;
        }
        at += 12 + length;
    }
    if (colour != 3 || (*depth != 4 && *depth != 8))
        return false;
    const size_t stride = (static_cast<size_t>(w) * *depth + 7) / 8 + 1;
    std::vector<Bytef> raw(stride * h + 1);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef *>(idat.data()), idat.size()) != Z_OK ||
        size != stride * h)
        return false;
    pixels->clear();
    for (uint32_t y = 0; y < h; y++) {
        const Bytef *row = raw.data() + stride * y;
        if (row[0] != 0)
            return false;
        for (uint32_t x = 0; x < w; x++) {
            const uint32_t i = *depth == 8 ? row[1 + x] : (row[1 + x / 2] >> (x % 2 ? 0 : 4)) & 15;
            if (i >= palette.size())
                return false;
            pixels->push_back(palette[i]);
        }
    }
    return true;
}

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

TEST_F(PngTest, FewColoursMakeAPaletteImageOfTheSamePixels)
{
    // colour k of a surface of n colours
    const auto colours = [](uint32_t n) {
        return [n](size_t i, int32_t) { return static_cast<uint32_t>((i % n) * 0x010305u & 0xFFFFFF); };
    };
    const struct {
        const char *name;
        int32_t w, h;
        std::function<uint32_t(size_t, int32_t)> pixel;  // of the index and the width
        int depth, colourType;
    } cases[] = {
        {"one pixel", 1, 1, [](size_t, int32_t) { return 0xFF00FFu; }, 4, 3},
        // odd width: the last pixel of each row fills half a byte
        {"two colours, odd width", 7, 5, [](size_t i, int32_t) { return i % 3 ? 0x0000FFu : 0u; }, 4, 3},
        // black runs longer than a match and across rows, broken by single pixels
        {"long runs", 1003, 4, [](size_t i, int32_t) { return i % 977 == 5 ? 0xFFFFFFu : 0u; }, 4, 3},
        {"runs of every length", 311, 9,
         [](size_t i, int32_t) {
             size_t start = 0, len = 1;
             while (start + len <= i)
                 start += len++;
             return len % 2 ? 0x808080u : 0x00FFFFu;
         },
         4, 3},
        {"16 colours", 40, 3, colours(16), 4, 3},
        {"17 colours", 40, 3, colours(17), 8, 3},
        {"256 colours", 300, 2, colours(256), 8, 3},
        {"257 colours", 300, 2, colours(257), 8, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> px(static_cast<size_t>(c.w) * c.h);
        for (size_t i = 0; i < px.size(); i++)
            px[i] = c.pixel(i, c.w);
        std::string bytes;
        ASSERT_TRUE(PngEncode(px.data(), c.w, c.h, &bytes));
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[24], c.depth);
        EXPECT_EQ(bytes[25], c.colourType);
        ASSERT_TRUE(PngWrite(At("f.png"), px.data(), c.w, c.h));
        EXPECT_EQ(ReadBytes(At("f.png")), bytes);
        std::vector<uint32_t> back;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(PngRead(At("f.png"), &back, &w, &h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(back, px);
        if (c.colourType == 3) {
            std::vector<uint32_t> own;
            int32_t depth = 0;
            ASSERT_TRUE(DecodePalette(bytes, &depth, &own));
            EXPECT_EQ(own, px);
        }
    }
}

TEST_F(PngTest, TheRunScanFindsEveryRunsEnd)
{
    // rows of runs of random lengths and colours at every alignment, the scan checked at each
    // pixel against a plain search, with and without the wide vectors
    std::mt19937 random(7);
    for (int trial = 0; trial < 40; trial++) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 700);
        std::vector<uint32_t> storage(static_cast<size_t>(width) + 1);
        uint32_t *row = storage.data() + trial % 2; // not always on a 16-byte boundary
        for (int32_t x = 0; x < width;) {
            const int32_t n = 1 + static_cast<int32_t>(random() % (trial % 3 ? 90 : 4));
            const uint32_t c = random() % 3;
            for (int32_t k = 0; k < n && x < width; k++)
                row[x++] = c;
        }
        for (int32_t x = 1; x <= width; x++) {
            int32_t end = x;
            while (end < width && row[end] == row[x - 1])
                end++;
            ASSERT_EQ(PngRunEnd(row, x, width, false), end) << "width " << width << " at " << x;
            ASSERT_EQ(PngRunEnd(row, x, width, true), end) << "width " << width << " at " << x;
        }
    }
}

TEST_F(PngTest, OtherColourTypesAreReadAsRgb)
{
    // two pixels: opaque red-ish and a half-transparent blue; alpha is dropped, colour kept
    const png_byte rgba[] = {200, 10, 20, 255, 0, 0, 250, 128};
    const png_byte grey[] = {0, 77};
    // The wanted pixels are the bytes in hexadecimal: 200, 10, 20 is 0xC80A14, and grey 77 is 0x4D
    // in all three channels. The blue stays 0xFA although its alpha is 128, so it is not blended
    // with a background.
    const struct {
        png_uint_32 format;
        const png_byte *data;
        std::vector<uint32_t> want;
    } cases[] = {
        {PNG_FORMAT_RGBA, rgba, {0xC80A14, 0x0000FA}},
        {PNG_FORMAT_GRAY, grey, {0x000000, 0x4D4D4D}},
    };
    for (const auto &c : cases) {
        // libpng's simplified interface expects a cleared structure with the version set before it
        // is used. The zero row stride in the call below means tightly packed rows.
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
