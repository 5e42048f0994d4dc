#include "Ferun/Core/LogThrottle.h"

#include <string>

namespace ferun::core {

LogThrottle::LogThrottle(Clock::duration interval) : interval(interval) {}

bool LogThrottle::admit(Clock::time_point now, std::uint64_t& held)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (lastWritten && now - *lastWritten < interval) {
        ++heldBack;
        held = heldBack;
        return false;
    }
    lastWritten = now;
    held = heldBack;
    heldBack = 0;
    return true;
}

std::string LogThrottle::describeHeld(std::uint64_t held)
{
    return held > 0 ? " " + std::to_string(held) + " more since the last line not logged." : std::string();
}

} // namespace ferun::core
