// The geometry buffer: points 1..1400 and entries 0..200 in memory, the rest in the overflow files
// "BUF.TMP" (4-byte float records) and "BUFN.TMP" (2-byte integer records), little-endian.
#include "geometry/buffer.h"

#include <cstring>
#include <new>

#include "device/graphics_device.h"
#include "base/runtime_error.h"
#include "toolkit/screen.h"
#include "view/projection.h"

GeometryBufferRecord GeometryBuffer;
void (*BufferMessage)(const Text &text);
void (*BufferNote)(const Text &text);
std::string BufferFolder;

namespace {

constexpr int kMaxPoints = 32767;   // PointCount is 16-bit
constexpr int kMaxElements = 32766; // the end marker, entry ElementCount + 1, must fit in 16 bits
constexpr uint32_t kPlaceStart = 0x0301;

// Row 0 clears the prompt band first.
void PromptMessage(const Text &text) { ShowPrompt(0, text); }

void Message(const char *utf8) { BufferMessage(Cp866(utf8)); }

// The opening of an overflow file, which loses nothing.
void Note(const char *utf8) { BufferNote(Cp866(utf8)); }

// Something of the group could not be stored: the group is incomplete, and so is the picture it
// belongs to.
void MarkIncomplete(void)
{
    GeometryBuffer.Incomplete = true;
    GeometryBuffer.Dropped = true;
}

// A failure on an overflow file: shown once per file and run, with a pause so that it can be read;
// the data concerned are dropped and the group is marked incomplete, and the program goes on.
void FileFailure(OverflowFileRecord *f, const char *utf8)
{
    MarkIncomplete();
    if (f->failed)
        return;
    f->failed = true;
    Message(utf8);
    GraphicsDevice.Delay(500);
}

// A producer went past a 16-bit count or the label store: the input is refused, the group marked
// incomplete, and the first refusal of the run is shown.
void LimitRefusal(const char *utf8)
{
    MarkIncomplete();
    if (GeometryBuffer.LimitReported)
        return;
    GeometryBuffer.LimitReported = true;
    Message(utf8);
    GraphicsDevice.Delay(500);
}

// Creates an overflow file in BufferFolder (as a scratch file of the run: never written through a
// link into another file, erased at shutdown where it was made and only if still ours).
bool CreateOverflowFile(OverflowFileRecord *f, const char *name)
{
    const std::string path = BufferFolder.empty() ? std::string(name) : BufferFolder + "/" + name;
    if (!HostScratchCreate(path.c_str(), &f->host))
        return false;
    f->open = true;
    return true;
}

void CloseAndErase(OverflowFileRecord *f)
{
    HostScratchErase(&f->host);
    f->open = false;
    f->failed = false;
}

// The records of an overflow file go through its region held in memory (the host's scratch file):
// a group written point by point reaches the disk a block at a time.
void PutFloats(uint8_t *b, const Real32 *values, int n)
{
    for (int k = 0; k < n; k++) {
        uint32_t bits;
        std::memcpy(&bits, &values[k], sizeof bits);
        b[4 * k] = static_cast<uint8_t>(bits);
        b[4 * k + 1] = static_cast<uint8_t>(bits >> 8);
        b[4 * k + 2] = static_cast<uint8_t>(bits >> 16);
        b[4 * k + 3] = static_cast<uint8_t>(bits >> 24);
    }
}

Real32 FloatAt(const uint8_t *b)
{
    const uint32_t bits = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    Real32 value;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

void PutInt16s(uint8_t *b, const int16_t *values, int n)
{
    for (int k = 0; k < n; k++) {
        const uint16_t bits = static_cast<uint16_t>(values[k]);
        b[2 * k] = static_cast<uint8_t>(bits);
        b[2 * k + 1] = static_cast<uint8_t>(bits >> 8);
    }
}

int16_t Int16At(const uint8_t *b) { return static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8)); }

// Writes out what an open file holds in memory; a failure is that file's write failure, so that the
// group that lost the bytes is marked before anyone reads it.
void FlushFile(OverflowFileRecord *f, const char *writeFailure)
{
    if (f->open && !HostScratchFlush(&f->host))
        FileFailure(f, writeFailure);
}

template <typename T> T *Allocate(size_t n)
{
    T *p = new (std::nothrow) T[n]();
    if (!p)
        RunTimeError(203, kPlaceStart);
    return p;
}

void BeginElement(int16_t sign, int16_t kind)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (g.ElementCount >= kMaxElements) {
        LimitRefusal("BUF_BEGIN-Слишком много элементов");
        return;
    }
    if (g.PointCount >= kMaxPoints) {
        // The element's first point could never be stored, nor its number written.
        LimitRefusal("BUF_POINT-Слишком много точек");
        return;
    }
    g.ElementCount += 1;
    g.Start[0] = g.ElementCount;
    BUF_PUTNA(g.ElementCount, static_cast<int16_t>(sign * (g.PointCount + 1)), kind, g.CurrentColour);
}

} // namespace

void BUF_START(void)
{
    GeometryBufferRecord &g = GeometryBuffer;
    BUF_SHUTDOWN(); // a second start releases what the first one made
    g.X = Allocate<Real32>(BUF_MEMORY_POINTS + 1);
    g.Y = Allocate<Real32>(BUF_MEMORY_POINTS + 1);
    g.Z = Allocate<Real32>(BUF_MEMORY_POINTS + 1);
    g.Labels = Allocate<BufferLabelRecord>(BUF_MAX_LABELS);
    g.PointCount = 0;
    for (int a = 0; a <= BUF_MEMORY_ENTRIES; a++) {
        g.Start[a] = 0;
        g.Kind[a] = 0;
        g.Colour[a] = 0;
    }
    g.ElementCount = 0;
    g.TextCount = 0;
    g.CurrentColour = 15;
    g.Incomplete = false;
    g.Dropped = false;
    g.LimitReported = false;
    BufferMessage = PromptMessage;
    BufferNote = PromptMessage;
    BufferFolder.clear();
}

void BUF_SHUTDOWN(void)
{
    GeometryBufferRecord &g = GeometryBuffer;
    CloseAndErase(&g.PointFile);
    CloseAndErase(&g.EntryFile);
    delete[] g.X;
    delete[] g.Y;
    delete[] g.Z;
    delete[] g.Labels;
    g.X = g.Y = g.Z = nullptr;
    g.Labels = nullptr;
}

void BUF_CLEAR(void)
{
    GeometryBufferRecord &g = GeometryBuffer;
    // what a group left without its end wrote: a failure is still told, and counts as dropped
    FlushFile(&g.PointFile, "BUF_PUT-Ошибка записи файла");
    FlushFile(&g.EntryFile, "BUF_PUTNA-Ошибка записи файла");
    g.PointCount = 0;
    g.ElementCount = 0;
    g.Start[0] = 0;
    g.TextCount = 0;
    g.CurrentColour = GraphicsDevice.GetColor();
    g.Incomplete = false;
}

void BUF_BEGIN(void) { BeginElement(1, ELEMENT_POLYLINE); }

void BUF_BEGINPAIRS(void) { BeginElement(-1, ELEMENT_SEGMENT_PAIRS); }

void BUF_POINT_BEYOND(Real32 x, Real32 y, Real32 z)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (g.PointCount >= kMaxPoints) {
        LimitRefusal("BUF_POINT-Слишком много точек");
        return;
    }
    g.PointCount += 1;
    BUF_PUT(g.PointCount, x, y, z);
}

void BUF_END(void)
{
    GeometryBufferRecord &g = GeometryBuffer;
    g.Start[0] = g.ElementCount;
    int16_t start = 0, kind = ELEMENT_POLYLINE, colour = g.CurrentColour;
    BUF_GETNA(g.ElementCount, &start, &kind, &colour);
    int32_t end = g.PointCount + 1;
    if (end > kMaxPoints) {
        // A full store leaves no number for the end marker: the last point falls outside the group.
        LimitRefusal("BUF_POINT-Слишком много точек");
        end = kMaxPoints;
    }
    BUF_PUTNA(static_cast<int16_t>(g.ElementCount + 1), static_cast<int16_t>(end), kind, colour);
    // A failure to write the group's points shows here at the latest, while the group is still the
    // current one.
    FlushFile(&g.PointFile, "BUF_PUT-Ошибка записи файла");
    FlushFile(&g.EntryFile, "BUF_PUTNA-Ошибка записи файла");
}

void BUF_PUT_BEYOND(int16_t i, Real32 x, Real32 y, Real32 z)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (i < 0) {
        MarkIncomplete();
        return;
    }
    OverflowFileRecord *f = &g.PointFile;
    if (!f->open) {
        if (f->failed) {
            MarkIncomplete();
            return;
        }
        Note("BUF_PUT-Открытие файла");
        GraphicsDevice.Delay(500);
        if (!CreateOverflowFile(f, "BUF.TMP")) {
            FileFailure(f, "BUF_PUT-Ошибка создания файла");
            return;
        }
    }
    // records r + 1 to r + 3, of 4 bytes each
    const int32_t r = 3 * (static_cast<int32_t>(i) - BUF_MEMORY_POINTS);
    const Real32 values[3] = {x, y, z};
    uint8_t b[12];
    PutFloats(b, values, 3);
    if (!HostScratchWrite(&f->host, 4 * (r + 1), b, sizeof b))
        FileFailure(f, "BUF_PUT-Ошибка записи файла");
}

void BUF_GET_BEYOND(int16_t i, Real32 *x, Real32 *y, Real32 *z)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (i < 0)
        return;
    OverflowFileRecord *f = &g.PointFile;
    if (!f->open) {
        // After a failure has been shown the points were dropped: nothing more to say.
        if (!f->failed)
            Message("BUF_GET-Файл не открыт");
        GeometryBuffer.Dropped = true;
        return;
    }
    FlushFile(f, "BUF_PUT-Ошибка записи файла");
    const int32_t r = 3 * (static_cast<int32_t>(i) - BUF_MEMORY_POINTS);
    if (4 * (r + 4) > HostScratchLength(f->host))
        return; // past the file's end
    uint8_t b[12];
    if (!HostScratchRead(&f->host, 4 * (r + 1), b, sizeof b)) {
        FileFailure(f, "BUF_GET-Ошибка чтения файла");
        return;
    }
    *x = FloatAt(b);
    *y = FloatAt(b + 4);
    *z = FloatAt(b + 8);
}

void BUF_PUTNA(int16_t a, int16_t start, int16_t kind, int16_t colour)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (a < 0) {
        MarkIncomplete();
        return;
    }
    if (a <= BUF_MEMORY_ENTRIES) {
        g.Start[a] = start;
        g.Kind[a] = static_cast<uint8_t>(kind & 0xFF);
        g.Colour[a] = static_cast<uint8_t>(colour & 0xFF);
        return;
    }
    OverflowFileRecord *f = &g.EntryFile;
    if (!f->open) {
        if (f->failed) {
            MarkIncomplete();
            return;
        }
        Note("BUF_PUTNA-Открытие файла");
        GraphicsDevice.Delay(500);
        if (!CreateOverflowFile(f, "BUFN.TMP")) {
            FileFailure(f, "BUF_PUTNA-Ошибка создания файла");
            return;
        }
    }
    // records r to r + 2, of 2 bytes each
    const int32_t r = 3 * (static_cast<int32_t>(a) - BUF_MEMORY_ENTRIES);
    const int16_t values[3] = {start, kind, colour};
    uint8_t b[6];
    PutInt16s(b, values, 3);
    if (!HostScratchWrite(&f->host, 2 * r, b, sizeof b))
        FileFailure(f, "BUF_PUTNA-Ошибка записи файла");
}

void BUF_GETNA(int16_t a, int16_t *start, int16_t *kind, int16_t *colour)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (a < 0)
        return;
    if (a <= BUF_MEMORY_ENTRIES) {
        *start = g.Start[a];
        *kind = g.Kind[a];
        *colour = g.Colour[a];
        return;
    }
    OverflowFileRecord *f = &g.EntryFile;
    if (!f->open) {
        if (!f->failed) {
            Message("BUF_GETNA-Файл не открыт");
            GraphicsDevice.Delay(500);
        }
        GeometryBuffer.Dropped = true;
        return;
    }
    FlushFile(f, "BUF_PUTNA-Ошибка записи файла");
    const int32_t r = 3 * (static_cast<int32_t>(a) - BUF_MEMORY_ENTRIES);
    uint8_t b[6];
    if (!HostScratchRead(&f->host, 2 * r, b, sizeof b)) {
        FileFailure(f, "BUF_GETNA-Ошибка чтения файла");
        return;
    }
    *start = Int16At(b);
    *kind = Int16At(b + 2);
    *colour = Int16At(b + 4);
}

void BUF_ELEMENT(int16_t i, int16_t *start, int16_t *last, int16_t *kind, int16_t *colour)
{
    // An entry that cannot be read, or a number with no entry after it, gives an empty element
    // rather than whatever the caller's variables held.
    int16_t s = 0, k = 0, c = 0;
    int16_t next = 0, nextKind = 0, nextColour = 0;
    if (i >= 0 && i < INT16_MAX) {
        BUF_GETNA(i, &s, &k, &c);
        next = static_cast<int16_t>(s < 0 ? -static_cast<int32_t>(s) : s);
        BUF_GETNA(static_cast<int16_t>(i + 1), &next, &nextKind, &nextColour);
    }
    int32_t end = next < 0 ? -static_cast<int32_t>(next) : next;
    *start = s;
    *last = static_cast<int16_t>(end - 1);
    *kind = k;
    *colour = c;
}

void BUF_RANGE(int16_t i, int16_t *start, int16_t *last)
{
    int16_t kind = 0, colour = 0;
    BUF_ELEMENT(i, start, last, &kind, &colour);
}

void BUF_VIEWPOINT(int16_t i, Real32 *x, Real32 *y, Real32 *z, Real32 *u, Real32 *v)
{
    BUF_GET(i, x, y, z);
    WID_VIEW_UV(*x, *y, *z, u, v);
}

void BUF_TEXT(const Text &s, const Real32 p1[3], const Real32 p2[3], const Real32 p3[3], int16_t glyphSet)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (g.TextCount >= BUF_MAX_LABELS) {
        LimitRefusal("BUF_TEXT-Слишком много надписей");
        return;
    }
    g.TextCount += 1;
    BufferLabelRecord &l = g.Labels[g.TextCount - 1];
    size_t n = s.size() < static_cast<size_t>(BUF_LABEL_LENGTH) ? s.size() : BUF_LABEL_LENGTH;
    l.length = static_cast<uint8_t>(n);
    std::memcpy(l.text, s.data(), n);
    for (int k = 0; k < 3; k++) {
        l.p1[k] = p1[k];
        l.p2[k] = p2[k];
        l.p3[k] = p3[k];
    }
    l.glyphSet = static_cast<uint8_t>(glyphSet & 0xFF);
}

void BUF_GETTEXT(int16_t k, Text *s, Real32 p1[3], Real32 p2[3], Real32 p3[3], int16_t *glyphSet)
{
    if (k < 1 || k > BUF_MAX_LABELS)
        return;
    const BufferLabelRecord &l = GeometryBuffer.Labels[k - 1];
    s->assign(l.text, l.length);
    for (int c = 0; c < 3; c++) {
        p1[c] = l.p1[c];
        p2[c] = l.p2[c];
        p3[c] = l.p3[c];
    }
    *glyphSet = l.glyphSet;
}
