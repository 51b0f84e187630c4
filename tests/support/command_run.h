// Runs of the built programs as a user's shell runs them: in a folder, without a display, with the
// exit code, standard output and standard error kept.
#pragma once
#include <filesystem>
#include <string>

struct CommandRun {
    int code; // the exit code, or -1 when the command did not end by itself
    std::string out, err;
};

// The built calculator, quoted for the shell.
std::string CalculatorCommand();
// Whether the calculator was built with the tests.
bool CalculatorBuilt();

// Runs the shell command in dir with DISPLAY and WAYLAND_DISPLAY unset. Its output and errors are
// kept beside dir, not in it, so the folder holds only what the command wrote, and removed again.
CommandRun RunInFolder(const std::filesystem::path &dir, const std::string &command);

// The calculator with the arguments (quoted for the shell) run in dir.
CommandRun RunCalculator(const std::filesystem::path &dir, const std::string &args);
