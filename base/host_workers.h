// Work spread over processes of the host: items computed in worker processes, each item's result
// handed back whole and in the order of the items.
#pragma once
#include <cstddef>
#include <string>

// Computes item index into *result; runs in a worker process (or in this one).
typedef void (*HostWorkItem)(size_t index, std::string *result, void *context);
// Takes item index's result in this process; delivered is false when the worker that had the item
// ended before it sent it back.
typedef void (*HostWorkResult)(size_t index, bool delivered, const std::string &result, void *context);

// Runs items 0..count-1 on up to workers processes, forked from this one so that each starts with
// this process's state (workers 1 or fewer: every item here, one after the other), and hands the
// results to take in the order of the items as they become ready. Each worker takes the next item
// no worker has taken whenever it is done with one; when no worker can be started, every item is
// computed here. Standard output and error are flushed first, so that nothing written
// before is written again by a worker, and a worker ends without running this process's exit handlers.
void HOST_RUN_WORKERS(size_t count, int workers, HostWorkItem work, HostWorkResult take, void *context);

// 0 in the process that runs HOST_RUN_WORKERS, k in its k-th worker (from 1): what a worker keeps of
// its own (scratch files) it names by it.
extern int HostWorkerNumber;

// The number of processors this process may run on, at least 1.
int HOST_PROCESSORS(void);
