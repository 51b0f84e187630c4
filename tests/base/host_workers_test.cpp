// Work spread over worker processes: every result handed on once and in the order of the items,
// whatever the number of workers, and a worker that ends early costing only the item it had.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/host_workers.h"

namespace {

// What take saw: each item's index, whether it was delivered, and its result.
struct Taken {
    size_t index;
    bool delivered;
    std::string result;
    bool operator==(const Taken &) const = default;
};

// The items whose index is in the context's list end their worker; the others give their square.
void Square(size_t index, std::string *result, void *context)
{
    for (const size_t fatal : *static_cast<const std::vector<size_t> *>(context))
        if (index == fatal)
            ::_exit(3);
    *result = std::to_string(index * index);
}

struct Run {
    std::vector<size_t> fatal;
    std::vector<Taken> taken;
};

void Keep(size_t index, bool delivered, const std::string &result, void *context)
{
    static_cast<Run *>(context)->taken.push_back(Taken{index, delivered, result});
}

// The items run on workers processes; the context of the work and of take is the same record,
// its first member the list of fatal items.
std::vector<Taken> RunItems(size_t count, int workers, std::vector<size_t> fatal)
{
    Run run{fatal, {}};
    HOST_RUN_WORKERS(
        count, workers, [](size_t i, std::string *r, void *c) { Square(i, r, &static_cast<Run *>(c)->fatal); }, Keep,
        &run);
    return run.taken;
}

std::vector<Taken> Squares(size_t count, std::vector<size_t> lost)
{
    std::vector<Taken> want;
    for (size_t i = 0; i < count; i++) {
        bool gone = false;
        for (const size_t l : lost)
            gone = gone || l == i;
        want.push_back(gone ? Taken{i, false, ""} : Taken{i, true, std::to_string(i * i)});
    }
    return want;
}

TEST(HostWorkers, EveryResultOnceInTheOrderOfTheItems)
{
    const struct {
        size_t count;
        int workers;
    } cases[] = {{0, 4}, {1, 4}, {7, 1}, {7, 3}, {50, 4}, {5, 16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items on " + std::to_string(c.workers));
        EXPECT_EQ(RunItems(c.count, c.workers, {}), Squares(c.count, {}));
    }
}

TEST(HostWorkers, AWorkerThatEndsEarlyLosesOnlyTheItemItHad)
{
    // the other workers take the rest between them
    EXPECT_EQ(RunItems(30, 3, {4, 17}), Squares(30, {4, 17}));
    // when every worker ends, the items none had taken are not delivered either
    EXPECT_EQ(RunItems(6, 2, {0, 1, 2, 3, 4, 5}), Squares(6, {0, 1, 2, 3, 4, 5}));
}

} // namespace
