#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <exception>
#include <functional>
#include <future>
#include <vector>

namespace brennix::world::resource {

// Runs (record->*job)() for every record on the pool and returns when all have run. Each job
// writes only its own record, so the result never depends on the worker count. A job that
// throws stops no other; once all are done the failure of the first record in list order
// reaches the caller, nested in one that names the job kind.
template <typename Record>
void runJobs(ferun::core::ThreadPool& pool, const std::vector<Record*>& records, void (Record::*job)(),
             const char* kind)
{
    std::vector<std::future<void>> results;
    results.reserve(records.size());
    for (Record* record : records) {
        results.push_back(pool.enqueueWithFuture(job, std::ref(*record)));
    }
    std::exception_ptr failure;
    for (std::future<void>& result : results) {
        try {
            result.get();
        } catch (...) {
            if (failure == nullptr) {
                failure = std::current_exception();
            }
        }
    }
    if (failure != nullptr) {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            FERUN_THROW(std::string("A ") + kind + " resource job failed.");
        }
    }
}

} // namespace brennix::world::resource
