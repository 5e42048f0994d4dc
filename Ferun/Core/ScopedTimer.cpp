#include "Ferun/Core/ScopedTimer.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/LogThrottle.h"
#include "Ferun/Core/Logger.h"

#include <cstdint>
#include <utility>

namespace ferun::core {

ScopedTimer::ScopedTimer(std::string name, double threshold)
    : name(std::move(name)), threshold(threshold), startTime(std::chrono::steady_clock::now())
{
}

ScopedTimer::ScopedTimer(std::string name, double threshold, LogThrottle& throttle)
    : name(std::move(name)), threshold(threshold), throttle(&throttle), startTime(std::chrono::steady_clock::now())
{
}

ScopedTimer::~ScopedTimer()
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - startTime).count();
    const double seconds = static_cast<double>(nanoseconds) / 1e9;
    if (!(threshold < seconds)) {
        return;
    }
    std::uint64_t held = 0;
    if (throttle && !throttle->admit(std::chrono::steady_clock::now(), held)) {
        return;
    }
    logger.log(name + ": " + toString(seconds) + " s." + LogThrottle::describeHeld(held));
}

} // namespace ferun::core
