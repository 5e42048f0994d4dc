#include "Ferun/Core/ScopedTimer.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"

#include <utility>

namespace ferun::core {

ScopedTimer::ScopedTimer(std::string name, double threshold)
    : name(std::move(name)), threshold(threshold), startTime(std::chrono::steady_clock::now())
{
}

ScopedTimer::~ScopedTimer()
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - startTime).count();
    const double seconds = static_cast<double>(nanoseconds) / 1e9;
    if (threshold < seconds) {
        logger.log(name + ": " + toString(seconds) + " s.");
    }
}

} // namespace ferun::core
