#include "Ferun/Core/LogThrottle.h"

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

} // namespace ferun::core
