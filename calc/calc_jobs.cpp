// The per-file work of the calculator and the worker processes that share a long list of files.
// Workers are processes rather than threads: the program's modules are single global records.
#include "calc/calc_jobs.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "calc/calc_report.h"
#include "calc/report.h"
#include "calc/results.h"

namespace {

// One worker: its process, the read end of its pipe and what has come through it so far.
struct Worker {
    pid_t pid;
    int fd;
    std::string pending;
};

// A record on a worker's pipe: the file's index, ok, the lengths of the text and the error, then both.
struct RecordHead {
    uint32_t index;
    uint32_t ok;
    uint64_t textSize, errorSize;
};

bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The worker's life: files index, index + step, ... each sent back as one record. It ends with
// _exit, so that nothing of the parent's (its stdout buffer, its exit handlers) runs twice.
[[noreturn]] void RunWorker(const std::vector<std::string> &files, bool json, bool exact, size_t first,
                            size_t step, int fd)
{
    for (size_t i = first; i < files.size(); i += step) {
        CalcFileOutput out;
        CALC_FILE_WORK(files[i], json, exact, &out);
        const RecordHead head{static_cast<uint32_t>(i), out.ok ? 1u : 0u, out.text.size(), out.error.size()};
        if (!WriteAll(fd, reinterpret_cast<const char *>(&head), sizeof head) ||
            !WriteAll(fd, out.text.data(), out.text.size()) || !WriteAll(fd, out.error.data(), out.error.size()))
            ::_exit(1);
    }
    ::_exit(0);
}

// Takes the complete records out of a worker's pending bytes into outputs.
void TakeRecords(Worker *w, std::vector<CalcFileOutput> *outputs, std::vector<bool> *done)
{
    size_t at = 0;
    for (;;) {
        RecordHead head;
        if (w->pending.size() - at < sizeof head)
            break;
        std::memcpy(&head, w->pending.data() + at, sizeof head);
        const size_t total = sizeof head + head.textSize + head.errorSize;
        if (w->pending.size() - at < total || head.index >= outputs->size())
            break;
        CalcFileOutput &out = (*outputs)[head.index];
        const char *body = w->pending.data() + at + sizeof head;
        out.ok = head.ok != 0;
        out.text.assign(body, head.textSize);
        out.error.assign(body + head.textSize, head.errorSize);
        (*done)[head.index] = true;
        at += total;
    }
    w->pending.erase(0, at);
}

} // namespace

std::string CALC_REPORT_TEXT(const CalcResultRecord &result, bool json, bool exact)
{
    if (json)
        return REPORT_CALC_JSON(RESULTS_JSON_TEXT(result, CALC_JSON(result)), result, exact) + "\n";
    return CALC_TABLE(result) + RESULTS_TEXT(result) + REPORT_CALC_TABLE(result, exact);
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

int CALC_CORES(void)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void CALC_JOBS(const std::vector<std::string> &files, bool json, bool exact, int jobs,
               void (*emit)(const CalcFileOutput &out, void *context), void *context)
{
    const size_t count = files.size();
    size_t workers = jobs < 1 ? 1 : static_cast<size_t>(jobs);
    if (workers > count)
        workers = count;
    if (workers <= 1) {
        for (const std::string &file : files) {
            CalcFileOutput out;
            CALC_FILE_WORK(file, json, exact, &out);
            emit(out, context);
        }
        return;
    }

    std::fflush(stdout); // nothing written so far may be written again by a worker's copy
    std::fflush(stderr);
    std::vector<Worker> pool;
    for (size_t k = 0; k < workers; k++) {
        int ends[2];
        if (::pipe(ends) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            for (const Worker &w : pool)
                ::close(w.fd);
            RunWorker(files, json, exact, k, workers, ends[1]);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            break;
        }
        pool.push_back(Worker{pid, ends[0], std::string()});
    }

    // Files the workers could not be started for are worked here, after the others: they are those
    // of the missing workers' turns.
    const size_t started = pool.size();
    std::vector<CalcFileOutput> outputs(count);
    std::vector<bool> done(count, false);
    size_t next = 0; // the first file not yet emitted
    std::vector<pollfd> fds;
    char buffer[1 << 16];
    for (;;) {
        fds.clear();
        for (const Worker &w : pool)
            if (w.fd >= 0)
                fds.push_back(pollfd{w.fd, POLLIN, 0});
        while (next < count && (done[next] || next % workers >= started)) {
            if (!done[next]) {
                CALC_FILE_WORK(files[next], json, exact, &outputs[next]);
                done[next] = true;
            }
            emit(outputs[next], context);
            outputs[next] = CalcFileOutput{};
            next++;
        }
        if (fds.empty())
            break;
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        for (size_t k = 0; k < fds.size(); k++) {
            if (fds[k].revents == 0)
                continue;
            Worker *found = nullptr;
            for (Worker &candidate : pool)
                if (candidate.fd == fds[k].fd)
                    found = &candidate;
            Worker &w = *found;
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            TakeRecords(&w, &outputs, &done);
        }
    }
    for (Worker &w : pool) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // A worker that ended early left its files without a record.
    for (; next < count; next++) {
        if (!done[next]) {
            outputs[next].ok = false;
            outputs[next].error = files[next] + ": the worker process computing it ended before it was done";
        }
        emit(outputs[next], context);
    }
}
