// The designer's calculation report: the File menu's report slots filled with the calculator's own
// report of the section in the table.
#pragma once

// Fills FileReportHooks: the report as the PDF that kremika-calc FILE --report NAME.PDF writes for
// the section saved as that file, with the calculator's defaults.
void LinkDesignerReport(void);
