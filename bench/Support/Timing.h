#pragma once

#include <sys/resource.h>

namespace ferun::bench {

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

} // namespace ferun::bench
