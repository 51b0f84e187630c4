// Fuzz target of the ".ZEL" reader: any bytes give either a section of at most 50 profiles with
// finite numbers, whose text from the writer reads back and writes again to the same values, or a
// fault with its message and the section in memory as it was.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "section/profile_file.h"
#include "section/profiles.h"
#include "tests/fuzz/fuzz_target.h"
#include "base/text866.h"

namespace fs = std::filesystem;

namespace {

struct ZelFuzzRecord {
    std::string file;                 // the file each input is written to and loaded from (UTF-8)
    ProfileTableRecord sentinelTable; // what the section in memory holds before every load
    LoadCaseRecord sentinelLoad;
};
ZelFuzzRecord ZelFuzz;

[[noreturn]] void Fault(const char *what, const PsetStatus &status)
{
    std::fprintf(stderr, ".ZEL reader: %s (line %d: %s)\n", what, static_cast<int>(status.line),
                 Utf8(status.what).c_str());
    std::abort();
}

bool SameBits(const void *a, const void *b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

// Slots from..to of two tables hold the same profiles, bit for bit.
bool SameSlots(const ProfileTableRecord &a, const ProfileTableRecord &b, int from, int to)
{
    if (from > to)
        return true;
    const size_t n = static_cast<size_t>(to - from + 1);
    const Real32 *const ra[11] = {a.HatchStep, a.HatchAngle, a.D1, a.D2, a.D3, a.D4, a.D5, a.D6, a.X, a.Y, a.Angle};
    const Real32 *const rb[11] = {b.HatchStep, b.HatchAngle, b.D1, b.D2, b.D3, b.D4, b.D5, b.D6, b.X, b.Y, b.Angle};
    for (int k = 0; k < 11; k++)
        if (!SameBits(ra[k] + from, rb[k] + from, n * sizeof(Real32)))
            return false;
    return SameBits(a.Kind + from, b.Kind + from, n * sizeof(int16_t)) &&
           SameBits(a.Mirror + from, b.Mirror + from, n * sizeof(int16_t));
}

bool SameTable(const ProfileTableRecord &a, const ProfileTableRecord &b)
{
    return a.Count == b.Count && a.Current == b.Current && a.HatchingOn == b.HatchingOn &&
           SameBits(&a.DefaultHatchStep, &b.DefaultHatchStep, sizeof(Real32)) &&
           SameBits(&a.DefaultHatchAngle, &b.DefaultHatchAngle, sizeof(Real32)) && SameSlots(a, b, 0, MAX_PROFILES);
}

bool SameLoad(const LoadCaseRecord &a, const LoadCaseRecord &b)
{
    const Real32 va[5] = {a.Mx, a.My, a.N, a.Xf, a.Yf};
    const Real32 vb[5] = {b.Mx, b.My, b.N, b.Xf, b.Yf};
    return SameBits(va, vb, sizeof va);
}

// The same profiles and load case as numbers, a negative zero equal to zero.
bool SameValues(const ProfileTableRecord &a, const ProfileTableRecord &b)
{
    if (a.Count != b.Count)
        return false;
    for (int i = 1; i <= a.Count; i++) {
        const Real32 va[11] = {a.HatchStep[i], a.HatchAngle[i], a.D1[i], a.D2[i], a.D3[i], a.D4[i],
                               a.D5[i],        a.D6[i],         a.X[i],  a.Y[i],  a.Angle[i]};
        const Real32 vb[11] = {b.HatchStep[i], b.HatchAngle[i], b.D1[i], b.D2[i], b.D3[i], b.D4[i],
                               b.D5[i],        b.D6[i],         b.X[i],  b.Y[i],  b.Angle[i]};
        for (int k = 0; k < 11; k++)
            if (va[k] != vb[k])
                return false;
        if (a.Kind[i] != b.Kind[i] || a.Mirror[i] != b.Mirror[i])
            return false;
    }
    return true;
}

bool SameLoadValues(const LoadCaseRecord &a, const LoadCaseRecord &b)
{
    return a.Mx == b.Mx && a.My == b.My && a.N == b.N && a.Xf == b.Xf && a.Yf == b.Yf;
}

bool AllFinite(const ProfileTableRecord &t, const LoadCaseRecord &l)
{
    for (int i = 1; i <= t.Count; i++) {
        const Real32 v[11] = {t.HatchStep[i], t.HatchAngle[i], t.D1[i], t.D2[i], t.D3[i], t.D4[i],
                              t.D5[i],        t.D6[i],         t.X[i],  t.Y[i],  t.Angle[i]};
        for (Real32 x : v)
            if (!std::isfinite(x))
                return false;
    }
    return std::isfinite(l.Mx) && std::isfinite(l.My) && std::isfinite(l.N) && std::isfinite(l.Xf) &&
           std::isfinite(l.Yf);
}

int32_t LinesOf(const std::string &bytes)
{
    int32_t lines = 1;
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            lines++;
    return lines;
}

// A full table whose every value differs from its neighbours', so a load that touches a slot shows.
void FillSentinel(void)
{
    PROF_START();
    ProfileTableRecord &t = ProfileTable;
    t.Count = MAX_PROFILES;
    t.Current = 7;
    for (int i = 0; i <= MAX_PROFILES; i++) {
        const Real32 base = static_cast<Real32>(i) * 16;
        Real32 *const fields[11] = {t.HatchStep, t.HatchAngle, t.D1, t.D2, t.D3, t.D4, t.D5, t.D6, t.X, t.Y, t.Angle};
        for (int k = 0; k < 11; k++)
            fields[k][i] = base + static_cast<Real32>(k) + 0.25f;
        t.Kind[i] = static_cast<int16_t>(i % 7 + 1);
        t.Mirror[i] = static_cast<int16_t>(i % 2);
    }
    LoadCase = LoadCaseRecord{1.5f, -2.5f, 3.5f, -4.5f, 5.5f};
    ZelFuzz.sentinelTable = ProfileTable;
    ZelFuzz.sentinelLoad = LoadCase;
}

void RemoveFolder(void)
{
    std::error_code ec;
    fs::remove_all(fs::path(ZelFuzz.file).parent_path(), ec);
}

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const fs::path dir = fs::temp_directory_path() / ("kremika-zel-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    ZelFuzz.file = (dir / "INPUT.ZEL").string();
    std::atexit(RemoveFolder);
    FillSentinel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    ProfileTableRecord parsed = ZelFuzz.sentinelTable;
    LoadCaseRecord parsedLoad = ZelFuzz.sentinelLoad;
    PsetStatus status;
    const bool ok = PSET_PARSE(bytes, &parsed, &parsedLoad, &status);
    if (!ok) {
        if (status.what.empty() || status.what.size() > static_cast<size_t>(TEXT_MAX))
            Fault("a refused file without a message that fits a text", status);
        // a field missing at the end is placed on the line where it was due: past the last line by at
        // most the five lines before the profiles and the one line end a profile line may lack
        if (status.line < 0 || status.line > LinesOf(bytes) + 6)
            Fault("a fault placed outside the file", status);
    } else {
        if (parsed.Count < 0 || parsed.Count > MAX_PROFILES)
            Fault("a section of more than 50 profiles", status);
        if (!AllFinite(parsed, parsedLoad))
            Fault("a value that is not a finite number", status);
    }

    // The load from a file: on a fault nothing of the section changes; else the file's profiles and
    // load case take their slots and nothing else moves.
    ProfileTable = ZelFuzz.sentinelTable;
    LoadCase = ZelFuzz.sentinelLoad;
    if (!WriteFile(ZelFuzz.file, bytes)) {
        std::fprintf(stderr, ".ZEL reader: cannot write the input file %s\n", ZelFuzz.file.c_str());
        std::abort();
    }
    PsetStatus readStatus;
    const bool read = PSET_READ(Cp866(ZelFuzz.file), &readStatus);
    if (read != ok)
        Fault(read ? "the file loads where its bytes do not parse" : "the file fails where its bytes parse", readStatus);
    if (!read) {
        if (!SameTable(ProfileTable, ZelFuzz.sentinelTable) || !SameLoad(LoadCase, ZelFuzz.sentinelLoad))
            Fault("a refused load changed the section", readStatus);
        if (readStatus.what != status.what || readStatus.line != status.line)
            Fault("the load reports another fault than the parse", readStatus);
        return 0;
    }
    ProfileTableRecord expected = ZelFuzz.sentinelTable;
    expected.Count = parsed.Count;
    if (!SameSlots(ProfileTable, parsed, 1, parsed.Count) ||
        !SameSlots(ProfileTable, ZelFuzz.sentinelTable, parsed.Count + 1, MAX_PROFILES) ||
        ProfileTable.Count != parsed.Count || ProfileTable.Current != expected.Current ||
        ProfileTable.HatchingOn != expected.HatchingOn || !SameLoad(LoadCase, parsedLoad))
        Fault("a load put other values than the file's or moved other slots", readStatus);

    // What the writer makes of the section reads back, and the values read back, written and read
    // once more, stay the same values: a section saved again is the section it was. (A value below
    // zero written as "-0.000" reads back as a negative zero, which is written without its sign.)
    ProfileTableRecord once = ZelFuzz.sentinelTable, twice = ZelFuzz.sentinelTable;
    LoadCaseRecord onceLoad{}, twiceLoad{};
    if (!PSET_PARSE(PSET_FORMAT(Cp866("FUZZ")), &once, &onceLoad, &status))
        Fault("the writer's text of a loaded section does not read", status);
    ProfileTable = once;
    LoadCase = onceLoad;
    if (!PSET_PARSE(PSET_FORMAT(Cp866("FUZZ")), &twice, &twiceLoad, &status))
        Fault("the writer's text of a section read back does not read", status);
    if (!SameValues(once, twice) || !SameLoadValues(onceLoad, twiceLoad))
        Fault("a section read back from the writer's text is written as other values", status);
    return 0;
}
