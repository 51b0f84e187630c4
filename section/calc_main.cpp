// The batch calculator kremika-calc: loads profile-set files and prints, for each, the section
// properties and stresses that the designer computes, as a text table or as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "section/calc_report.h"
#include "section/profiles.h"
#include "section/stress.h"

namespace {

// Parses the command line, prepares the designer's modules once, and then takes the named files in
// order through CALC_FILE into one reused result record. Each success is written to stdout at
// once; a failure goes to stderr and is only remembered, so the exit code is settled after the
// last file.
constexpr const char *CALC_VERSION = "kremika-calc 2.1";

constexpr const char *CALC_DESCRIPTION =
    "Loads each profile-set file (.ZEL) and prints the section properties and stresses that the\n"
    "designer computes: the profile count, the load case, Area, Xt, Yt, Jx, Jy, Jxy, Alpha (rad),\n"
    "the principal moments J1 >= J2 with the angle of the J1 axis (AngleJ1, degrees from +x,\n"
    "counter-clockwise, in (-90, 90]), the radii of gyration ix, iy, i1, i2, the stress state\n"
    "(neutral-line direction DirX, DirY, the extreme-fibre stresses SigmaAtWMin and SigmaAtWMax\n"
    "across the neutral line, bolts included, the extents UMin..WMax and the diagram size and\n"
    "scale), and the least and greatest stress over the outline points of the profiles with area\n"
    "(SigmaMin, SigmaMax) with the points where they occur.\n"
    "The table writes numbers with 7 significant digits; JSON (one object per file and line) writes\n"
    "the shortest decimal that reads back as the stored 32-bit value.\n"
    "A file that cannot be loaded is reported on stderr as FILE: line N: what; the other files are\n"
    "still processed, and the exit code is 1 if any file failed.";

void Write(const std::string &text)
{
    // The length is passed on, so a percent sign or a null byte in the text goes out as it is.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{CALC_DESCRIPTION, "kremika-calc"};
    bool json = false;
    std::vector<std::string> files;
    app.add_flag("--json", json, "Write one JSON object per file and line instead of the table");
    // Without a file name the parse throws, and main returns 2 before any module is started.
    app.add_option("FILE", files, "Profile-set files (.ZEL)")->required();
    app.set_version_flag("--version", CALC_VERSION);
    // CLI11 reports help and version by exceptions too, so the handler sees more than usage
    // errors.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // Help and version end with 0; a usage error with 2, as command-line tools do.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // What the designer's start-up sets before it loads a file.
    FillDeviceDefaults(&GraphicsDevice);
    BUF_START();
    PROF_START();
    SECT_START();

    bool failed = false;
    bool first = true;
    CalcResultRecord result;
    std::string error;
    for (const std::string &file : files) {
        if (!CALC_FILE(file, &result, &error)) {
            // Pushes out the results so far, so that the message stands after them when both
            // streams share one terminal.
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", error.c_str());
            failed = true;
            continue;
        }
        if (json) {
            Write(CALC_JSON(result) + "\n");
        } else {
            // Tables are parted by a blank line. Since first is cleared only by a success, a
            // failed first file leaves no blank line at the top.
            if (!first)
                Write("\n");
            Write(CALC_TABLE(result));
        }
        first = false;
    }
    std::fflush(stdout);
    BUF_SHUTDOWN();
    return failed ? 1 : 0;
}
