// The per-file work of the calculator and its spreading over worker processes: the program's modules
// are single global records, so the files are shared by processes rather than threads.
#include "calc/calc_jobs.h"

#include <cstdint>
#include <cstring>

#include "base/host_replace.h"
#include "base/host_workers.h"
#include "geometry/buffer.h"
#include "calc/calc_report.h"
#include "calc/capacity.h"
#include "calc/report.h"
#include "calc/results.h"

namespace {

// The files and the report's form, and where each output goes.
struct JobsRecord {
    const std::vector<std::string> *files;
    bool json, exact;
    void (*emit)(const CalcFileOutput &out, void *context);
    void *context;
};

// A file's output as a worker sends it back: ok, the length of the text, the text, the error.
void Encode(const CalcFileOutput &out, std::string *bytes)
{
    const uint64_t size = out.text.size();
    bytes->push_back(out.ok ? '1' : '0');
    bytes->append(reinterpret_cast<const char *>(&size), sizeof size);
    bytes->append(out.text);
    bytes->append(out.error);
}

bool Decode(const std::string &bytes, CalcFileOutput *out)
{
    uint64_t size = 0;
    if (bytes.size() < 1 + sizeof size)
        return false;
    std::memcpy(&size, bytes.data() + 1, sizeof size);
    if (bytes.size() - 1 - sizeof size < size)
        return false;
    out->ok = bytes[0] == '1';
    out->text = bytes.substr(1 + sizeof size, size);
    out->error = bytes.substr(1 + sizeof size + size);
    return true;
}

// A worker's overflow files go into a folder of its own inside the run's: the processes of a run
// share one folder, and two of them writing one overflow file would read each other's points.
bool OwnOverflowFolder(std::string *error)
{
    static std::string own;
    if (HostWorkerNumber == 0 || BufferFolder.empty() || !own.empty())
        return true;
    std::string why;
    if (!HostPrivateSubfolderMake(BufferFolder, "worker-" + std::to_string(HostWorkerNumber), &own, &why)) {
        *error = "no folder for the overflow files of a worker process can be made (" + why + ")";
        return false;
    }
    BufferFolder = own;
    return true;
}

void Work(size_t index, std::string *result, void *context)
{
    const JobsRecord &jobs = *static_cast<const JobsRecord *>(context);
    std::string error;
    if (!OwnOverflowFolder(&error)) {
        Encode(CalcFileOutput{false, std::string(), (*jobs.files)[index] + ": " + error}, result);
        return;
    }
    CalcFileOutput out;
    CALC_FILE_WORK((*jobs.files)[index], jobs.json, jobs.exact, &out);
    Encode(out, result);
}

void Take(size_t index, bool delivered, const std::string &result, void *context)
{
    const JobsRecord &jobs = *static_cast<const JobsRecord *>(context);
    CalcFileOutput out{false, std::string(), std::string()};
    if (!delivered || !Decode(result, &out)) {
        out.ok = false;
        out.error = (*jobs.files)[index] + ": the worker process computing it ended before it was done";
    }
    jobs.emit(out, jobs.context);
}

} // namespace

std::string CALC_REPORT_TEXT(const CalcResultRecord &result, bool json, bool exact, CapacityRecord *capacityOut)
{
    // The analyses beyond the elastic sums run only when asked.
    CapacityRecord own{};
    CapacityRecord &capacity = capacityOut != nullptr ? *capacityOut : own;
    capacity = CapacityRecord{};
    if (CapacityRequest.Any)
        CAPACITY_SECTION(result, &capacity);
    if (json) {
        // The keys of every part go into one object, written once.
        nlohmann::ordered_json object = CALC_JSON_OBJECT(result);
        RESULTS_JSON_ADD(result, &object);
        REPORT_CALC_JSON_ADD(result, exact, &object);
        // A name that is not valid UTF-8 is written with replacement characters rather than refused.
        std::string line = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        if (CapacityRequest.Any)
            line = CAPACITY_JSON_LINE(capacity, line);
        return line + "\n";
    }
    std::string text = CALC_TABLE(result) + RESULTS_TEXT(result) + REPORT_CALC_TABLE(result, exact);
    if (CapacityRequest.Any)
        text += CAPACITY_TABLE(capacity);
    return text;
}

void CALC_FILE_WORK(const std::string &file, bool json, bool exact, CalcFileOutput *out)
{
    CalcResultRecord result;
    out->text.clear();
    out->error.clear();
    out->ok = CALC_FILE(file, &result, &out->error);
    if (out->ok)
        out->text = CALC_REPORT_TEXT(result, json, exact);
}

void CALC_JOBS(const std::vector<std::string> &files, bool json, bool exact, int jobs,
               void (*emit)(const CalcFileOutput &out, void *context), void *context)
{
    JobsRecord record{&files, json, exact, emit, context};
    HOST_RUN_WORKERS(files.size(), jobs, Work, Take, &record);
}
