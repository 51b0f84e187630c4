/*
 * Shell commands run through std::system with both output streams redirected to files, which are
 * read back into the result and deleted once the command ends.
 */
#include "tests/support/command_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAndRemove(const std::filesystem::path &path)
{
    std::ostringstream text;
    {
        // The inner scope closes the stream before the file is removed; a file that cannot be
        // opened gives empty text.
        std::ifstream in(path, std::ios::binary);
        text << in.rdbuf();
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return text.str();
}

} // namespace

std::string BuiltProgram(const char *name)
{
    return std::string(KREMIKA_BINARY_DIR) + "/" + name;
}

std::string CalculatorCommand()
{
    return "'" + BuiltProgram("kremika-calc") + "'";
}

bool CalculatorBuilt()
{
    return std::filesystem::exists(BuiltProgram("kremika-calc"));
}

CommandRun RunInFolder(const std::filesystem::path &dir, const std::string &command)
{
    const std::filesystem::path out = dir.parent_path() / (dir.filename().string() + ".stdout"),
                                err = dir.parent_path() / (dir.filename().string() + ".stderr");
    // When cd fails, && skips the command, so neither output file is created and the exit code is
    // the shell's non-zero one.
    const std::string line = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + command + " >'" +
                             out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(line.c_str());
    // std::system returns a wait status, not the code itself: on Linux exit code 3 arrives as 768.
    CommandRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAndRemove(out), ReadAndRemove(err)};
    return r;
}

CommandRun RunCalculator(const std::filesystem::path &dir, const std::string &args)
{
    return RunInFolder(dir, CalculatorCommand() + " " + args);
}
