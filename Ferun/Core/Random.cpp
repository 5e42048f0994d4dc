#include "Ferun/Core/Random.h"

#include <cmath>
#include <limits>
#include <random>

namespace ferun::core {

namespace {

struct ThreadEngine {
    ThreadEngine()
    {
        // The engine starts from its default seed and is then reseeded once from the device.
        std::random_device device;
        engine.seed(device());
    }
    Random::Engine engine;
};

} // namespace

Random::Engine& Random::getEngine()
{
    thread_local ThreadEngine threadEngine;
    return threadEngine.engine;
}

void Random::seed(std::uint32_t value) { getEngine().seed(value); }

std::uint64_t Random::drawOffset64(Engine& engine, std::uint64_t range)
{
    const auto next = [&engine] {
        const std::uint64_t high = engine();
        const std::uint64_t low = engine();
        return (high << 32) | low;
    };
    if (range == std::numeric_limits<std::uint64_t>::max()) {
        return next();
    }
    const std::uint64_t count = range + 1;
    const std::uint64_t rejectBelow = (0 - count) % count;
    for (;;) {
        const std::uint64_t value = next();
        if (value >= rejectBelow) {
            return value % count;
        }
    }
}

float Random::below(float max, float min) { return std::nextafter(max, min); }

double Random::below(double max, double min) { return std::nextafter(max, min); }

} // namespace ferun::core
