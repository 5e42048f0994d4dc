#include "Brennix/World/City/ResourceJobs.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct JobRecord {
    std::size_t index = 0;
    bool fails = false;
    std::atomic<int> runs{0};

    void update()
    {
        ++runs;
        if (fails) {
            throw std::runtime_error("record " + std::to_string(index));
        }
    }
};

// The pool is handed runs of records: every record still runs once, however many records and
// workers, and a failing record neither stops the rest of its run nor hides which record of the
// list failed first.
TEST(ResourceJobsTest, EveryRecordRunsOnceAndTheFirstFailureInListOrderReachesTheCaller)
{
    struct Case {
        std::size_t records;
        std::size_t threads;
        std::vector<std::size_t> failing;
    };
    for (const Case& test : {Case{0, 2, {}}, Case{1, 1, {}}, Case{8, 3, {}}, Case{9, 1, {}}, Case{37, 4, {}},
                             Case{37, 4, {30, 3, 12}}, Case{20, 1, {17}}}) {
        SCOPED_TRACE(testing::Message() << test.records << " records on " << test.threads << " threads");
        ferun::core::ThreadPool pool(test.threads);
        std::vector<std::unique_ptr<JobRecord>> owned;
        std::vector<JobRecord*> records;
        for (std::size_t index = 0; index < test.records; ++index) {
            owned.push_back(std::make_unique<JobRecord>());
            owned.back()->index = index;
            records.push_back(owned.back().get());
        }
        std::size_t first = test.records;
        for (const std::size_t failing : test.failing) {
            records[failing]->fails = true;
            first = std::min(first, failing);
        }
        std::string text;
        std::string cause;
        try {
            brennix::world::resource::runJobs(pool, records, &JobRecord::update, "test");
        } catch (const ferun::core::Exception& exception) {
            text = exception.what();
            try {
                std::rethrow_if_nested(exception);
            } catch (const std::runtime_error& nested) {
                cause = nested.what();
            }
        }
        for (const JobRecord* record : records) {
            EXPECT_EQ(record->runs.load(), 1) << record->index;
        }
        if (test.failing.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_NE(text.find("A test resource job failed."), std::string::npos) << text;
        EXPECT_EQ(cause, "record " + std::to_string(first));
    }
}

} // namespace
