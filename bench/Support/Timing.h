#pragma once

#include <sys/resource.h>

#include <chrono>

namespace ferun::bench {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds from the start to now.
inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of every thread of the process so far, in seconds.
inline double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall-clock and processor seconds summed over the runs of one variant: on a busy machine the
// processor time shows what parallel work costs, where the wall-clock figure shows the load.
struct Timing {
    double wall = 0;
    double processor = 0;
};

// Nanoseconds per call of the subject over those of the reference, measured in the same run:
// batches of each in turn, so that a change of load on a shared machine reaches both alike.
template <typename Subject, typename Reference>
double interleavedRatio(Subject subject, Reference reference, int rounds = 50, int batch = 200)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration subjectTime{};
    Clock::duration referenceTime{};
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        for (int call = 0; call < batch; ++call) {
            subject();
        }
        subjectTime += Clock::now() - start;
        start = Clock::now();
        for (int call = 0; call < batch; ++call) {
            reference();
        }
        referenceTime += Clock::now() - start;
    }
    return std::chrono::duration<double>(subjectTime).count() / std::chrono::duration<double>(referenceTime).count();
}

} // namespace ferun::bench
