// The geometry buffer: the scratch store of one group of points, polyline elements and text labels
// through which every figure passes, with its overflow files "BUF.TMP" and "BUFN.TMP".
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/host_replace.h"
#include "base/numbers.h"
#include "base/text866.h"

enum : int16_t { ELEMENT_POLYLINE = 1, ELEMENT_SEGMENT_PAIRS = 2 };

constexpr int BUF_MEMORY_POINTS = 1400;  // points 1..1400 in memory
constexpr int BUF_MEMORY_ENTRIES = 200;  // entries 0..200 in memory
constexpr int BUF_MAX_LABELS = 32;
constexpr int BUF_LABEL_LENGTH = 80;

struct BufferLabelRecord {
    uint8_t length;
    char text[BUF_LABEL_LENGTH];
    Real32 p1[3], p2[3], p3[3]; // lower-left, lower-right, upper-left corners
    uint8_t glyphSet;
};

struct OverflowFileRecord {
    bool open;              // created on the first write that needs it, open until the program ends
    bool failed;            // a failure has been reported once this run
    HostScratchRecord host; // the file on the disk, erased at shutdown where it was made, if still ours
};

struct GeometryBufferRecord {
    Real32 *X, *Y, *Z;                       // 1401 floats each, index = point number
    int16_t PointCount;
    int16_t Start[BUF_MEMORY_ENTRIES + 1];   // entries 0..200; entry 0's start = element count
    uint8_t Kind[BUF_MEMORY_ENTRIES + 1];
    uint8_t Colour[BUF_MEMORY_ENTRIES + 1];
    int16_t ElementCount;
    BufferLabelRecord *Labels;               // 32 labels, numbered 1..32 at index 0..31
    int16_t TextCount;
    int16_t CurrentColour;
    bool Incomplete;                         // something of this group could not be stored
    bool Dropped;                            // something of any group could not be stored or read back
                                             // since BUF_START (its users clear it before a picture)
    bool LimitReported;                      // a refusal at the 16-bit or label limits was shown this run
    OverflowFileRecord PointFile;            // "BUF.TMP"
    OverflowFileRecord EntryFile;            // "BUFN.TMP"
};
extern GeometryBufferRecord GeometryBuffer;

// How the buffer's messages (the opening of an overflow file, a failure, a refusal) reach the user:
// BUF_START sets it to the prompt line, row 0. Tests may collect the messages instead.
extern void (*BufferMessage)(const Text &text);
// How the opening of an overflow file, which loses nothing, is told: the prompt line as well after
// BUF_START; a batch run may keep it to itself.
extern void (*BufferNote)(const Text &text);
// The folder the overflow files are made in, UTF-8: empty (BUF_START's choice) for the current one.
extern std::string BufferFolder;

// Start and end of the buffer's life (allocation, files closed and erased).
void BUF_START(void);
void BUF_SHUTDOWN(void);

// Recording one group. A group holds at most 32767 points, 32766 elements and 32 labels: a point,
// element or label beyond that is refused, the group is marked Incomplete and the first refusal of
// the run is shown. An overflow file that cannot be created, written or read is reported once per
// file and run; what could not be stored is dropped and the group is marked Incomplete, so that its
// users can leave it out. The overflow files are read and written a block at a time: a failure to
// write shows when the block goes to the disk, at the latest when the group ends (BUF_END, and
// BUF_CLEAR for a group left without its end) or before the file is read. BUF_CLEAR starts a
// complete group again.
void BUF_CLEAR(void);
void BUF_BEGIN(void);
void BUF_BEGINPAIRS(void);
// BUF_POINT (below, inline: it stands in every arc's loop) appends one point to the current element.
void BUF_END(void);
// Points, entries and labels by number; a number outside the store is ignored, and a read that
// cannot be served leaves the outputs as they were. The points in memory are read and written inline,
// as they stand in every loop over a group; the others go through the overflow file.
void BUF_PUT_BEYOND(int16_t i, Real32 x, Real32 y, Real32 z);
void BUF_GET_BEYOND(int16_t i, Real32 *x, Real32 *y, Real32 *z);
// A coordinate beyond the 32-bit range (a point of a section whose figures go beyond it) is held
// at the largest value and counted as held, so that the picture's extents, and a view fitted to
// them, stay finite.
inline void BUF_PUT(int16_t i, Real32 x, Real32 y, Real32 z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        x = SaturatedReal32(x);
        y = SaturatedReal32(y);
        z = SaturatedReal32(z);
    }
    if (i >= 0 && i <= BUF_MEMORY_POINTS) {
        GeometryBuffer.X[i] = x;
        GeometryBuffer.Y[i] = y;
        GeometryBuffer.Z[i] = z;
        return;
    }
    BUF_PUT_BEYOND(i, x, y, z);
}
inline void BUF_GET(int16_t i, Real32 *x, Real32 *y, Real32 *z)
{
    if (i >= 0 && i <= BUF_MEMORY_POINTS) {
        *x = GeometryBuffer.X[i];
        *y = GeometryBuffer.Y[i];
        *z = GeometryBuffer.Z[i];
        return;
    }
    BUF_GET_BEYOND(i, x, y, z);
}
// Whether x[0..count-1] and y[0..count-1] are all finite: one pass over their bits that the compiler
// runs four at a time, for loops that write many points and hold the few beyond the 32-bit range
// afterwards.
inline bool BUF_ALL_FINITE(const Real32 *x, const Real32 *y, int count)
{
    // |v| is below infinity exactly when its bits without the sign, plus one step of the exponent,
    // stay below the sign bit
    uint32_t seen = 0;
    for (int k = 0; k < count; k++) {
        uint32_t bx, by;
        std::memcpy(&bx, x + k, sizeof bx);
        std::memcpy(&by, y + k, sizeof by);
        seen |= ((bx & 0x7fffffffu) + 0x00800000u) | ((by & 0x7fffffffu) + 0x00800000u);
    }
    return (seen & 0x80000000u) == 0;
}
// A point beyond those in memory, or one the group refuses.
void BUF_POINT_BEYOND(Real32 x, Real32 y, Real32 z);
inline void BUF_POINT(Real32 x, Real32 y, Real32 z)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (g.PointCount >= 0 && g.PointCount < BUF_MEMORY_POINTS) {
        g.PointCount += 1;
        BUF_PUT(g.PointCount, x, y, z);
        return;
    }
    BUF_POINT_BEYOND(x, y, z);
}
void BUF_PUTNA(int16_t a, int16_t start, int16_t kind, int16_t colour);
void BUF_GETNA(int16_t a, int16_t *start, int16_t *kind, int16_t *colour);
void BUF_ELEMENT(int16_t i, int16_t *start, int16_t *last, int16_t *kind, int16_t *colour);
void BUF_RANGE(int16_t i, int16_t *start, int16_t *last);
void BUF_VIEWPOINT(int16_t i, Real32 *x, Real32 *y, Real32 *z, Real32 *u, Real32 *v);
void BUF_TEXT(const Text &s, const Real32 p1[3], const Real32 p2[3], const Real32 p3[3], int16_t glyphSet);
void BUF_GETTEXT(int16_t k, Text *s, Real32 p1[3], Real32 p2[3], Real32 p3[3], int16_t *glyphSet);

// Primitive recording.
void BUF_ARC(Real32 p0x, Real32 p0y, Real32 p0z, Real32 ux, Real32 uy, Real32 uz, Real32 vx, Real32 vy,
             Real32 vz, Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n);
void BUF_CIRCLE(Real32 p0x, Real32 p0y, Real32 p0z, Real32 ux, Real32 uy, Real32 uz, Real32 vx, Real32 vy,
                Real32 vz, Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n);
void BUF_LABEL(const Text &s, Real32 x, Real32 y, Real32 z, Real32 sinA, Real32 cosA, Real32 h, Real32 w,
               int16_t glyphSet);
