#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace ferun::core {

// Lets a repeated log line through at most once per interval and counts the ones it holds
// back, so that a line written every frame cannot bury the rest of the log. Safe to share
// between threads.
class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // Ten seconds: a line of a step that runs every frame.
    static constexpr Clock::duration frameStepInterval = std::chrono::seconds(10);

    explicit LogThrottle(Clock::duration interval = frameStepInterval);
    LogThrottle(const LogThrottle&) = delete;
    LogThrottle& operator=(const LogThrottle&) = delete;

    // True when the line may be written at this time (the first always may); held receives the
    // number of lines held back since the last one let through. False counts the line as held.
    bool admit(Clock::time_point now, std::uint64_t& held);

    // What a line let through ends with for the lines held back before it (" 3 more since the
    // last line not logged."); empty for none.
    static std::string describeHeld(std::uint64_t held);

private:
    std::mutex mutex;
    Clock::duration interval;
    std::optional<Clock::time_point> lastWritten;
    std::uint64_t heldBack = 0;
};

} // namespace ferun::core
