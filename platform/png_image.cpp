// PNG files of the surface through libpng: written as 8-bit RGB with fixed settings and no time or
// text chunks, so the same pixels give the same file; read from any colour type into 0xRRGGBB.
#include "platform/png_image.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace {

constexpr int32_t PNG_SIDE_MAX = 16384; // larger images are refused rather than allocated

// libpng's faults end in the long jump back to the caller, which reports them by its result; no
// text goes to stderr, and warnings are dropped.
void Fault(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp) {}

// The bytes libpng writes, kept in memory.
void KeepBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), length);
}

void NoFlush(png_structp) {}

// The libpng work of writing, apart from any object with a destructor, so that libpng's long jump
// on an error skips nothing. row holds width * 3 bytes. The bytes go to f, or to *bytes when f is
// null.
bool WriteRows(std::FILE *f, std::string *bytes, const uint32_t *pixels, int32_t width, int32_t height,
               png_bytep row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fault, Warning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (f != nullptr)
        png_init_io(png, f);
    else
        png_set_write_fn(png, bytes, KeepBytes, NoFlush);
    // The fastest level and runs of equal bytes: the images are mostly long runs of one colour, and
    // the tests compare pixels, not bytes.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; y++) {
        const uint32_t *src = pixels + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; x++) {
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The libpng work of reading, in two steps apart from any object with a destructor: the header
// with the transforms to 8-bit RGB, then the rows into data, which the caller sized from the header.
struct ReadState {
    png_structp png;
    png_infop info;
};

bool ReadHeader(std::FILE *f, ReadState *s, int32_t *width, int32_t *height)
{
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fault, Warning);
    if (s->png == nullptr)
        return false;
    s->info = png_create_info_struct(s->png);
    if (s->info == nullptr) {
        png_destroy_read_struct(&s->png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(s->png))) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }
    png_init_io(s->png, f);
    png_set_user_limits(s->png, PNG_SIDE_MAX, PNG_SIDE_MAX);
    png_read_info(s->png, s->info);
    // every colour type becomes 8-bit RGB: palettes and grey expanded, 16 bits cut, alpha dropped
    png_set_expand(s->png);
    png_set_strip_16(s->png);
    png_set_gray_to_rgb(s->png);
    png_set_strip_alpha(s->png);
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    *width = static_cast<int32_t>(png_get_image_width(s->png, s->info));
    *height = static_cast<int32_t>(png_get_image_height(s->png, s->info));
    if (png_get_rowbytes(s->png, s->info) != static_cast<size_t>(*width) * 3) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }
    return true;
}

bool ReadBody(ReadState *s, int32_t height, png_bytep data, png_bytepp rows, size_t stride)
{
    if (setjmp(png_jmpbuf(s->png))) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return false;
    }
    for (int32_t y = 0; y < height; y++)
        rows[y] = data + static_cast<size_t>(y) * stride;
    png_read_image(s->png, rows);
    png_read_end(s->png, nullptr);
    png_destroy_read_struct(&s->png, &s->info, nullptr);
    return true;
}

} // namespace

bool PngWrite(const std::string &path, const uint32_t *pixels, int32_t width, int32_t height)
{
    if (pixels == nullptr || width < 1 || height < 1 || width > PNG_SIDE_MAX || height > PNG_SIDE_MAX)
        return false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = WriteRows(f, nullptr, pixels, width, height, row.data());
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

bool PngEncode(const uint32_t *pixels, int32_t width, int32_t height, std::string *bytes)
{
    bytes->clear();
    if (pixels == nullptr || width < 1 || height < 1 || width > PNG_SIDE_MAX || height > PNG_SIDE_MAX)
        return false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    return WriteRows(nullptr, bytes, pixels, width, height, row.data());
}

bool PngRead(const std::string &path, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    ReadState s{nullptr, nullptr};
    int32_t w = 0, h = 0;
    if (!ReadHeader(f, &s, &w, &h)) {
        std::fclose(f);
        return false;
    }
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<png_byte> data(stride * h);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    const bool ok = ReadBody(&s, h, data.data(), rows.data(), stride);
    std::fclose(f);
    if (!ok)
        return false;
    pixels->resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels->size(); i++)
        (*pixels)[i] = (static_cast<uint32_t>(data[3 * i]) << 16) | (static_cast<uint32_t>(data[3 * i + 1]) << 8) |
                       data[3 * i + 2];
    *width = w;
    *height = h;
    return true;
}
