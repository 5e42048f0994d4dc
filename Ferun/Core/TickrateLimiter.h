#pragma once

#include <chrono>
#include <cstdint>

namespace ferun::core {

// Paces a loop to a number of ticks per second by sleeping, never by spinning.
class TickrateLimiter {
public:
    TickrateLimiter();

    // Ticks per second; 0 for no limit.
    void setTickrate(std::uint32_t rate) { tickrate = rate; }

    // Sleeps until the next tick is due. A loop that fell behind catches up by not sleeping,
    // but after a stall of more than a second the schedule starts again from now, so a long
    // stall does not turn into a burst of unpaced ticks.
    void wait();

private:
    std::chrono::steady_clock::time_point nextTick;
    std::uint32_t tickrate = 0;
};

} // namespace ferun::core
