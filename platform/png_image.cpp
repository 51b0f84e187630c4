// PNG files of the surface through libpng: written as a palette image when the surface has at most
// 256 colours, else as 8-bit RGB, with fixed settings and no time or text chunks, so the same pixels
// give the same file; read from any colour type into 0xRRGGBB.
#include "platform/png_image.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A surface of few colours is written as a palette image: 4-bit indices for up to 16 colours, 8-bit
// for up to 256, every row unfiltered. Its image data is deflated here, straight from the runs of
// equal pixels, as one block of the fixed codes in which a run repeats the byte before it (matches
// at distance 1), and the checksum is summed a run at a time. A screen is mostly long runs of one
// colour: a general compressor, even at its fastest, looks at every byte of them again and sums
// them one by one, and took three quarters of a start-up to the first screenshot. The file stays a
// plain PNG that every reader takes.

constexpr int32_t PALETTE_MAX = 256;

// The fixed code of each literal byte and of each match length 3 to 258 with its extra bits, the
// bits in the order they are written (the first bit lowest), and the number of bits.
struct FixedCode {
    uint32_t bits;
    uint32_t count;
};

constexpr uint32_t Reversed(uint32_t code, uint32_t count)
{
    uint32_t r = 0;
    for (uint32_t i = 0; i < count; i++)
        r |= ((code >> i) & 1u) << (count - 1 - i);
    return r;
}

struct FixedCodes {
    FixedCode literal[256];
    FixedCode length[259];   // the length's code and extra bits, then distance 1 (five 0 bits)
};

constexpr FixedCodes MakeFixedCodes()
{
    FixedCodes t{};
    for (uint32_t v = 0; v < 256; v++)
        t.literal[v] = v < 144 ? FixedCode{Reversed(0x30 + v, 8), 8} : FixedCode{Reversed(0x190 + v - 144, 9), 9};
    // the first length of each length symbol 257..285 and the extra bits it takes
    constexpr uint32_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr uint32_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (uint32_t s = 0; s < 29; s++) {
        const uint32_t symbol = 257 + s;
        const FixedCode code = symbol < 280 ? FixedCode{Reversed(symbol - 256, 7), 7}
                                            : FixedCode{Reversed(0xC0 + symbol - 280, 8), 8};
        const uint32_t last = s == 28 ? 258 : base[s + 1] - 1;
        for (uint32_t l = base[s]; l <= last && l <= 258; l++)
            t.length[l] = {code.bits | (l - base[s]) << code.count, code.count + extra[s] + 5};
    }
    return t;
}

constexpr FixedCodes FIXED = MakeFixedCodes();

// The zlib stream of the image data being made: the bytes stored and the bits not yet stored, the
// byte before the next one and how many more copies of it are still to be written, and the
// checksum's two sums.
struct RunDeflate {
    std::unique_ptr<uint8_t[]> out;  // room for the longest stream the data can give
    size_t used;
    uint64_t bits;
    uint32_t count;
    uint32_t last;        // the byte before, 256 before the first
    uint64_t repeats;     // copies of last not yet written
    uint64_t sumA, sumB;  // the checksum's sums, not yet reduced
};

constexpr uint64_t ADLER_BASE = 65521;
constexpr uint64_t SUM_LARGE = 1ull << 40;  // far below where a row's run could overflow the sums

void PutBits(RunDeflate *z, uint32_t bits, uint32_t count)
{
    z->bits |= static_cast<uint64_t>(bits) << z->count;
    z->count += count;
    if (z->count >= 32) {
        uint8_t *p = z->out.get() + z->used;
        p[0] = static_cast<uint8_t>(z->bits);
        p[1] = static_cast<uint8_t>(z->bits >> 8);
        p[2] = static_cast<uint8_t>(z->bits >> 16);
        p[3] = static_cast<uint8_t>(z->bits >> 24);
        z->used += 4;
        z->bits >>= 32;
        z->count -= 32;
    }
}

// The copies of the byte before that are still owed: matches of up to 258 at distance 1, the rest
// of fewer than 3 as literals.
void PutRepeats(RunDeflate *z)
{
    uint64_t n = z->repeats;
    while (n >= 3) {
        const uint32_t l = n > 258 ? 258 : static_cast<uint32_t>(n);
        PutBits(z, FIXED.length[l].bits, FIXED.length[l].count);
        n -= l;
    }
    for (; n > 0; n--)
        PutBits(z, FIXED.literal[z->last].bits, FIXED.literal[z->last].count);
    z->repeats = 0;
}

// A byte other than the one before, the first of n: what is owed of the one before, then its literal.
void PutNewByte(RunDeflate *z, uint32_t v, uint32_t n)
{
    PutRepeats(z);
    PutBits(z, FIXED.literal[v].bits, FIXED.literal[v].count);
    z->last = v;
    z->repeats = n - 1;
}

// n bytes of value v, n at most a row's bytes.
inline void PutRun(RunDeflate *z, uint32_t v, uint32_t n)
{
    // the checksum over n equal bytes at once: A grows by n v, B by n A + v n (n + 1) / 2; both
    // are reduced only when they grow large
    z->sumB += n * z->sumA + static_cast<uint64_t>(v) * n * (n + 1) / 2;
    z->sumA += static_cast<uint64_t>(n) * v;
    if (z->sumB >= SUM_LARGE || z->sumA >= SUM_LARGE) {
        z->sumA %= ADLER_BASE;
        z->sumB %= ADLER_BASE;
    }
    if (v == z->last)
        z->repeats += n;
    else
        PutNewByte(z, v, n);
}

// The stream of rawBytes bytes of data begun: each byte takes at most 9 bits (a match of 3 or more
// at most 18), so the room is the data's size and an eighth, with the header, the block's first and
// last bits and the checksum. False when there is no memory for it.
bool StartDeflate(RunDeflate *z, size_t rawBytes)
{
    z->out.reset(new (std::nothrow) uint8_t[rawBytes + rawBytes / 8 + 16]);
    if (z->out == nullptr)
        return false;
    z->out[0] = 0x78;  // deflate with a 32 KiB window, no dictionary
    z->out[1] = 0x01;
    z->used = 2;
    z->bits = 0;
    z->count = 0;
    z->last = 256;
    z->repeats = 0;
    z->sumA = 1;
    z->sumB = 0;
    PutBits(z, 0x3, 3);  // the final block, fixed codes
    return true;
}

void EndDeflate(RunDeflate *z)
{
    PutRepeats(z);
    PutBits(z, 0, 7);  // the end of the block
    while (z->count > 0) {
        z->out[z->used++] = static_cast<uint8_t>(z->bits);
        z->bits >>= 8;
        z->count = z->count > 8 ? z->count - 8 : 0;
    }
    const uint32_t adler = static_cast<uint32_t>(z->sumB % ADLER_BASE << 16 | z->sumA % ADLER_BASE);
    for (int shift = 24; shift >= 0; shift -= 8)
        z->out[z->used++] = static_cast<uint8_t>(adler >> shift);
}

// The end of the run of pixels equal to row[x - 1] from row[x]: where the processor has 16-byte
// vectors, 4 pixels first, which ends most short runs, then 32 a step while they all match, then 4
// at a time, the first that differs found from the comparison's mask; the last few one by one.
int32_t RunEnd(const uint32_t *row, int32_t x, int32_t width)
{
    const uint32_t c = row[x - 1];
    const uint32_t *p = row + x;
    const uint32_t *const end = row + width;
#if defined(__SSE2__)
    const __m128i same = _mm_set1_epi32(static_cast<int>(c));
    const auto equal = [same](const uint32_t *q) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q)), same);
    };
    if (end - p >= 4) {
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(equal(p)));
        if (mask != 15)
            return x + std::countr_one(static_cast<unsigned>(mask));
        p += 4;
    }
    for (; end - p >= 32; p += 32) {
        const __m128i all = _mm_and_si128(
            _mm_and_si128(_mm_and_si128(equal(p), equal(p + 4)), _mm_and_si128(equal(p + 8), equal(p + 12))),
            _mm_and_si128(_mm_and_si128(equal(p + 16), equal(p + 20)), _mm_and_si128(equal(p + 24), equal(p + 28))));
        if (_mm_movemask_epi8(all) != 0xFFFF)
            break;
    }
    for (; end - p >= 4; p += 4) {
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(equal(p)));
        if (mask != 15)
            return static_cast<int32_t>(p - row) + std::countr_one(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && *p == c)
        p++;
    return static_cast<int32_t>(p - row);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KREMIKA_WIDE_VECTORS 1
// The same with 32-byte vectors, for processors that have them: 8 pixels, then 32 a step, then 8
// at a time, the last few one by one.
[[gnu::target("avx2")]] int32_t RunEndWide(const uint32_t *row, int32_t x, int32_t width)
{
    const uint32_t c = row[x - 1];
    const uint32_t *p = row + x;
    const uint32_t *const end = row + width;
    const __m256i same = _mm256_set1_epi32(static_cast<int>(c));
#define KREMIKA_EQUAL(q) _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(q)), same)
    if (end - p >= 8) {
        const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(KREMIKA_EQUAL(p)));
        if (mask != 0xFF)
            return x + std::countr_one(static_cast<unsigned>(mask));
        p += 8;
    }
    for (; end - p >= 32; p += 32) {
        const __m256i all = _mm256_and_si256(_mm256_and_si256(KREMIKA_EQUAL(p), KREMIKA_EQUAL(p + 8)),
                                             _mm256_and_si256(KREMIKA_EQUAL(p + 16), KREMIKA_EQUAL(p + 24)));
        if (_mm256_movemask_epi8(all) != -1)
            break;
    }
    for (; end - p >= 8; p += 8) {
        const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(KREMIKA_EQUAL(p)));
        if (mask != 0xFF)
            return static_cast<int32_t>(p - row) + std::countr_one(static_cast<unsigned>(mask));
    }
#undef KREMIKA_EQUAL
    while (p < end && *p == c)
        p++;
    return static_cast<int32_t>(p - row);
}
#endif

// The scan of runs for this processor.
using RunEndProc = int32_t (*)(const uint32_t *row, int32_t x, int32_t width);

RunEndProc RunEndHere(bool wide)
{
#if defined(KREMIKA_WIDE_VECTORS)
    __builtin_cpu_init();
    if (wide && __builtin_cpu_supports("avx2"))
        return RunEndWide;
#endif
    (void)wide;
    return RunEnd;
}

// The palette and the bit depth of a palette image of the surface.
struct Palette {
    uint32_t colours[PALETTE_MAX];
    int32_t count;
    int32_t depth;   // 4 or 8
};

// The image data of the surface as indices of depth bits into the palette, which gains the colours
// in the order they first appear; false when they outgrow the depth (or the stream finds no memory:
// the rows of RGB then need none).
bool DeflateIndices(const uint32_t *pixels, int32_t width, int32_t height, Palette *palette, RunDeflate *z)
{
    const int32_t limit = 1 << palette->depth;
    const size_t rowBytes = palette->depth == 4 ? (static_cast<size_t>(width) + 1) / 2 : static_cast<size_t>(width);
    if (!StartDeflate(z, (rowBytes + 1) * height))
        return false;
    const RunEndProc runEnd = RunEndHere(true);
    // the colours of the last run and of the one before, with their indices: runs of a line across
    // the background mostly take the colour of the run before the last
    uint32_t last = 0, before = 0;
    int32_t lastIndex = -1, beforeIndex = -1;
    for (int32_t y = 0; y < height; y++) {
        const uint32_t *row = pixels + static_cast<size_t>(y) * width;
        PutRun(z, 0, 1);  // the row's filter: none
        int32_t pending = -1;  // the left pixel of a 4-bit byte whose right one comes next
        int32_t x = 0;
        while (x < width) {
            const uint32_t c = row[x];
            if (c != last || lastIndex < 0) {
                int32_t i = beforeIndex;
                if (c != before || i < 0) {
                    i = 0;
                    while (i < palette->count && palette->colours[i] != c)
                        i++;
                    if (i == palette->count) {
                        if (i == limit)
                            return false;
                        palette->colours[palette->count++] = c;
                    }
                }
                before = last;
                beforeIndex = lastIndex;
                last = c;
                lastIndex = i;
            }
            const int32_t end = runEnd(row, x + 1, width);
            const uint32_t i = static_cast<uint32_t>(lastIndex);
            if (palette->depth == 8) {
                PutRun(z, i, static_cast<uint32_t>(end - x));
            } else {
                int32_t n = end - x;
                if (pending >= 0) {
                    PutRun(z, static_cast<uint32_t>(pending) << 4 | i, 1);
                    pending = -1;
                    n--;
                }
                if (n >= 2)
                    PutRun(z, i * 17, static_cast<uint32_t>(n / 2));
                if (n & 1)
                    pending = static_cast<int32_t>(i);
            }
            x = end;
        }
        if (pending >= 0)
            PutRun(z, static_cast<uint32_t>(pending) << 4, 1);
    }
    EndDeflate(z);
    return true;
}

// The libpng work of writing, apart from any object with a destructor, so that libpng's long jump
// on an error skips nothing. A palette image takes its image data made already (libpng writes the
// chunks around it); otherwise the pixels go as 8-bit RGB rows, row holding width * 3 bytes. The
// bytes go to f, or to *bytes when f is null.
bool WriteImage(std::FILE *f, std::string *bytes, const uint32_t *pixels, int32_t width, int32_t height,
                const Palette *palette, const RunDeflate *data, png_bytep row)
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
    if (palette != nullptr) {
        png_color colours[PALETTE_MAX];
        for (int32_t i = 0; i < palette->count; i++)
            colours[i] = {static_cast<png_byte>(palette->colours[i] >> 16),
                          static_cast<png_byte>(palette->colours[i] >> 8), static_cast<png_byte>(palette->colours[i])};
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), palette->depth,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, palette->count);
        png_write_info(png, info);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data->out.get(), data->used);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        png_destroy_write_struct(&png, &info);
        return true;
    }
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

// The file's bytes to f or *bytes: a palette image when the surface has at most 256 colours.
bool WritePng(std::FILE *f, std::string *bytes, const uint32_t *pixels, int32_t width, int32_t height)
{
    Palette palette;
    RunDeflate data;
    for (const int32_t depth : {4, 8}) {
        palette.count = 0;
        palette.depth = depth;
        if (DeflateIndices(pixels, width, height, &palette, &data))
            return WriteImage(f, bytes, pixels, width, height, &palette, &data, nullptr);
    }
    data.out.reset();
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    return WriteImage(f, bytes, pixels, width, height, nullptr, nullptr, row.data());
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
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = WritePng(f, nullptr, pixels, width, height);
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
    return WritePng(nullptr, bytes, pixels, width, height);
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

int32_t PngRunEnd(const uint32_t *row, int32_t x, int32_t width, bool wide)
{
    return RunEndHere(wide)(row, x, width);
}
