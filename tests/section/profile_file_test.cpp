// The ".ZEL" file: exact bytes of the writer, the token reader, loads that fail without touching the
// section, and saves that never lose the previous file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "section/profile_file.h"
#include "base/host_files.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// One profile line holds the number, X, Y, angle, kind, mirror, D1 to D6, hatch step and hatch
// angle. The widths are 3, then three of 9, two of 4 and eight of 7, so 3 + 27 + 8 + 56 = 94
// characters.
const char kIBeamLine[] =
    "  1  100.000   50.000    0.000   5   0 20.000 20.000  2.000  2.000  2.000  0.000  2.000 45.000";
// The load case stands in the order Mx, My, N, Xf, Yf: the moments take 13 characters with one
// decimal, the other three 9 characters with three, 53 in all.
const char kZeroLoad[] = "          0.0          0.0    0.000    0.000    0.000";

// The five lines before the profiles, as the program writes them.
std::string Header(const char *count)
{
    return "title\r\n  0\r\n" + Cp866(" Профилей") + "\r\n" + count + "\r\n I      X\r\n";
}

// Messages are held in CP866 while the literals here are UTF-8, so the wanted text must be
// converted before it is searched for; comparing the raw bytes would miss any Cyrillic.
bool Contains(const Text &what, const char *utf8)
{
    return what.find(Cp866(utf8)) != Text::npos;
}

// Gives each test an empty profile table and a fresh directory. The write hook is not reset here,
// so a test that installs one in this process has to take it out itself.
class ProfileFileTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        PROF_START();
        dir = FreshTestFolder("pset");
    }
    void TearDown() override
    {
        // The owner's rights are added back before the directory is removed, and errors go into
        // ec, so a failed clean-up neither throws nor fails the test.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // The CP866 name of a file in the test directory.
    Text Name(const char *leaf) const { return Cp866((dir / leaf).string()); }
    // Names in the directory, sorted.
    std::vector<std::string> Entries() const
    {
        // Directory iteration has no fixed order, so the names are sorted to let tests compare
        // whole lists.
        std::vector<std::string> names;
        for (const fs::directory_entry &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A small section whose every field differs, to see it replaced or kept.
void MakeSection()
{
    PROF_START();
    PROF_ADD(KIND_IBEAM, 100, 50, 0, 20, 20, 2, 2, 2, 0, true);
    PROF_ADD(KIND_ANGLE, -30, 12.5f, 90, 75, 50, 6, 6, 7, 0, true);
    PROF_ADD(KIND_PIPE, 0, -80, 0, 60, 50, 5, 0, 0, 0, false);
    // The mirror flag is not among the arguments passed to PROF_ADD, so it is set directly in the
    // table.
    ProfileTable.Mirror[2] = 1;
    ProfileTable.Current = 2;
    LoadCase = LoadCaseRecord{1500.0f, -250.0f, -40.0f, 10.0f, 20.0f};
}

TEST_F(ProfileFileTest, DefaultIBeamAndEmptySectionComeOutByteForByte)
{
    // An empty section still writes all five header lines and the load case, six lines in all;
    // only the profile lines drop out.
    std::string empty = PSET_FORMAT("");
    EXPECT_EQ(empty, "\r\n  0\r\n" + Cp866(" Профилей") + "\r\n       0\r\n I      X\r\n" + kZeroLoad + "\r\n");

    // The hatch step 2.000 and angle 45.000 of the expected line are not passed here; they come
    // from what PROF_ADD puts in the new slot.
    PROF_ADD(KIND_IBEAM, 100, 50, 0, 20, 20, 2, 2, 2, 0, true);
    std::string bytes = PSET_FORMAT("title");
    EXPECT_EQ(bytes, Header("       1") + kIBeamLine + "\r\n" + kZeroLoad + "\r\n");
    // The lengths are checked on the expected texts themselves, so an edit that shifts a column in
    // a constant shows up even if the writer shifts with it.
    EXPECT_EQ(std::strlen(kIBeamLine), 94u);
    EXPECT_EQ(std::strlen(kZeroLoad), 53u);
}

TEST_F(ProfileFileTest, OverflowingValuesWidenTheirFieldAndReadBack)
{
    // The values sit on rounding and width edges. 0.0625 is an exact tie and goes to the even
    // 0.062, while 0.0005f and 0.0015f lie just above their ties and give 0.001 and 0.002. A small
    // negative number keeps its sign as -0.000, but the angle -0.0f comes out as 0.000.
    PROF_ADD(KIND_RECTANGLE, 12345.678f, -0.0001f, -0.0f, -1234.5f, 0.0625f, 0.0005f, 0.0015f, 100000, 0, false);
    LoadCase = LoadCaseRecord{1234.56f, -98765432.1f, -123456.789f, 0.25f, -7.0f};
    std::string bytes = PSET_FORMAT("");
    std::string line6 = "  1 12345.678   -0.000    0.000   1   0 -1234.500  0.062  0.001  0.002 100000.000  0.000"
                        "  2.000 45.000";
    // My reads -98765432.0 because 32-bit floats of that size are 8 apart, so the .1 is already
    // lost before writing. N needs 11 characters and pushes its field wider, still with a blank
    // before it.
    std::string load = "       1234.6  -98765432.0 -123456.789    0.250   -7.000";
    EXPECT_EQ(bytes, "\r\n  0\r\n" + Cp866(" Профилей") + "\r\n       1\r\n I      X\r\n" + line6 + "\r\n" + load + "\r\n");

    // Reading back gives the written text, not the original value: D3 was 0.0005 and returns as
    // 0.001, Mx was 1234.56 and returns as 1234.6. The blank before each widened field is what
    // keeps neighbours apart for the token reader.
    ProfileTableRecord t{};
    LoadCaseRecord l{};
    PsetStatus st{};
    ASSERT_TRUE(PSET_PARSE(bytes, &t, &l, &st)) << st.line;
    EXPECT_EQ(t.Count, 1);
    EXPECT_EQ(t.X[1], 12345.678f);
    EXPECT_EQ(t.D1[1], -1234.5f);
    EXPECT_EQ(t.D3[1], 0.001f);
    EXPECT_EQ(t.D5[1], 100000.0f);
    EXPECT_EQ(t.HatchAngle[1], 45.0f);
    EXPECT_EQ(l.Mx, 1234.6f);
    EXPECT_EQ(l.N, -123456.789f);
    EXPECT_EQ(l.Yf, -7.0f);
}

TEST_F(ProfileFileTest, TitleIsCp866OnWritingAndSkippedOnReading)
{
    Text title = Cp866("Сварное сечение №2");
    std::string bytes = PSET_FORMAT(title);
    EXPECT_EQ(bytes.substr(0, title.size() + 2), title + "\r\n");
    // Left in UTF-8, the title would begin with 0xD0 instead, so this byte proves the file holds
    // the one-byte code.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x91); // С

    // a title that looks like the numbers of the file is still one discarded line
    std::string numeric = "  3\r\n  0\r\n" + Cp866(" Профилей") + "\r\n       1\r\n I      X\r\n" + kIBeamLine +
                          "\r\n" + kZeroLoad + "\r\n";
    ProfileTableRecord t{};
    LoadCaseRecord l{};
    PsetStatus st{};
    ASSERT_TRUE(PSET_PARSE(numeric, &t, &l, &st));
    EXPECT_EQ(t.Count, 1);
    EXPECT_EQ(t.Kind[1], KIND_IBEAM);

    // a line end inside a title cannot shift the lines after it
    bytes = PSET_FORMAT(Cp866("две\r\nстроки"));
    // CR and LF each become one blank, so the title keeps its length: 3 + 2 + 6 characters and the
    // line end make 13 bytes.
    EXPECT_EQ(bytes.substr(0, 13), Cp866("две  строки") + "\r\n");
    EXPECT_TRUE(PSET_PARSE(bytes, &t, &l, &st));
}

TEST_F(ProfileFileTest, ReaderTakesTokensNotColumns)
{
    // bare LF ends, tabs, a profile spread over two lines, remarks after the last field of a line
    // and text after the load case
    std::string bytes = "anything\n0\nignored line\n 2 trailing\nignored\n"
                        "1 1.5 -2.5e1\t+30 5 0\n 20 20 2 2 2 0 2 45 remark 1 2 3\n"
                        "7 0 0 0 2 1 10 10 1 1 1 0 2 45\r\n"
                        " 1.0E3 2 3 4 5 6 7\r\nmore text\r\n";
    ProfileTableRecord t{};
    LoadCaseRecord l{};
    PsetStatus st{};
    // Once a profile has its 14 fields the rest of that line is dropped; otherwise "remark 1 2 3"
    // would be taken for the start of the second profile. The load case likewise stops after five
    // values, so 6, 7 and the text below are ignored.
    ASSERT_TRUE(PSET_PARSE(bytes, &t, &l, &st)) << st.line << " " << Utf8(st.what);
    EXPECT_EQ(t.Count, 2);
    EXPECT_EQ(t.Y[1], -25.0f);
    EXPECT_EQ(t.Angle[1], 30.0f);
    EXPECT_EQ(t.HatchAngle[1], 45.0f);
    // The second profile is numbered 7 in the file but lands in slot 2: slots follow the order of
    // the lines, not the written number.
    EXPECT_EQ(t.Kind[2], KIND_ANGLE);
    EXPECT_EQ(t.Mirror[2], 1);
    EXPECT_EQ(l.Mx, 1000.0f);
    EXPECT_EQ(l.Yf, 5.0f);
}

TEST_F(ProfileFileTest, NumberTokens)
{
    struct Case {
        const char *token;
        bool good;
        Real32 value;
    };
    // A decimal point needs a digit on both sides. Range errors are treated unequally: 1e-50 is
    // too small for a 32-bit float and reads as 0, while 1e39 is too large and is refused.
    const Case cases[] = {
        {"12", true, 12.0f},        {"-0.5", true, -0.5f},      {"+2.25", true, 2.25f},
        {"1e3", true, 1000.0f},     {"2.5E-1", true, 0.25f},    {"1e-50", true, 0.0f},
        {"3.4028235e38", true, 3.4028235e38f},                  {"1e39", false, 0},
        {"1.", false, 0},           {".5", false, 0},           {"1,5", false, 0},
        {"1e", false, 0},           {"--1", false, 0},          {"nan", false, 0},
        {"inf", false, 0},          {"0x10", false, 0},         {"12abc", false, 0},
        {"-", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.token);
        std::string bytes = Header("1") + "1 " + c.token + " 0 0 5 0 1 1 1 1 1 0 2 45\r\n" + kZeroLoad + "\r\n";
        ProfileTableRecord t{};
        LoadCaseRecord l{};
        PsetStatus st{};
        EXPECT_EQ(PSET_PARSE(bytes, &t, &l, &st), c.good);
        if (c.good) {
            EXPECT_EQ(t.X[1], c.value);
        } else {
            EXPECT_EQ(st.line, 6);
            EXPECT_TRUE(Contains(st.what, "Не число")) << Utf8(st.what);
            EXPECT_TRUE(Contains(st.what, "профиль 1: X")) << Utf8(st.what);
        }
    }
}

TEST_F(ProfileFileTest, PlainFieldsReadAsTheirTokens)
{
    // The fields written as the program writes them are read where they stand; at the edges of that
    // form (digits, decimals, signs, what ends the token) each is read as its token reads.
    const char *const reals[] = {"1234567", "12345678", "16777217", "9999999.5", "0.0000000001", "0.00000000001",
                                 "-0.000", "+0012.50", "-150.000", "7", "00000000000000000000000000000001.5"};
    for (const char *token : reals) {
        SCOPED_TRACE(token);
        for (const char *after : {" ", "\t", "\r", "\n"}) {
            // The tested token is D1 and seven fields follow it. With a line feed as the separator
            // the profile goes on to the next line, so the check of the hatch angle shows that no
            // field was lost or shifted.
            std::string bytes = Header("1") + "1 0 0 0 5 0 " + token + after + "1 1 1 1 0 2 45\r\n" + kZeroLoad + "\r\n";
            ProfileTableRecord t{};
            LoadCaseRecord l{};
            PsetStatus st{};
            ASSERT_TRUE(PSET_PARSE(bytes, &t, &l, &st)) << Utf8(st.what);
            // std::from_chars takes no leading plus, so it is skipped for the expected value only.
            const char *digits = token[0] == '+' ? token + 1 : token;
            float expected = 0;
            std::from_chars(digits, digits + std::strlen(digits), expected);
            // Bits are compared because -0.000 must keep its sign, which an ordinary comparison
            // with 0 would not notice. Rounding must agree too: 16777217 has no 32-bit float and
            // becomes 16777216, and 9999999.5 becomes 10000000.
            EXPECT_EQ(std::bit_cast<uint32_t>(t.D1[1]), std::bit_cast<uint32_t>(expected));
            EXPECT_EQ(t.HatchAngle[1], 45.0f);
        }
    }
    const char *const ints[] = {"0005", "00005", "-9999", "+7", "-0"};
    for (const char *token : ints) {
        SCOPED_TRACE(token);
        ProfileTableRecord t{};
        LoadCaseRecord l{};
        PsetStatus st{};
        // The load case here ends the file without a line end, which is accepted as long as its
        // last value is complete.
        ASSERT_TRUE(PSET_PARSE(Header("1") + "1 0 0 0 5\t" + token + " 1 1 1 1 1 0 2 45\r\n" + kZeroLoad, &t, &l, &st));
        EXPECT_EQ(t.Mirror[1], std::atoi(token));
    }
    // a token that runs on into a byte that is no blank is not a number, nor the one cut short by a 0
    for (const std::string &token : {std::string("1.5x"), std::string("1.5\0", 4), std::string("2.5.1")}) {
        // The second token is built with an explicit length of 4 to keep its zero byte; as a plain
        // C string it would end at 1.5 and be a good number.
        ProfileTableRecord t{};
        LoadCaseRecord l{};
        PsetStatus st{};
        EXPECT_FALSE(PSET_PARSE(Header("1") + "1 " + token + " 0 0 5 0 1 1 1 1 1 0 2 45\r\n" + kZeroLoad, &t, &l, &st));
        EXPECT_TRUE(Contains(st.what, "профиль 1: X")) << Utf8(st.what);
    }
    // a line whose last field is cut off by the end of the file
    ProfileTableRecord t{};
    LoadCaseRecord l{};
    PsetStatus st{};
    // Only the hatch angle is absent, and no load case follows that could be taken for it.
    EXPECT_FALSE(PSET_PARSE(Header("1") + "1 0 0 0 5 0 1 1 1 1 1 0 2", &t, &l, &st));
    EXPECT_TRUE(Contains(st.what, "Файл оборван")) << Utf8(st.what);
}

TEST_F(ProfileFileTest, IntegerFieldsTakeInt16TokensAndAnyKind)
{
    struct Case {
        const char *kind;
        const char *mirror;
        bool good;
        const char *what;
    };
    // The two refusals are told apart: 5.0 and 1e0 have whole values but are not written as
    // integers, while 40000 and -32769 are integers outside -32768 to 32767.
    const Case cases[] = {
        {"+5", "0", true, ""},          {"9", "-32768", true, ""}, // unknown kinds are kept; they draw nothing
        {"5.0", "0", false, "Не целое"}, {"5", "1e0", false, "Не целое"},
        {"40000", "0", false, "вне пределов"}, {"5", "-32769", false, "вне пределов"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        std::string bytes = Header("1") + "1 0 0 0 " + c.kind + " " + c.mirror + " 1 1 1 1 1 0 2 45\r\n" + kZeroLoad + "\r\n";
        ProfileTableRecord t{};
        LoadCaseRecord l{};
        PsetStatus st{};
        ASSERT_EQ(PSET_PARSE(bytes, &t, &l, &st), c.good);
        if (!c.good) {
            EXPECT_TRUE(Contains(st.what, c.what)) << Utf8(st.what);
        }
    }
    ProfileTableRecord t{};
    LoadCaseRecord l{};
    PsetStatus st{};
    ASSERT_TRUE(PSET_PARSE(Header("1") + "1 0 0 0 9 -32768 1 1 1 1 1 0 2 45\r\n" + kZeroLoad, &t, &l, &st));
    EXPECT_EQ(t.Kind[1], 9);
    EXPECT_EQ(t.Mirror[1], -32768);
}

TEST_F(ProfileFileTest, FailedLoadChangesNothingAndSaysWhereAndWhat)
{
    const std::string good = std::string(kIBeamLine) + "\r\n";
    const std::string load = std::string(kZeroLoad) + "\r\n";
    struct Case {
        const char *label;
        bool exists;
        std::string bytes;
        int32_t line;
        const char *what;
    };
    const Case cases[] = {
        {"missing file", false, "", 0, "не найден"},
        {"empty file", true, "", 2, "оборван"},
        {"title only", true, "title", 2, "строка 2"},
        {"bad header zero", true, "title\r\nO\r\n", 2, "Не целое"},
        {"count above 50", true, Header("      51") + good, 4, "больше 50"},
        {"negative count", true, Header("      -1") + good, 4, "Отрицательное"},
        {"bad token", true, Header("       2") + good + "  2  1.0.0 0 0 5 0 1 1 1 1 1 0 2 45\r\n" + load, 7, "\"1.0.0\""},
        {"shorter than its count", true, Header("       3") + good + good, 8, "оборван (профиль 3: номер)"},
        {"load case taken for a profile", true, Header("       3") + good + good + load, 8, "(профиль 3: номер)"},
        {"profile line cut short", true, Header("       1") + "  1 100 50 0 5 0 20 20\r\n", 7, "профиль 1: D3"},
        {"no load case", true, Header("       1") + good, 7, "нагрузка: Mx"},
        {"load case cut short", true, Header("       1") + good + " 1.0 2.0 3.0", 7, "нагрузка: Xf"},
        {"bad load value", true, Header("       1") + good + " 1.0 2.0 N 0 0\r\n", 7, "Не число \"N\""},
        {"far too big", true, Header("       1") + good + load + std::string(PSET_MAX_FILE_BYTES, ' '), 0, "велик"},
    };
    MakeSection();
    ProfileTable.X[5] = 77.0f; // above Count: untouched by any load
    // Whole records are copied and compared byte for byte, so a change in a slot above Count, such
    // as X[5], or in Current is caught as well.
    const ProfileTableRecord before = ProfileTable;
    const LoadCaseRecord beforeLoad = LoadCase;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        fs::path p = dir / "BAD.ZEL";
        // The name is reused for each case, so the previous file must go first or the absent-file
        // case would read it.
        fs::remove(p);
        if (c.exists)
            WriteBytes(p, c.bytes);
        PsetStatus st{};
        EXPECT_FALSE(PSET_READ(Name("BAD.ZEL"), &st));
        EXPECT_EQ(st.line, c.line);
        EXPECT_TRUE(Contains(st.what, c.what)) << Utf8(st.what);
        EXPECT_EQ(std::memcmp(&ProfileTable, &before, sizeof before), 0);
        EXPECT_EQ(std::memcmp(&LoadCase, &beforeLoad, sizeof beforeLoad), 0);
    }
}

TEST_F(ProfileFileTest, LoadReplacesCountSlotsAndLoadCaseOnly)
{
    // a file of one profile over a section of three
    std::string bytes = Header("       1") + "  1    5.000    6.000    7.000   6   1 40.000 30.000  5.000  0.000  0.000"
                        "  1.500  0.000  0.000\r\n" + "         10.0        -20.0   30.000   40.000   50.000\r\n";
    WriteBytes(dir / "ONE.ZEL", bytes);
    MakeSection();
    ProfileTable.Current = 3;
    ProfileTable.DefaultHatchStep = 4.0f;
    // Taken after Current and DefaultHatchStep are set, this copy supplies the values expected in
    // slots 2 and 3, which a file of one profile must not clear.
    const ProfileTableRecord before = ProfileTable;
    PsetStatus st{};
    ASSERT_TRUE(PSET_READ(Name("ONE.ZEL"), &st)) << Utf8(st.what);
    EXPECT_EQ(st.line, 0);
    EXPECT_TRUE(st.what.empty());
    EXPECT_EQ(ProfileTable.Count, 1);
    // Current and the default hatch step are not stored in the file, so a load leaves them as they
    // were.
    EXPECT_EQ(ProfileTable.Current, 3);
    EXPECT_EQ(ProfileTable.DefaultHatchStep, 4.0f);
    EXPECT_EQ(ProfileTable.Kind[1], KIND_PIPE);
    EXPECT_EQ(ProfileTable.Mirror[1], 1);
    EXPECT_EQ(ProfileTable.D6[1], 1.5f);
    EXPECT_EQ(ProfileTable.HatchStep[1], 0.0f);
    EXPECT_EQ(ProfileTable.X[2], before.X[2]);
    EXPECT_EQ(ProfileTable.Kind[3], before.Kind[3]);
    EXPECT_EQ(LoadCase.My, -20.0f);
    EXPECT_EQ(LoadCase.Yf, 50.0f);
    // and the file comes out again as it went in
    EXPECT_EQ(PSET_FORMAT("title"), bytes);
}

TEST_F(ProfileFileTest, SaveWritesTheFileAndKeepsPermissionBits)
{
    MakeSection();
    PsetStatus st{};
    ASSERT_TRUE(PSET_WRITE(Name("SECT.ZEL"), Cp866("Проба"), &st)) << Utf8(st.what);
    EXPECT_EQ(ReadBytes(dir / "SECT.ZEL"), PSET_FORMAT(Cp866("Проба")));

    ASSERT_EQ(chmod((dir / "SECT.ZEL").c_str(), 0640), 0);
    // Deleting a profile makes the second save differ from the first, so the comparison shows that
    // the contents were really replaced. Two profiles remain, the count expected after the reload
    // below.
    PROF_DELETE(1);
    ASSERT_TRUE(PSET_WRITE(Name("SECT.ZEL"), Cp866("Вторая"), &st));
    EXPECT_EQ(ReadBytes(dir / "SECT.ZEL"), PSET_FORMAT(Cp866("Вторая")));
    struct stat sb {};
    ASSERT_EQ(stat((dir / "SECT.ZEL").c_str(), &sb), 0);
    // The mask drops the file type bits and leaves the permission bits.
    EXPECT_EQ(sb.st_mode & 07777, 0640u);
    // A single name also shows that a successful save leaves no helper file behind.
    EXPECT_EQ(Entries(), std::vector<std::string>{"SECT.ZEL"});

    // names find their file whatever the case of the letters
    ASSERT_TRUE(PSET_WRITE(Name("sect.zel"), "", &st));
    EXPECT_EQ(Entries(), std::vector<std::string>{"SECT.ZEL"});
    // The table is emptied so that the count of 2 can only come from the file.
    PROF_START();
    ASSERT_TRUE(PSET_READ(Name("Sect.Zel"), &st));
    EXPECT_EQ(ProfileTable.Count, 2);

    // through a link the file it points to is replaced and the link stays
    fs::create_symlink("SECT.ZEL", dir / "LINK.ZEL");
    ASSERT_TRUE(PSET_WRITE(Name("LINK.ZEL"), "", &st)) << Utf8(st.what);
    // Replacing the name that was given, instead of the file behind it, would turn the link into
    // an ordinary file and leave SECT.ZEL with its old contents.
    EXPECT_TRUE(fs::is_symlink(dir / "LINK.ZEL"));
    EXPECT_EQ(ReadBytes(dir / "SECT.ZEL"), PSET_FORMAT(""));
}

// The hook receives only the number of the write, counted from 1, so the test passes the one that
// is to fail through this variable. Returning false makes that write fail.
int32_t failAt = 0;
bool FailAtWrite(int32_t n)
{
    return n != failAt;
}

TEST_F(ProfileFileTest, FailedSaveLeavesTheOldFileAsItWas)
{
    WriteBytes(dir / "OLD.ZEL", "previous contents\r\n");
    MakeSection();
    // Five header lines, three profiles and the load case make nine writes. The loop fails the
    // title, the count and the load case; were there fewer than nine writes, the last save would
    // succeed and the test would fail.
    const int32_t lines = 5 + 3 + 1;
    for (int32_t n : {1, 4, lines}) {
        SCOPED_TRACE(n);
        failAt = n;
        PsetWriteHook = FailAtWrite;
        PsetStatus st{};
        EXPECT_FALSE(PSET_WRITE(Name("OLD.ZEL"), "", &st));
        EXPECT_TRUE(Contains(st.what, "Ошибка записи"));
        EXPECT_EQ(ReadBytes(dir / "OLD.ZEL"), "previous contents\r\n");
        EXPECT_EQ(Entries(), std::vector<std::string>{"OLD.ZEL"});
    }
    // failAt is still 9 and the section still has nine lines, so the save below succeeds only
    // because PSET_START has taken the hook out.
    PSET_START();
    PsetStatus st{};
    EXPECT_TRUE(PSET_WRITE(Name("OLD.ZEL"), "", &st));
}

TEST_F(ProfileFileTest, SaveThatCannotBeMadeIsRefused)
{
    MakeSection();
    PsetStatus st{};
    // The folder NODIR does not exist, so no file can be created in it.
    EXPECT_FALSE(PSET_WRITE(Name("NODIR/X.ZEL"), "", &st));
    EXPECT_TRUE(Contains(st.what, "создать"));

    WriteBytes(dir / "RO.ZEL", "protected\r\n");
    ASSERT_EQ(chmod((dir / "RO.ZEL").c_str(), 0444), 0);
    if (access((dir / "RO.ZEL").c_str(), W_OK) != 0) { // a privileged user writes anything
        // The refusal has to come from the file's own mode: the directory is writable, and
        // replacing a name in it would need no right to the old file.
        EXPECT_FALSE(PSET_WRITE(Name("RO.ZEL"), "", &st));
        EXPECT_TRUE(Contains(st.what, "защищён"));
        EXPECT_EQ(ReadBytes(dir / "RO.ZEL"), "protected\r\n");
    }

    // A value that is not a number has no text the reader would accept, so the save is refused,
    // the message names the profile, and no file appears under the new name.
    ProfileTable.D2[3] = std::numeric_limits<Real32>::quiet_NaN();
    EXPECT_FALSE(PSET_WRITE(Name("NAN.ZEL"), "", &st));
    EXPECT_TRUE(Contains(st.what, "профиле 3"));
    EXPECT_FALSE(fs::exists(dir / "NAN.ZEL"));
}

bool StopAtThirdWrite(int32_t n)
{
    // _exit ends the process at once, without destructors or flushing of buffers, much as a kill
    // would. The code 7 tells this end from any other in the test that uses it.
    if (n == 3)
        _exit(7);
    return true;
}

TEST_F(ProfileFileTest, SaveStoppedMidwayLeavesTheOldFileAndNoLoadableName)
{
    WriteBytes(dir / "OLD.ZEL", "previous contents\r\n");
    MakeSection();
    // The statement runs in a child process, so the hook set there never reaches this one, while
    // the files the child leaves on disk can be examined afterwards.
    EXPECT_EXIT(
        {
            PsetWriteHook = StopAtThirdWrite;
            PsetStatus st{};
            PSET_WRITE(Name("OLD.ZEL"), "", &st);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadBytes(dir / "OLD.ZEL"), "previous contents\r\n");
    std::vector<std::string> names = Entries();
    // The old file and the unfinished one: the child had no chance to remove what it had begun.
    ASSERT_EQ(names.size(), 2u);
    for (const std::string &name : names) {
        if (name == "OLD.ZEL")
            continue;
        // The unfinished file's name is tried both as HostCutName gives it and whole, so that no
        // file list using these masks can offer it for loading.
        Text leaf = Cp866(name);
        for (const char *mask : {"*.ZEL", "*.UGF", "*.GEO", "*.TMP", "TEK.DAT"})
            EXPECT_FALSE(HostMaskMatch(Cp866(mask), HostCutName(name))) << name << " " << mask;
        EXPECT_FALSE(HostMaskMatch(Cp866("*.ZEL"), leaf));
    }
}

} // namespace
