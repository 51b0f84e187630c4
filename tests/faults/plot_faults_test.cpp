// Faults in the plot files ".UGF" and ".GEO" written from the output menu: a full disk, a folder the
// user may not write, an old file that vanishes or becomes a directory after the overwrite question,
// a directory of that name, and a name in Cyrillic letters.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/faults/faults_fixture.h"

namespace faults {
namespace {

struct PlotKind {
    const char *ext;   // ".UGF" or ".GEO"
    const char *item;  // its item of the output menu
    const char *after; // the keys of its writer's dialogues after the name
};
const PlotKind KINDS[] = {
    {".UGF", "2", "<Enter> <Enter> <Enter>"}, // the thickness, the pass spacing, the header
    {".GEO", "3", "<Enter>"},                 // the header
};

const char OLD_BYTES[] = "an older plot\r\n";

void StartSection(const fs::path &dir)
{
    WriteBytes(dir / "SECT.ZEL", ThreeProfilesFile("Исходное"));
}

// From the main menu to the plot file under the name, the answer to the overwrite question, the
// key that takes the notice or the report away, and back to the main menu.
std::string PlotAs(const PlotKind &k, const std::string &name, bool exists)
{
    return std::string("4 5 ") + k.item + " " + name + " <Enter> " + (exists ? "Y " : "") + k.after + " x <Esc> <Esc>";
}

std::string Report(const PlotKind &k, const char *name, const char *why)
{
    return std::string("Файл ") + name + k.ext + " не записан: " + why;
}

TEST_F(FaultRun, APlotFileThatCannotBeWrittenIsReportedAndLosesNothing)
{
    for (const PlotKind &k : KINDS) {
        SCOPED_TRACE(k.ext);
        const std::string old = std::string("OLD") + k.ext;
        auto withOld = [&](const fs::path &dir) {
            StartSection(dir);
            WriteBytes(dir / old, OLD_BYTES);
        };
        const std::string full = Report(k, "OLD", "Ошибка записи файла"), fullNew = Report(k, "NEW", "Ошибка записи файла"),
                          locked = Report(k, "OLD", "Файл защищён от записи"),
                          roOld = Report(k, "OLD", "Не удалось создать файл"),
                          roNew = Report(k, "NEW", "Не удалось создать файл"), notFile = Report(k, "OLD", "Это не файл");
        const FaultCase cases[] = {
            {"over an old file on a full disk", AS_SELF, true, withOld, nullptr, nullptr, {"SECT"},
             PlotAs(k, "OLD", true), full.c_str(), {}, true},
            {"a new file on a full disk", AS_SELF, true, StartSection, nullptr, nullptr, {"SECT"},
             PlotAs(k, "NEW", false), fullNew.c_str(), {}, true},
            {"over an old file in a folder the user may not write", AS_NOBODY, false, withOld, nullptr, nullptr,
             {"SECT"}, PlotAs(k, "OLD", true), locked.c_str(), {}, true},
            {"over a file the user may write in a folder he may not", AS_NOBODY, false,
             [&](const fs::path &dir) {
                 withOld(dir);
                 fs::permissions(dir / old, fs::perms::all);
             },
             nullptr, nullptr, {"SECT"}, PlotAs(k, "OLD", true), roOld.c_str(), {}, true},
            {"a new file in a folder the user may not write", AS_NOBODY, false, StartSection, nullptr, nullptr,
             {"SECT"}, PlotAs(k, "NEW", false), roNew.c_str(), {}, true},
            {"over a directory of that name", AS_SELF, false,
             [&](const fs::path &dir) {
                 StartSection(dir);
                 fs::create_directory(dir / old);
                 WriteBytes(dir / old / "inside", "kept");
             },
             nullptr, nullptr, {"SECT"}, PlotAs(k, "OLD", true), notFile.c_str(), {}, true},
            {"over an old file that became a directory after the question", AS_SELF, false, withOld,
             [&](const fs::path &dir, Tree *expected) {
                 fs::remove(dir / old);
                 fs::create_directory(dir / old);
                 (*expected)[old] = "<dir>";
             },
             nullptr, {"SECT"}, PlotAs(k, "OLD", true), notFile.c_str(), {}, true},
        };
        for (const FaultCase &c : cases)
            Check(c);
    }
}

TEST_F(FaultRun, APlotFileWhoseOldFileVanishedOrWhoseNameIsCyrillicIsWritten)
{
    for (const PlotKind &k : KINDS) {
        SCOPED_TRACE(k.ext);
        const std::string old = std::string("OLD") + k.ext, cyrillic = std::string("Балка") + k.ext;
        const FaultCase cases[] = {
            {"the old file removed after the question", AS_SELF, false,
             [&](const fs::path &dir) {
                 StartSection(dir);
                 WriteBytes(dir / old, OLD_BYTES);
             },
             [&](const fs::path &dir, Tree *expected) {
                 fs::remove(dir / old);
                 expected->erase(old);
             },
             nullptr, {"SECT"}, PlotAs(k, "OLD", true), "Вывод завершен", {old}, true},
            {"a name in Cyrillic letters", AS_SELF, false, StartSection, nullptr, nullptr, {"SECT"},
             PlotAs(k, "Балка", false), "Вывод завершен", {cyrillic}, true},
        };
        for (const FaultCase &c : cases) {
            Check(c);
            const std::string written = ReadBytes(dir / (c.onAnswerYes ? old : cyrillic));
            EXPECT_EQ(written.rfind(k.ext == std::string(".UGF") ? "     X     Y  PenNo\r\n" : "     X     Y    Z  PenNo\r\n", 0),
                      0u)
                << c.what;
            EXPECT_GT(written.size(), 1000u) << c.what << ": the picture is in it";
        }
    }
}

} // namespace
} // namespace faults
