#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace brennix::world::resource {

// Runs job (a member function, or anything callable with the record) on every record on the pool
// and returns when all have run. Each job writes only its own record, so the result never depends
// on the worker count or on which worker runs which. A record's job takes a few microseconds, less than handing it to a worker and
// waking one: the pool is handed runs of a few neighbouring records, each run in list order. A
// job that throws stops no other; once all are done the failure of the first record in list
// order reaches the caller, nested in one that names the job kind.
template <typename Record, typename Job>
void runJobs(ferun::core::ThreadPool& pool, const std::vector<Record*>& records, Job job, const char* kind)
{
    constexpr std::size_t recordsPerRun = 8;
    std::vector<std::exception_ptr> failures(records.size());
    std::vector<std::future<void>> results;
    results.reserve((records.size() + recordsPerRun - 1) / recordsPerRun);
    for (std::size_t first = 0; first < records.size(); first += recordsPerRun) {
        const std::size_t last = std::min(records.size(), first + recordsPerRun);
        results.push_back(pool.enqueueWithFuture([&records, &failures, job, first, last] {
            for (std::size_t index = first; index < last; ++index) {
                try {
                    std::invoke(job, records[index]);
                } catch (...) {
                    failures[index] = std::current_exception();
                }
            }
        }));
    }
    for (std::future<void>& result : results) {
        result.get();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure == nullptr) {
            continue;
        }
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            FERUN_THROW(std::string("A ") + kind + " resource job failed.");
        }
    }
}

} // namespace brennix::world::resource
