// The calculation report in the browser: a program of its own, which the page starts afresh for each
// report, so that nothing the designer holds is touched. It writes the SVG report of one profile-set
// file as the calculator's --report does with its defaults: the start-up view, Russian labels, the
// results sheet of no request and none of the analyses that run only when asked.
#include <cstdio>
#include <string>
#include <vector>

#include "app/export_host.h"
#include "calc/calc_report.h"
#include "calc/export.h"
#include "calc/report.h"
#include "calc/results.h"
#include "calc/units.h"
#include "section/catalogue.h"

int main(int argc, char **argv)
{
    // argv[1]: the profile-set file, argv[2]: the SVG file written, argv[3] when given: the file's
    // name as the report names it (empty: none), else argv[1]
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "kremika-report: FILE.ZEL OUT.svg [SHOWN]\n");
        return 2;
    }
    const std::string file = argv[1], out = argv[2], shown = argc == 4 ? argv[3] : argv[1];
    CAT_START();
    CALC_UNITS_START();
    int code = 0;
    if (!RESULTS_COMMAND(ResultsCommandRecord{}, &code))
        return code;
    LinkExportHost();
    std::string error;
    CalcResultRecord result;
    bool written = false;
    if (!EXPORT_START(EXPORT_PNG_WIDTH, EXPORT_PNG_HEIGHT, &error)) {
        error = "kremika-report: " + error;
    } else if (CALC_FILE(file, &result, &error)) {
        EXPORT_VIEW(0);
        std::vector<ReportPageRecord> pages;
        REPORT_CALC_PAGES(result, shown, REPORT_FILE_TITLE(file), false, false, nullptr, &pages);
        std::string svg;
        REPORT_SVG_PAGES(pages, &svg);
        written = EXPORT_WRITE_FILE(out, svg, &error);
    }
    EXPORT_SHUTDOWN();
    if (!written)
        std::fprintf(stderr, "%s\n", error.c_str());
    return written ? 0 : 1;
}
