#include "Ferun/Core/WarningThrottle.h"

#include <tuple>

namespace ferun::core {

namespace {

thread_local WarningThrottle* throttledWarnings = nullptr;

} // namespace

WarningThrottle::WarningThrottle(std::string prefix, LogThrottle::Clock::duration interval)
    : prefix(std::move(prefix)), interval(interval)
{
}

WarningThrottle::Scope::Scope(WarningThrottle& throttle) : previous(throttledWarnings) { throttledWarnings = &throttle; }

WarningThrottle::Scope::~Scope() { throttledWarnings = previous; }

bool WarningThrottle::isThrottling() { return throttledWarnings != nullptr; }

bool WarningThrottle::admit(const std::string& file, int line, std::string& text)
{
    WarningThrottle* throttle = throttledWarnings;
    if (throttle == nullptr) {
        return true;
    }
    LogThrottle& place = throttle->places
                             .emplace(std::piecewise_construct, std::forward_as_tuple(file, line),
                                      std::forward_as_tuple(throttle->interval))
                             .first->second;
    std::uint64_t held = 0;
    if (!place.admit(LogThrottle::Clock::now(), held)) {
        return false;
    }
    text = throttle->prefix + text + LogThrottle::describeHeld(held);
    return true;
}

} // namespace ferun::core
