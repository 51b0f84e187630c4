// The batch calculator kremika-calc: loads profile-set files and prints, for each, the section
// properties and stresses that the designer computes, as a text table or as JSON; writes the section
// picture as SVG, PNG or DXF, and turns ".UGF" plot files into SVG.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/export_host.h"
#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "base/host_replace.h"
#include "base/host_workers.h"
#include "calc/calc_jobs.h"
#include "calc/calc_report.h"
#include "calc/capacity.h"
#include "calc/catalogue_commands.h"
#include "calc/units.h"
#include "calc/export.h"
#include "section/catalogue.h"
#include "section/profiles.h"
#include "calc/report.h"
#include "calc/results.h"
#include "section/stress.h"
#include "calc/ugf_convert.h"

namespace {

// Turns one command line into one run. main declares and parses the options, stores units and
// analysis requests in shared records, then takes one of four paths: catalogue work, conversion of
// a plot file, one file with exports, or a batch of files computed as jobs. Results go to standard
// output through Write and messages to stderr. In the batch, Emit receives each file's output and
// notes failures in an OutputState, which Finish turns into the exit code. Requests must be set
// before anything is computed, and the geometry buffer must be shut down before its overflow
// folder is removed.
constexpr const char *CALC_VERSION = "kremika-calc 2.1";

// Handed to CLI::App as the description that --help prints, so a change to the figures, the units
// or the exit codes in the code has to be carried into this text by hand.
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
    "the shortest decimal that reads back as the stored 32-bit value, and adds the box of every\n"
    "profile's outline, bolts included (BBox), and each profile's kind, position, angle, mirror,\n"
    "dimensions D1..D6 and its own area and centroid (Profiles).\n"
    "A file that cannot be loaded is reported on stderr as FILE: line N: what; the other files are\n"
    "still processed, and the exit code is 1 if any file failed.\n"
    "\n"
    "With --svg, --png or --dxf (one FILE), the section picture as the designer draws it is written\n"
    "too, in the start-up view or the standard view of --view: SVG and DXF in the length unit of\n"
    "the view plane (SVG's y is the plane's v turned downwards), the PNG of the drawing area fitted\n"
    "to the picture. --light draws dark lines on white. --ugf2svg turns a .UGF plot file into SVG.\n"
    "A file that cannot be written, or a malformed .UGF (named with its line), is reported on stderr\n"
    "and the exit code is 1.\n"
    "\n"
    "Profiles whose areas overlap (with the area they share, counted twice in the properties) and a\n"
    "section in separate parts are warned of after the table (Warnings in JSON), and so are, with\n"
    "their lines, profiles of a kind the program does not know (kept as read, adding nothing;\n"
    "Warnings.UnknownKind) and unusable profiles (a bore not below the outer diameter, a negative\n"
    "dimension, a shape without area or stiffness of its own; Warnings.Unusable): their own area\n"
    "and centroid, and the section's figures they make impossible (an area, moment or radius of\n"
    "gyration not above 0), are written \"-\" (null in JSON); values that went beyond the 32-bit range\n"
    "and were held at its largest value are counted (Warnings.Held, HeldFigures). --exact adds the\n"
    "properties with fillets and pipe walls integrated as true arcs beside the chorded ones the\n"
    "designer shows (Exact in JSON). --report OUT.svg or OUT.pdf (one FILE) writes a one-page\n"
    "calculation report with the picture to scale; --lang en gives it English labels.\n"
    "\n"
    "Every figure of the table and the report is written with its unit, and the JSON names its units\n"
    "(Units). --units cm and --forces kN give lengths in centimetres and forces in kilonewtons (areas\n"
    "cm2, moments kN*cm, stresses kN/cm2, ...) instead of the section's own mm and N; the figures the\n"
    "command line gives are read in the same units: --at X,Y and --cut-y Y as lengths, the N, Mx, My,\n"
    "Xf, Yf of a --loads file as forces, moments and lengths, --limit R as a stress.";

// An output option that was not given leaves its string empty, so a non-empty path is the sign
// that the output was asked for. The catalogue modes use this to refuse being mixed with exports.
bool AnyExport(const std::string &svg, const std::string &png, const std::string &dxf,
                       const std::string &report)
{
    return !svg.empty() || !png.empty() || !dxf.empty() || !report.empty();
}

void Write(const std::string &text)
{
    // The size is passed explicitly, so a zero byte would not cut the text short. A failed write
    // is not reported here: the stream keeps its error flag, and Finish reads it at the end.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Leaves *w and *h untouched unless the whole text is accepted, so the caller's defaults survive a
// refusal.
bool ParseSize(const std::string &text, int32_t *w, int32_t *h)
{
    int a = 0, b = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed; the fourth exists to catch a tail. "1200x900" fills
    // a, x and b and gives 3, "1200x" gives 2, and "1200x900px" gives 4, so the last two are
    // refused. The separator may be a small or a capital x.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    // Both ends of each range are allowed, and width and height have different upper limits. The
    // usage message in main spells these limits out and must change with the constants.
    if (a < EXPORT_PNG_LEAST || b < EXPORT_PNG_LEAST || a > EXPORT_PNG_MOST_WIDTH || b > EXPORT_PNG_MOST_HEIGHT)
        return false;
    *w = a;
    *h = b;
    return true;
}

// Returns the code instead of exiting, so a caller can write "return Usage(...)" or keep the code
// until its cleanup is done. The 2 matches what main returns for a command line that CLI11
// refuses.
int Usage(const char *what)
{
    std::fprintf(stderr, "kremika-calc: %s (see --help)\n", what);
    return 2;
}

// Records the failure without ending the run, so the remaining files or exports are still tried.
void Fail(const std::string &error, bool *failed)
{
    // Standard output is buffered and stderr normally is not. Without this flush, a message could
    // appear ahead of tables written before it when both go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", error.c_str());
    *failed = true;
}

// The exit code once every file is done: results that did not reach standard output (a full disk,
// a closed pipe) are a failure of the run, said on stderr.
int Finish(bool failed)
{
    // Cleared so that a value left by some earlier call is not reported as the reason for a failed
    // flush.
    errno = 0;
    // Both tests are needed: the flush finds an error in the text still buffered, while ferror
    // finds one left by an earlier write even if this flush succeeds. In that second case errno
    // may still be 0, and the message then goes out without a reason.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int why = errno;
        std::fprintf(stderr, "kremika-calc: the results could not be written to standard output%s%s\n",
                     why != 0 ? ": " : "", why != 0 ? std::strerror(why) : "");
        // Lost output fails the run even when each file was computed without error.
        return 1;
    }
    return failed ? 1 : 0;
}

// Where the files' outputs go, in the order of the files: the tables apart by an empty line.
struct OutputState {
    // Chooses the separation: JSON objects follow one another without an empty line, so that each
    // line holds one object.
    bool json;
    bool first; // no output written yet
    // Set by Fail and not cleared again, so one failed file decides the exit code however many
    // succeed after it.
    bool failed;
};

// The callback that CALC_JOBS is given. It relies on being called in the order of the files,
// because both the output order and the empty lines follow from the order of the calls.
void Emit(const CalcFileOutput &out, void *context)
{
    // The pointer carries no type, so whoever passes Emit must pass the address of an OutputState
    // with it.
    OutputState *s = static_cast<OutputState *>(context);
    // A failed file leaves "first" as it was. With files A, B and C where A fails, stderr gets A's
    // message, then B is written without an empty line before it, and C follows after one.
    if (!out.ok) {
        Fail(out.error, &s->failed);
        return;
    }
    if (!s->json && !s->first)
        Write("\n");
    Write(out.text);
    s->first = false;
}

// The geometry buffer's overflow files of a computing run are its own, in a folder of its own (each
// worker process in one inside it) that goes with the run: none in the current folder, where another
// run, or another worker of this one, would write the same file.
bool OverflowFolder(std::string *folder)
{
    std::string why;
    // On success the folder belongs to the caller, who must remove it with HostPrivateFolderRemove
    // after shutting the buffer down. On failure BufferFolder is not changed and the caller ends
    // the run with 1.
    if (!HostPrivateFolderMake(folder, &why)) {
        std::fprintf(stderr, "kremika-calc: no folder for the overflow files can be made (%s)\n", why.c_str());
        return false;
    }
    // A shared setting of the geometry buffer, so it has to be in place before any section is
    // computed.
    BufferFolder = *folder;
    return true;
}

} // namespace

// The modes are tested in a fixed order: catalogue, plot file, exports, batch. Each returns from
// inside its own block, so code further down can count on the earlier modes not having been asked
// for.
int main(int argc, char **argv)
{
    CLI::App app{CALC_DESCRIPTION, "kremika-calc"};
    bool json = false, light = false;
    std::vector<std::string> files, ugf;
    // The empty strings mean "not asked for". The size has a default, so its text cannot show
    // whether the user gave one; that is why sizeOption is kept and its count() is tested.
    std::string svg, png, dxf, size = "1200x900";
    // 0 stands for the start-up view. The range check admits 1 to 9, so 0 can only mean that the
    // option was left out.
    int view = 0;
    app.add_flag("--json", json, "Write one JSON object per file and line instead of the table");
    app.add_option("--svg", svg, "Write the section picture as SVG to this file");
    app.add_option("--png", png, "Write the picture's drawing area as PNG to this file");
    CLI::Option *sizeOption =
        app.add_option("--size", size, "Size WxH of the PNG in pixels")->capture_default_str();
    app.add_option("--dxf", dxf, "Write the section picture as ASCII DXF R12 to this file");
    CLI::Option *viewOption =
        app.add_option("--view", view, "Standard view 1..9 of the picture (default: the start-up view)")
            ->check(CLI::Range(1, 9));
    app.add_flag("--light", light, "Dark lines on white instead of the designer's colours on black");
    // Exactly two values are demanded, which is what makes reading ugf[0] and ugf[1] valid once
    // the option's count is above 0.
    CLI::Option *ugfOption =
        app.add_option("--ugf2svg", ugf, "Turn a plot file into SVG: --ugf2svg IN.UGF OUT.svg")
            ->expected(2)
            ->type_name("PATH");
    app.add_option("FILE", files, "Profile-set files (.ZEL)");
    // The results sheet: points, fibres, cuts and load cases. A repeatable option takes one value
    // each time, so that the files after it stay files.
    ResultsCommandRecord sheet;
    app.add_option("--at", sheet.At, "Stress of the file's load case at the point X,Y (repeatable)")
        ->type_name("X,Y")
        ->allow_extra_args(false);
    app.add_flag("--fibres", sheet.Fibres, "Stress of the file's load case at every extreme fibre");
    app.add_option("--cut-y", sheet.CutY, "Area and first moment above and below the cut at Y (repeatable)")
        ->type_name("Y")
        ->allow_extra_args(false);
    app.add_option("--loads", sheet.Loads, "Run every load case of a CSV file on each FILE")->type_name("CASES.csv");
    app.add_option("--limit", sheet.Limit, "Utilisation max |sigma| / R of each load case")->type_name("R");
    app.footer(std::string(RESULTS_HELP) + CAPACITY_HELP);
    // End of the results sheet's options.
    // Overlap warnings, true arcs and the calculation report.
    bool exact = false;
    std::string report, lang = "ru";
    app.add_flag("--exact", exact, "Also give the properties with fillets and pipe walls as true arcs");
    app.add_option("--report", report, "Write the calculation report of one FILE to OUT.svg or OUT.pdf")
        ->type_name("OUT");
    // The default is "ru", so only the option's count tells whether the user named a language;
    // --lang without --report is refused on that basis.
    CLI::Option *langOption =
        app.add_option("--lang", lang, "Language of the report")->check(CLI::IsMember({"ru", "en"}));
    // End of the report's options.
    // Plastic moduli, torsion by finite elements, composite materials and plate classes.
    CapacityCommandRecord capacity;
    app.add_flag("--plastic", capacity.Plastic, "Plastic neutral axes, moduli and shape factors");
    app.add_flag("--torsion", capacity.Torsion, "J, shear centre, Iw, shear areas and shear stresses by finite elements");
    app.add_flag("--classes", capacity.Classes, "Class of every plate for each load case");
    app.add_flag("--all", capacity.All, "--plastic, --torsion and --classes");
    app.add_option("--plastic-angle", capacity.PlasticAngle, "Also the plastic modulus about this axis (repeatable)")
        ->type_name("DEG")
        ->allow_extra_args(false);
    app.add_option("--materials", capacity.Materials, "Materials of the profiles")->type_name("FILE.csv");
    app.add_option("--mesh-size", capacity.MeshSize, "Largest element area of the finite-element mesh")
        ->type_name("AREA");
    // End of the options beyond the elastic sums.
    // The catalogue of rolled profiles.
    std::string pattern, out;
    std::vector<std::string> profiles, adds;
    // The pattern is optional, so an empty one is a valid request and the option's count, not the
    // string, selects this mode.
    CLI::Option *catalogueOption =
        app.add_option("--catalogue", pattern, "List the catalogue's rows, or those holding PATTERN")
            ->expected(0, 1)
            ->type_name("[PATTERN]");
    app.add_option("--profile", profiles,
                   "Analyse a catalogue profile alone beside its table, in cm (repeatable)")
        ->type_name("[STANDARD:]DESIGNATION")
        ->allow_extra_args(false);
    app.add_option("--add", adds, "Place a catalogue profile in the section written to --out (repeatable)")
        ->type_name("[STANDARD:]DESIGNATION@X,Y[,ANGLE[,m]]")
        ->allow_extra_args(false);
    app.add_option("--out", out, "The profile-set file --add writes (from FILE, or an empty section)")
        ->type_name("FILE.ZEL");
    // End of the catalogue's options.
    // The units of the table, the JSON and the report.
    std::string units = "mm", forces = "N";
    app.add_option("--units", units, "Lengths in mm (the section's own) or cm, written and read")
        ->check(CLI::IsMember({"mm", "cm"}));
    app.add_option("--forces", forces, "Forces in N (the section's own) or kN, written and read")
        ->check(CLI::IsMember({"N", "kN"}));
    // The files computed at once.
    int jobs = HOST_PROCESSORS();
    // The default is the number of processors of the machine, and capture_default_str puts that
    // number into the help text.
    app.add_option("--jobs", jobs, "Files computed at once, on as many processes (default: the processors)")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    app.set_version_flag("--version", CALC_VERSION);
    // CLI11 throws for --help and --version as well as for mistakes. app.exit prints the matching
    // text and returns its own code, of which only zero or non-zero is kept.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // Help and version end with 0; a usage error with 2, as command-line tools do.
        return app.exit(e) == 0 ? 0 : 2;
    }

    CAT_START();
    int capacityCode = 0;
    // False ends the run at once with the code left in capacityCode. The call has to come before
    // the units check, which reads CapacityRequest.
    if (!CAPACITY_COMMAND(capacity, &capacityCode))
        return capacityCode;
    // The start comes before the two assignments, so that the units chosen on the command line are
    // the ones that stay in CalcUnits.
    CALC_UNITS_START();
    // The option's check admits only "mm" and "cm", so anything other than "cm" here is "mm"; the
    // same goes for "N" and "kN".
    CalcUnits.Centimetres = units == "cm";
    CalcUnits.Kilonewtons = forces == "kN";
    // The plastic, torsion and class figures are given in the section's own units only.
    if ((CalcUnits.Centimetres || CalcUnits.Kilonewtons) && CapacityRequest.Any)
        return Usage("--plastic, --torsion, --classes, --all and --materials work in mm and N only");
    // --out alone also enters this block, so that it gets the message about --add and --out rather
    // than the one about a missing FILE.
    if (catalogueOption->count() > 0 || !profiles.empty() || !adds.empty() || !out.empty()) {
        const bool alone = !AnyExport(svg, png, dxf, report) && sheet.At.empty() && !sheet.Fibres &&
                           sheet.CutY.empty() && sheet.Loads.empty() && sheet.Limit.empty() && !exact;
        // Each comparison adds 0 or 1, and --add with --out counts as one mode. "--add P@0,0 --out
        // A.ZEL" gives 1 and passes; adding --catalogue gives 2 and is refused.
        const int modes = (catalogueOption->count() > 0) + !profiles.empty() + (!adds.empty() || !out.empty());
        if (modes > 1 || !alone)
            return Usage("--catalogue, --profile and --add/--out are used alone");
        FillDeviceDefaults(&GraphicsDevice);
        BUF_START();
        std::string scratch;
        if (!OverflowFolder(&scratch)) {
            BUF_SHUTDOWN();
            return 1;
        }
        // Usage errors from here on are kept in code instead of being returned, because the buffer
        // and the folder now exist and must be released first.
        int code = 0;
        if (catalogueOption->count() > 0) {
            code = files.empty() ? CATCMD_LIST(pattern) : Usage("--catalogue takes no FILE");
        } else if (!profiles.empty()) {
            code = files.empty() ? CATCMD_PROFILES(profiles, json) : Usage("--profile takes no FILE");
        } else if (out.empty() || adds.empty()) {
            // Reached when just one of the two options was given; both empty cannot get into this
            // block without another mode having been chosen.
            code = Usage("--add and --out go together");
        } else if (files.size() > 1) {
            code = Usage("--add builds on one FILE at most");
        } else {
            // An empty file name stands for starting from an empty section.
            code = CATCMD_BUILD(files.empty() ? std::string() : files[0], adds, out);
        }
        // Runs even when code is already non-zero, so that lost output is still reported on
        // stderr.
        const int finished = Finish(code != 0);
        BUF_SHUTDOWN();
        // Comes after BUF_SHUTDOWN because the buffer's overflow files lie in this folder.
        HostPrivateFolderRemove(scratch);
        // The mode's own code wins, so a usage error stays 2. With code 0, finished is 0 or, if
        // standard output failed, 1.
        return code != 0 ? code : finished;
    }

    const bool exports = !svg.empty() || !png.empty() || !dxf.empty() || !report.empty();
    if (ugfOption->count() > 0) {
        if (!files.empty() || exports || json || viewOption->count() > 0 || sizeOption->count() > 0)
            return Usage("--ugf2svg takes no FILE and no other output; --light is the one option it takes");
        std::string error;
        // This path needs neither the geometry buffer nor an overflow folder, which is why it
        // returns before either is set up.
        if (!UGF_TO_SVG(ugf[0], ugf[1], light, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (files.empty())
        return Usage("a profile-set FILE is required");
    // These options change only a drawn picture, so giving them without any export is treated as a
    // mistake rather than ignored.
    if (!exports && (light || viewOption->count() > 0 || sizeOption->count() > 0))
        return Usage("--view, --light and --size belong to --svg, --png and --dxf");
    if (sizeOption->count() > 0 && png.empty())
        return Usage("--size belongs to --png");
    if (langOption->count() > 0 && report.empty())
        return Usage("--lang belongs to --report");
    int32_t width = EXPORT_PNG_WIDTH, height = EXPORT_PNG_HEIGHT;
    // Parsed even when no PNG is wanted, because EXPORT_START takes a surface size for every
    // export; without --size this is the default text.
    if (!ParseSize(size, &width, &height))
        return Usage("--size wants WxH between 64x64 and 8192x7500, e.g. 1200x900");
    if (exports && files.size() != 1)
        return Usage("--svg, --png, --dxf and --report take exactly one FILE");
    int sheetCode = 0;
    // Read once before any file is opened; false ends the run with the code in sheetCode.
    if (!RESULTS_COMMAND(sheet, &sheetCode))
        return sheetCode;

    // The fields are filled in order: json, first, failed. A request marked Malformed does not
    // stop the run, but the exit code will be 1 even if every file is computed.
    OutputState output{json, true, ResultsRequest.Malformed || CapacityRequest.Malformed};
    CalcResultRecord result;
    std::string error;
    if (exports) {
        // The designer itself draws the picture, on a memory surface.
        LinkExportHost();
        // Needs the ExportHost table filled just before, since the memory surface is made through
        // its UseSurface entry.
        if (!EXPORT_START(width, height, &error)) {
            std::fprintf(stderr, "kremika-calc: %s\n", error.c_str());
            return 1;
        }
        // An alias of output.failed, so Fail's mark reaches the Finish call that closes this path.
        bool &failed = output.failed;
        if (!CALC_FILE(files[0], &result, &error)) {
            Fail(error, &failed);
        } else {
            // Hides the command record of the same name. This one starts zeroed, is handed to
            // CALC_REPORT_TEXT by pointer and is then read for the report's further pages, so the
            // text has to be made first.
            CapacityRecord capacity{};
            Write(CALC_REPORT_TEXT(result, json, exact, &capacity));
            std::fflush(stdout);
            // The finite-element page follows the report's first page, then the text of the analyses.
            std::vector<ReportPageRecord> more;
            CAPACITY_REPORT_MORE(capacity, result, lang == "en", &more);
            EXPORT_VIEW(static_cast<int16_t>(view));
            // The exports do not depend on each other's success: if the SVG cannot be written, the
            // PNG, the DXF and the report are still tried, and each failure gets its own message.
            if (!svg.empty() && !EXPORT_SVG(svg, light, &error))
                Fail(error, &failed);
            if (!png.empty() && !EXPORT_PNG(png, light, &error))
                Fail(error, &failed);
            if (!dxf.empty() && !EXPORT_DXF(dxf, &error))
                Fail(error, &failed);
            if (!report.empty() && !REPORT_CALC_FILE(result, files[0], report, exact, lang == "en", &error, &more))
                Fail(error, &failed);
        }
        // Reached after a file that could not be loaded as well, so what EXPORT_START began is
        // ended either way.
        EXPORT_SHUTDOWN();
        return Finish(failed);
    }

    // What the designer's start-up sets before it loads a file.
    FillDeviceDefaults(&GraphicsDevice);
    BUF_START();
    std::string scratch;
    if (!OverflowFolder(&scratch)) {
        BUF_SHUTDOWN();
        return 1;
    }
    PROF_START();
    SECT_START();

    // Emit writes through &output while the jobs run, so output.failed is final only once this
    // call has returned.
    CALC_JOBS(files, json, exact, jobs, Emit, &output);
    const int code = Finish(output.failed);
    // The buffer is closed before its folder is removed, as in the catalogue modes.
    BUF_SHUTDOWN();
    HostPrivateFolderRemove(scratch);
    return code;
}
