// The File menu's report made by the calculator's report entry, so that the designer's report of a
// section is the calculator's report of that section's file, page for page.
#include "app/designer_report.h"

#include <string>
#include <vector>

#include "base/numbers.h"
#include "calc/calc_report.h"
#include "calc/capacity.h"
#include "calc/report.h"
#include "calc/results.h"
#include "calc/results_pages.h"
#include "calc/units.h"
#include "section/file_menu.h"
#include "section/profile_file.h"
#include "section/properties.h"
#include "section/stress.h"

namespace {

// The report of the section now in the table, drawn in the current view. The calculator's request is
// set to its defaults (the units of the section, no results sheet beyond the standard one, none of
// the analyses that run only when asked); where the results pages have run the finite-element
// analysis of this very section, the report carries it as the calculator's report with --torsion
// does. The figures the designer shows and draws are put back afterwards, so the screen is as it was.
bool MakePdf(std::string *bytes, Text *why)
{
    const CalculatorFiguresKept kept;
    CALC_UNITS_START();
    int code = 0;
    RESULTS_COMMAND(ResultsCommandRecord{}, &code);
    CAPACITY_COMMAND(CapacityCommandRecord{}, &code);
    const std::string file = Utf8(PsetTitle.File);
    CalcResultRecord calc;
    CALC_SECTION(file, &calc);
    CapacityRecord capacity{};
    const CapacityRecord *further = &capacity;
    if (RESULTS_TORSION_HOLDS()) {
        CapacityRequest.Torsion = CapacityRequest.Any = true;
        further = &ResultsPages.Kept.Torsion;
    } else if (CapacityRequest.Any) {
        CAPACITY_SECTION(calc, &capacity);
    }
    std::vector<ReportPageRecord> more;
    CAPACITY_REPORT_MORE(*further, calc, false, &more);
    std::string error;
    const bool made = REPORT_CALC_DOCUMENT(calc, file, REPORT_TITLE_TEXT(PsetTitle.Title), true, false, false,
                                           &more, "report", bytes, &error);
    if (!made)
        *why = Cp866("отчет не составлен (" + error + ")");
    return made;
}

void NothingMore(const std::string &) {}

} // namespace

void LinkDesignerReport(void)
{
    FileReportHooks.Linked = true;    // the calculator's report is part of this program
    FileReportHooks.Extension = ".PDF"; // drawn with cairo
    FileReportHooks.Make = MakePdf;   // the calculator's report entry on the section in the table
    FileReportHooks.Written = NothingMore; // the file on the disk is all there is to it
}
