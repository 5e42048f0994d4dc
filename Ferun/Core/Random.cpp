#include "Ferun/Core/Random.h"

#include <cmath>
#include <limits>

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

// [0, range] from 32-bit outputs: an output at or above the largest multiple of range + 1 that
// fits in 2^32 would favour the small values, so it is drawn again (at most half the outputs
// are rejected, whatever the range).
std::uint32_t drawOffset32(Random::Engine& engine, std::uint32_t range)
{
    if (range == 0xFFFFFFFFu) {
        return static_cast<std::uint32_t>(engine());
    }
    const std::uint32_t count = range + 1;
    // 2^32 mod count, computed in 32 bits.
    const std::uint32_t rejectBelow = static_cast<std::uint32_t>(-count) % count;
    for (;;) {
        const std::uint32_t value = static_cast<std::uint32_t>(engine());
        // Rejecting the lowest 2^32 mod count outputs leaves a multiple of count outputs.
        if (value >= rejectBelow) {
            return value % count;
        }
    }
}

std::uint64_t drawOffset64(Random::Engine& engine, std::uint64_t range)
{
    const auto next = [&engine] {
        const std::uint64_t high = static_cast<std::uint32_t>(engine());
        const std::uint64_t low = static_cast<std::uint32_t>(engine());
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

template <typename T>
T scale(T min, T max, T unit)
{
    // Two statements, so no compiler fuses them into one multiply-add, which rounds differently
    // and would give another map on machines that have the instruction.
    const T product = unit * (max - min);
    const T value = min + product;
    if (value >= max && min < max) {
        return std::nextafter(max, min);
    }
    return value;
}

} // namespace

Random::Engine& Random::getEngine()
{
    thread_local ThreadEngine threadEngine;
    return threadEngine.engine;
}

void Random::seed(std::uint32_t value) { getEngine().seed(value); }

std::uint64_t Random::drawOffset(Engine& engine, std::uint64_t range)
{
    if (range <= 0xFFFFFFFFu) {
        return drawOffset32(engine, static_cast<std::uint32_t>(range));
    }
    return drawOffset64(engine, range);
}

float Random::getCanonicalFloat(Engine& engine)
{
    // 24 bits fill a float's significand exactly, so the result is below 1.
    return static_cast<float>(static_cast<std::uint32_t>(engine()) >> 8) * 0x1p-24f;
}

double Random::getCanonicalDouble(Engine& engine)
{
    const std::uint64_t high = static_cast<std::uint32_t>(engine()) >> 5; // 27 bits
    const std::uint64_t low = static_cast<std::uint32_t>(engine()) >> 6;  // 26 bits
    return static_cast<double>((high << 26) | low) * 0x1p-53;
}

float Random::getReal(Engine& engine, float min, float max)
{
    FERUN_ASSERT(min <= max);
    return scale(min, max, getCanonicalFloat(engine));
}

double Random::getReal(Engine& engine, double min, double max)
{
    FERUN_ASSERT(min <= max);
    return scale(min, max, getCanonicalDouble(engine));
}

} // namespace ferun::core
