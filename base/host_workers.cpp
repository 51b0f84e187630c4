// Worker processes joined by pipes: each sends its items' results as records, the parent reads them
// all as they come and hands them on in the order of the items.
#include "base/host_workers.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

int HostWorkerNumber = 0;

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

// The worker's life: the next item no worker has taken yet, again and again, each sent back as one
// record. Taking items one by one keeps every worker busy to the end: a worker on a busy processor
// takes fewer, where a fixed share would leave the others waiting for it.
[[noreturn]] void RunWorker(size_t count, std::atomic<size_t> *claim, int fd, HostWorkItem work, void *context)
{
    std::string result;
    for (;;) {
        const size_t i = claim->fetch_add(1, std::memory_order_relaxed);
        if (i >= count)
            break;
        result.clear();
        work(i, &result, context);
        const RecordHead head{i, result.size()};
        if (!WriteAll(fd, reinterpret_cast<const char *>(&head), sizeof head) ||
            !WriteAll(fd, result.data(), result.size()))
            ::_exit(1);
    }
    ::_exit(0);
}

// Every item computed here, one after the other.
void RunHere(size_t count, HostWorkItem work, HostWorkResult take, void *context)
{
    std::string result;
    for (size_t i = 0; i < count; i++) {
        result.clear();
        work(i, &result, context);
        take(i, true, result, context);
    }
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
    // the index of the next item to take, shared with the workers
    void *shared = wanted <= 1 ? MAP_FAILED
                               : ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        RunHere(count, work, take, context);
        return;
    }
    std::atomic<size_t> *claim = new (shared) std::atomic<size_t>(0);

    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> pool;
    for (size_t k = 0; k < wanted; k++) {
        int ends[2];
        if (::pipe(ends) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            HostWorkerNumber = static_cast<int>(k) + 1;
            ::close(ends[0]);
            for (const Worker &w : pool)
                ::close(w.fd);
            RunWorker(count, claim, ends[1], work, context);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            break;
        }
        pool.push_back(Worker{pid, ends[0], std::string()});
    }
    // The workers that started take every item between them; when none could, all are computed here.
    if (pool.empty()) {
        ::munmap(shared, sizeof(std::atomic<size_t>));
        RunHere(count, work, take, context);
        return;
    }

    std::vector<std::string> results(count);
    std::vector<bool> done(count, false);
    size_t next = 0; // the first item not yet handed on
    std::vector<pollfd> fds;
    char buffer[1 << 16];
    for (;;) {
        while (next < count && done[next]) {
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
    ::munmap(shared, sizeof(std::atomic<size_t>));
    // A worker that ended early left the item it had without a record, and when every worker ended
    // early, the items none had taken.
    for (; next < count; next++)
        take(next, done[next], results[next], context);
}
