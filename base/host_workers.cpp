// Worker processes joined by pipes: each sends its items' results as records, the parent reads them
// all as they come and hands them on in the order of the items.
#include "base/host_workers.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One worker: its process, the read end of its pipe and what has come through it so far.
struct Worker {
    pid_t pid;
    int fd;
    std::string pending;
};

// A record on a worker's pipe: the item's index and the length of its result, then the result.
struct RecordHead {
    uint64_t index, size;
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

// The worker's life: items first, first + step, ... each sent back as one record.
[[noreturn]] void RunWorker(size_t count, size_t first, size_t step, int fd, HostWorkItem work, void *context)
{
    std::string result;
    for (size_t i = first; i < count; i += step) {
        result.clear();
        work(i, &result, context);
        const RecordHead head{i, result.size()};
        if (!WriteAll(fd, reinterpret_cast<const char *>(&head), sizeof head) ||
            !WriteAll(fd, result.data(), result.size()))
            ::_exit(1);
    }
    ::_exit(0);
}

// Takes the complete records out of a worker's pending bytes.
void TakeRecords(Worker *w, std::vector<std::string> *results, std::vector<bool> *done)
{
    size_t at = 0;
    for (;;) {
        RecordHead head;
        if (w->pending.size() - at < sizeof head)
            break;
        std::memcpy(&head, w->pending.data() + at, sizeof head);
        if (w->pending.size() - at - sizeof head < head.size || head.index >= results->size())
            break;
        (*results)[head.index].assign(w->pending.data() + at + sizeof head, head.size);
        (*done)[head.index] = true;
        at += sizeof head + head.size;
    }
    w->pending.erase(0, at);
}

} // namespace

int HOST_PROCESSORS(void)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void HOST_RUN_WORKERS(size_t count, int workers, HostWorkItem work, HostWorkResult take, void *context)
{
    size_t wanted = workers < 1 ? 1 : static_cast<size_t>(workers);
    if (wanted > count)
        wanted = count;
    std::string result;
    if (wanted <= 1) {
        for (size_t i = 0; i < count; i++) {
            result.clear();
            work(i, &result, context);
            take(i, true, result, context);
        }
        return;
    }

    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> pool;
    for (size_t k = 0; k < wanted; k++) {
        int ends[2];
        if (::pipe(ends) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            for (const Worker &w : pool)
                ::close(w.fd);
            RunWorker(count, k, wanted, ends[1], work, context);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            break;
        }
        pool.push_back(Worker{pid, ends[0], std::string()});
    }

    // The items of the workers that could not be started are computed here in their turn.
    const size_t started = pool.size();
    std::vector<std::string> results(count);
    std::vector<bool> done(count, false);
    size_t next = 0; // the first item not yet handed on
    std::vector<pollfd> fds;
    char buffer[1 << 16];
    for (;;) {
        while (next < count && (done[next] || next % wanted >= started)) {
            if (!done[next])
                work(next, &results[next], context);
            take(next, true, results[next], context);
            results[next] = std::string();
            next++;
        }
        fds.clear();
        for (const Worker &w : pool)
            if (w.fd >= 0)
                fds.push_back(pollfd{w.fd, POLLIN, 0});
        if (fds.empty())
            break;
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        for (const pollfd &ready : fds) {
            if (ready.revents == 0)
                continue;
            for (Worker &w : pool) {
                if (w.fd != ready.fd)
                    continue;
                const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
                if (n < 0 && (errno == EINTR || errno == EAGAIN))
                    break;
                if (n <= 0) {
                    ::close(w.fd);
                    w.fd = -1;
                    break;
                }
                w.pending.append(buffer, static_cast<size_t>(n));
                TakeRecords(&w, &results, &done);
                break;
            }
        }
    }
    for (Worker &w : pool) {
        if (w.fd >= 0)
            ::close(w.fd);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // A worker that ended early left its items without a record.
    for (; next < count; next++)
        take(next, done[next], results[next], context);
}
