// The geometry buffer: group structure, the overflow files byte by byte, failures and limits.
#include "tests/geometry/buffer_fixture.h"

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Strings = std::vector<std::string>;

std::vector<uint8_t> FileBytes(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The little-endian bytes of a 32-bit float, and of a 16-bit integer.
std::vector<uint8_t> FloatBytes(Real32 v)
{
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return {uint8_t(b), uint8_t(b >> 8), uint8_t(b >> 16), uint8_t(b >> 24)};
}
std::vector<uint8_t> Int16Bytes(int16_t v)
{
    uint16_t b = static_cast<uint16_t>(v);
    return {uint8_t(b), uint8_t(b >> 8)};
}
std::vector<uint8_t> Slice(const std::vector<uint8_t> &bytes, size_t from, size_t n)
{
    if (from + n > bytes.size())
        return {};
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + n);
}

void RecordPoints(int from, int to)
{
    for (int i = from; i <= to; i++)
        BUF_POINT(static_cast<Real32>(i), static_cast<Real32>(-i), 0.5f * i);
}

TEST_F(BufferTest, GroupOfElements)
{
    BufferCapture.colour = 4;
    BUF_CLEAR();
    BUF_BEGINPAIRS(); // at PointCount 0: start -1
    RecordPoints(1, 4);
    BUF_BEGIN();
    BUF_BEGIN(); // begun and followed at once by another: an empty range
    RecordPoints(5, 7);
    BUF_END();

    EXPECT_EQ(GeometryBuffer.ElementCount, 3);
    EXPECT_EQ(GeometryBuffer.Start[0], 3);
    EXPECT_EQ(GeometryBuffer.PointCount, 7);
    struct Expected {
        int16_t start, last, kind;
    } expected[] = {{-1, 4, ELEMENT_SEGMENT_PAIRS}, {5, 4, ELEMENT_POLYLINE}, {5, 7, ELEMENT_POLYLINE}};
    for (int16_t e = 1; e <= 3; e++) {
        int16_t start, last, kind, colour;
        BUF_ELEMENT(e, &start, &last, &kind, &colour);
        EXPECT_EQ(start, expected[e - 1].start) << e;
        EXPECT_EQ(last, expected[e - 1].last) << e;
        EXPECT_EQ(kind, expected[e - 1].kind) << e;
        EXPECT_EQ(colour, 4);
        BUF_RANGE(e, &start, &last);
        EXPECT_EQ(last, expected[e - 1].last);
    }
    int16_t start, kind, colour;
    BUF_GETNA(4, &start, &kind, &colour); // the end marker: positive, kind and colour of the last
    EXPECT_EQ(start, 8);
    EXPECT_EQ(kind, ELEMENT_POLYLINE);
    EXPECT_EQ(colour, 4);

    Real32 x, y, z, u, v;
    BUF_VIEWPOINT(6, &x, &y, &z, &u, &v);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, -6);
    EXPECT_EQ(z, 3);

    // In memory kind and colour keep their low 8 bits.
    BUF_PUTNA(7, 3, 0x1FF, 0x123);
    BUF_GETNA(7, &start, &kind, &colour);
    EXPECT_EQ(kind, 0xFF);
    EXPECT_EQ(colour, 0x23);
    EXPECT_TRUE(BufferCapture.messages.empty());
    EXPECT_FALSE(GeometryBuffer.Incomplete);
}

TEST_F(BufferTest, PointsPastMemoryGoToTheFileAtRecordsFourToSix)
{
    BUF_CLEAR();
    BUF_BEGIN();
    RecordPoints(1, 1400);
    EXPECT_FALSE(std::filesystem::exists("BUF.TMP"));
    EXPECT_TRUE(BufferCapture.messages.empty());

    BUF_POINT(1.25f, -2.5f, 1e20f);
    EXPECT_EQ(BufferCapture.messages, Strings{"BUF_PUT-Открытие файла"});
    EXPECT_EQ(BufferCapture.delays, std::vector<int>{500});
    EXPECT_TRUE(std::filesystem::exists("BUF.TMP"));

    RecordPoints(1402, 1403);
    BUF_END(); // the group's end puts its points on the disk
    std::vector<uint8_t> bytes = FileBytes("BUF.TMP");
    ASSERT_EQ(bytes.size(), 52u); // records 0-3 never written, point 1401 at records 4, 5, 6
    EXPECT_EQ(Slice(bytes, 0, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Slice(bytes, 16, 4), FloatBytes(1.25f));
    EXPECT_EQ(Slice(bytes, 20, 4), FloatBytes(-2.5f));
    EXPECT_EQ(Slice(bytes, 24, 4), FloatBytes(1e20f));
    EXPECT_EQ(Slice(bytes, 28, 4), FloatBytes(1402));
    EXPECT_EQ(Slice(bytes, 48, 4), FloatBytes(0.5f * 1403));
    EXPECT_EQ(BufferCapture.messages.size(), 1u); // once per file and run
    Real32 x, y, z;
    BUF_GET(1401, &x, &y, &z);
    EXPECT_EQ(x, 1.25f);
    EXPECT_EQ(y, -2.5f);
    EXPECT_EQ(z, 1e20f);
    BUF_GET(1403, &x, &y, &z);
    EXPECT_EQ(x, 1403);
    BUF_GET(1400, &x, &y, &z);
    EXPECT_EQ(x, 1400);

    // A later group overwrites the same records in place; the file keeps its length.
    BUF_CLEAR();
    BUF_BEGIN();
    RecordPoints(1, 1400);
    BUF_POINT(7, 8, 9);
    BUF_END();
    bytes = FileBytes("BUF.TMP");
    EXPECT_EQ(bytes.size(), 52u);
    EXPECT_EQ(Slice(bytes, 16, 4), FloatBytes(7));
    EXPECT_EQ(Slice(bytes, 28, 4), FloatBytes(1402)); // the old group's point 1402 is still there
    EXPECT_EQ(BufferCapture.messages.size(), 1u);

    // Past the file's end the caller's variables stay as they were, silently.
    x = y = z = -1;
    BUF_GET(1405, &x, &y, &z);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(z, -1);
    EXPECT_EQ(BufferCapture.messages.size(), 1u);
}

TEST_F(BufferTest, ReadingBeforeTheFilesExistLeavesTheOutputs)
{
    Real32 x = 1, y = 2, z = 3;
    BUF_GET(1401, &x, &y, &z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 3);
    int16_t start = 5, kind = 6, colour = 7;
    BUF_GETNA(201, &start, &kind, &colour);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(BufferCapture.messages, (Strings{"BUF_GET-Файл не открыт", "BUF_GETNA-Файл не открыт"}));
    EXPECT_EQ(BufferCapture.delays, std::vector<int>{500}); // only the entry read pauses
}

TEST_F(BufferTest, EntriesPastMemoryGoToTheFileAtRecordsThreeToFive)
{
    BufferCapture.colour = 0x10E;
    BUF_CLEAR();
    for (int e = 1; e <= 200; e++) {
        BUF_BEGIN();
        BUF_POINT(0, 0, 0);
    }
    EXPECT_FALSE(std::filesystem::exists("BUFN.TMP"));
    BUF_BEGINPAIRS();
    EXPECT_EQ(BufferCapture.messages, Strings{"BUF_PUTNA-Открытие файла"});
    EXPECT_EQ(BufferCapture.delays, std::vector<int>{500});
    EXPECT_TRUE(std::filesystem::exists("BUFN.TMP"));

    RecordPoints(1, 2);
    BUF_END(); // the end marker is entry 202, records 6-8
    const std::vector<uint8_t> bytes = FileBytes("BUFN.TMP");
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(Slice(bytes, 0, 6), std::vector<uint8_t>(6, 0)); // records 0-2 never written
    EXPECT_EQ(Slice(bytes, 6, 2), Int16Bytes(-201));
    EXPECT_EQ(Slice(bytes, 8, 2), Int16Bytes(ELEMENT_SEGMENT_PAIRS));
    EXPECT_EQ(Slice(bytes, 10, 2), Int16Bytes(0x10E)); // all 16 bits in the file
    EXPECT_EQ(Slice(bytes, 12, 2), Int16Bytes(203));
    EXPECT_EQ(GeometryBuffer.Start[0], 201);
    int16_t start, last, kind, colour;
    BUF_ELEMENT(201, &start, &last, &kind, &colour);
    EXPECT_EQ(start, -201);
    EXPECT_EQ(last, 202);
    EXPECT_EQ(kind, ELEMENT_SEGMENT_PAIRS);
    EXPECT_EQ(colour, 0x10E);
    BUF_ELEMENT(200, &start, &last, &kind, &colour);
    EXPECT_EQ(start, 200);
    EXPECT_EQ(last, 200);
    EXPECT_EQ(BufferCapture.messages.size(), 1u);
}

TEST_F(BufferTest, ShutdownErasesTheFilesWhereTheyWereMade)
{
    BUF_CLEAR();
    RecordPoints(1, 1401);
    BUF_PUTNA(201, 1, 1, 1);
    ASSERT_TRUE(std::filesystem::exists(dir_ / "BUF.TMP"));
    ASSERT_TRUE(std::filesystem::exists(dir_ / "BUFN.TMP"));
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    BUF_SHUTDOWN();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BUF.TMP"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BUFN.TMP"));
    std::filesystem::current_path(dir_);
    BUF_START(); // for TearDown
}

// The overflow files cannot be made or written: the failure is shown once per file, the data are
// dropped, the group is marked incomplete until the next clear, and the program goes on.
TEST_F(BufferTest, FileFailuresAreShownOnceAndMarkTheGroup)
{
    struct Case {
        const char *obstacle; // how the file is spoilt
        bool points;          // the point file, else the entry file
        Strings messages;
    } cases[] = {
        {"directory", true, {"BUF_PUT-Открытие файла", "BUF_PUT-Ошибка создания файла"}},
        {"full", true, {"BUF_PUT-Открытие файла", "BUF_PUT-Ошибка записи файла"}},
        {"directory", false, {"BUF_PUTNA-Открытие файла", "BUF_PUTNA-Ошибка создания файла"}},
        {"full", false, {"BUF_PUTNA-Открытие файла", "BUF_PUTNA-Ошибка записи файла"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.obstacle) + (c.points ? " BUF.TMP" : " BUFN.TMP"));
        BUF_START();
        BufferMessage = CaptureMessage;
        BufferNote = CaptureMessage;
        BufferCapture.messages.clear();
        const char *name = c.points ? "BUF.TMP" : "BUFN.TMP";
        std::filesystem::remove_all(name);
        if (std::string(c.obstacle) == "directory")
            std::filesystem::create_directory(name);
        else
            std::filesystem::create_symlink("/dev/full", name);

        for (int group = 0; group < 2; group++) {
            BUF_CLEAR();
            EXPECT_FALSE(GeometryBuffer.Incomplete);
            if (c.points) {
                BUF_BEGIN();
                RecordPoints(1, 1402);
            } else {
                for (int e = 1; e <= 202; e++)
                    BUF_BEGIN();
            }
            BUF_END();
            EXPECT_TRUE(GeometryBuffer.Incomplete);
        }
        EXPECT_EQ(BufferCapture.messages, c.messages);
        // What is in memory is intact; what was dropped reads back as the caller's own values.
        Real32 x = -1, y = -1, z = -1;
        BUF_GET(1400, &x, &y, &z);
        EXPECT_EQ(x, 1400 * c.points);
        x = -1;
        BUF_GET(1401, &x, &y, &z);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(BufferCapture.messages.size(), c.messages.size() + !c.points); // "not open" for points
        std::filesystem::remove_all(name);
    }
}

// A group far past the memory store spans several blocks of both files: what is written reads back
// the same, in any order, and a point put again in an earlier block while a later one is held lands
// on the disk too.
TEST_F(BufferTest, AGroupOverManyBlocksOfTheFilesReadsBackAsWritten)
{
    constexpr int kPoints = 21400, kElements = 15000;
    BUF_CLEAR();
    for (int e = 1; e <= kElements; e++) {
        BUF_BEGIN();
        RecordPoints(e, e);
    }
    RecordPoints(kElements + 1, kPoints); // the last element's further points
    BUF_END();
    EXPECT_FALSE(GeometryBuffer.Incomplete);
    EXPECT_EQ(FileBytes("BUF.TMP").size(), 4u * (3 * (kPoints - 1400) + 4));
    EXPECT_EQ(FileBytes("BUFN.TMP").size(), 2u * (3 * (kElements + 1 - 200) + 3));
    for (int i = kPoints; i >= 1; i--) {
        Real32 x = 0, y = 0, z = 0;
        BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
        ASSERT_EQ(x, i);
        ASSERT_EQ(y, -i);
        ASSERT_EQ(z, 0.5f * i);
    }
    for (int e = kElements; e >= 1; e -= 7) {
        int16_t start = 0, last = 0, kind = 0, colour = 0;
        BUF_ELEMENT(static_cast<int16_t>(e), &start, &last, &kind, &colour);
        ASSERT_EQ(start, e);
        ASSERT_EQ(last, e == kElements ? kPoints : e);
        ASSERT_EQ(kind, ELEMENT_POLYLINE);
    }
    BUF_PUT(kPoints, 1, 2, 3);
    BUF_PUT(1401, 4, 5, 6);
    BUF_PUT(kPoints - 1, 7, 8, 9);
    BUF_END();
    const std::vector<uint8_t> bytes = FileBytes("BUF.TMP");
    const size_t last = 4 * (3 * (kPoints - 1400) + 1), first = 16;
    EXPECT_EQ(Slice(bytes, last, 4), FloatBytes(1));
    EXPECT_EQ(Slice(bytes, first + 8, 4), FloatBytes(6));
    EXPECT_EQ(Slice(bytes, last - 12, 4), FloatBytes(7));
    EXPECT_EQ(Slice(bytes, last - 24, 4), FloatBytes(kPoints - 2));
    EXPECT_EQ(BufferCapture.messages, (Strings{"BUF_PUTNA-Открытие файла", "BUF_PUT-Открытие файла"}));
}

// A write that fails when the held points go to the disk (a limit on the size of any file the
// process writes, 64 bytes: points 1401 to 1404) is found when the group ends, before anyone reads
// the group: shown once, the group marked; what reached the disk reads back, the rest is dropped.
TEST_F(BufferTest, AWriteFailureFoundAtTheGroupsEndMarksTheGroup)
{
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*const held)(int) = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    BUF_CLEAR();
    BUF_BEGIN();
    RecordPoints(1, 1410);
    const bool incompleteBeforeTheEnd = GeometryBuffer.Incomplete;
    const Strings saidBeforeTheEnd = BufferCapture.messages;
    BUF_END();
    const bool incomplete = GeometryBuffer.Incomplete, dropped = GeometryBuffer.Dropped;
    Real32 x = -1, y = -1, z = -1, lostX = -1;
    BUF_GET(1404, &x, &y, &z);
    BUF_GET(1405, &lostX, &y, &z);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, held);

    EXPECT_FALSE(incompleteBeforeTheEnd) << "the points were held in memory until the group ended";
    EXPECT_EQ(saidBeforeTheEnd, Strings{"BUF_PUT-Открытие файла"});
    EXPECT_TRUE(incomplete);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(BufferCapture.messages, (Strings{"BUF_PUT-Открытие файла", "BUF_PUT-Ошибка записи файла"}));
    EXPECT_EQ(x, 1404);
    EXPECT_EQ(lostX, -1);
    EXPECT_EQ(FileBytes("BUF.TMP").size(), 64u);
    BUF_CLEAR();
    EXPECT_FALSE(GeometryBuffer.Incomplete);
}

TEST_F(BufferTest, ReadingAnEntryPastTheFileIsShownOnce)
{
    BUF_PUTNA(201, 9, 1, 2);
    int16_t start = -7, kind = -7, colour = -7;
    BUF_GETNA(230, &start, &kind, &colour);
    BUF_GETNA(231, &start, &kind, &colour);
    EXPECT_EQ(start, -7);
    EXPECT_EQ(kind, -7);
    EXPECT_EQ(colour, -7);
    EXPECT_EQ(BufferCapture.messages, (Strings{"BUF_PUTNA-Открытие файла", "BUF_GETNA-Ошибка чтения файла"}));
    EXPECT_TRUE(GeometryBuffer.Incomplete);
    BUF_GETNA(201, &start, &kind, &colour);
    EXPECT_EQ(start, 9);
}

// Past the 16-bit counts and the 32 labels input is refused, the group marked incomplete, and the
// first refusal of the run is shown.
TEST_F(BufferTest, LimitsRefuseAndMarkTheGroup)
{
    BUF_CLEAR();
    BUF_BEGIN();
    GeometryBuffer.PointCount = 32767;
    BUF_POINT(1, 1, 1);
    EXPECT_EQ(GeometryBuffer.PointCount, 32767);
    EXPECT_TRUE(GeometryBuffer.Incomplete);
    BUF_BEGIN(); // its first point could not be stored
    EXPECT_EQ(GeometryBuffer.ElementCount, 1);
    BUF_END();   // the end marker cannot say 32768
    int16_t start, last;
    BUF_RANGE(1, &start, &last);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(last, 32766);
    EXPECT_EQ(BufferCapture.messages, Strings{"BUF_POINT-Слишком много точек"});

    BUF_CLEAR();
    EXPECT_FALSE(GeometryBuffer.Incomplete);
    GeometryBuffer.ElementCount = 32766;
    BUF_BEGINPAIRS();
    EXPECT_EQ(GeometryBuffer.ElementCount, 32766);
    EXPECT_TRUE(GeometryBuffer.Incomplete);

    BUF_CLEAR();
    const Real32 p[3] = {1, 2, 3};
    for (int k = 1; k <= 33; k++)
        BUF_TEXT(Cp866("Н") + std::to_string(k), p, p, p, 0);
    EXPECT_EQ(GeometryBuffer.TextCount, 32);
    EXPECT_TRUE(GeometryBuffer.Incomplete);
    Text s;
    Real32 p1[3], p2[3], p3[3];
    int16_t glyphs;
    BUF_GETTEXT(32, &s, p1, p2, p3, &glyphs);
    EXPECT_EQ(Utf8(s), "Н32");
    EXPECT_EQ(BufferCapture.messages.size(), 1u); // once per run

    // Numbers outside the tables touch nothing.
    BUF_PUT(-3, 1, 1, 1);
    Real32 x = 5;
    BUF_GET(-3, &x, &x, &x);
    EXPECT_EQ(x, 5);
    s = "keep";
    BUF_GETTEXT(33, &s, p1, p2, p3, &glyphs);
    BUF_GETTEXT(0, &s, p1, p2, p3, &glyphs);
    EXPECT_EQ(s, "keep");
}

TEST_F(BufferTest, LabelsKeepEightyCharacters)
{
    BUF_CLEAR();
    const Real32 p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6}, p3[3] = {7, 8, 9};
    Text longText(100, 'x');
    longText[79] = 'y';
    BUF_TEXT(longText, p1, p2, p3, 1);
    BUF_TEXT(Text(), p1, p1, p1, 0x101);
    EXPECT_EQ(GeometryBuffer.TextCount, 2);
    Text s;
    Real32 a[3], b[3], c[3];
    int16_t glyphs;
    BUF_GETTEXT(1, &s, a, b, c, &glyphs);
    EXPECT_EQ(s, std::string(79, 'x') + "y");
    EXPECT_EQ(glyphs, 1);
    EXPECT_EQ(a[2], 3);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(c[1], 8);
    BUF_GETTEXT(2, &s, a, b, c, &glyphs);
    EXPECT_EQ(s, "");
    EXPECT_EQ(glyphs, 1);
}

} // namespace
