// The calculator's work on each file of its command line, and its spreading over processes: every
// file's output comes back whole and in the order the files were given, errors included.
#pragma once
#include <string>
#include <vector>

// What one file gives: its report, or the error that stopped it.
struct CalcFileOutput {
    bool ok;
    std::string text;  // the report (table or JSON line) when ok; no separator before it
    std::string error; // the message for stderr when not ok
};

struct CalcResultRecord;
struct CapacityRecord;

// The report of a computed file: its text table (with the results sheet, the overlap warnings and the
// analyses beyond the elastic sums that were asked for) or its one JSON line. Those analyses are left
// in *capacity when it is given.
std::string CALC_REPORT_TEXT(const CalcResultRecord &result, bool json, bool exact, CapacityRecord *capacity = nullptr);

// The whole per-file work of the calculator: load, compute and write the report of one file as a
// text table (with the results sheet and the overlap warnings) or as one JSON line.
void CALC_FILE_WORK(const std::string &file, bool json, bool exact, CalcFileOutput *out);

// Runs CALC_FILE_WORK over the files on up to jobs processes (1: in this process, one file after the
// other) and hands each output to emit, in the order of files. A worker that ends before its files
// are done gives those files an error. emit runs in this process only.
void CALC_JOBS(const std::vector<std::string> &files, bool json, bool exact, int jobs,
               void (*emit)(const CalcFileOutput &out, void *context), void *context);
