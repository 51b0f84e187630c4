// Runs of the built programs as a user's shell runs them: in a folder, without a display, with the
// exit code, standard output and standard error kept.
#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"

struct CommandRun {
    int code; // the exit code, or -1 when the command did not end by itself
    std::string out, err;
};

// The path of a program built with the tests, by its name.
std::string BuiltProgram(const char *name);
// The built calculator, quoted for the shell.
std::string CalculatorCommand();
// Whether the calculator was built with the tests.
bool CalculatorBuilt();

// Runs the shell command in dir with DISPLAY and WAYLAND_DISPLAY unset. Its output and errors are
// kept beside dir, not in it, so the folder holds only what the command wrote, and removed again.
CommandRun RunInFolder(const std::filesystem::path &dir, const std::string &command);

// The calculator with the arguments (quoted for the shell) run in dir.
CommandRun RunCalculator(const std::filesystem::path &dir, const std::string &args);

// A test of the built calculator in an empty folder of its own, skipped where the calculator is not
// built.
class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CalculatorBuilt())
            GTEST_SKIP() << "kremika-calc is not built";
        dir = FreshTestFolder("calc");
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    // Runs the calculator in the test's folder with the arguments (already quoted for the shell).
    CommandRun Calc(const std::string &args) { return RunCalculator(dir, args); }

    std::filesystem::path dir;
};
