#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/MersenneTwister.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferun::core {

// Random numbers from one 32-bit Mersenne Twister per thread. The engine gives std::mt19937's
// outputs (fixed by the standard); the integer and real draws are our own, because the standard
// distributions differ between libraries and the same seed must give the same map everywhere.
// The draws are defined here so hot loops (the map generator's selectors draw for every tile of
// every pick) inline them.
//
// Each thread's engine is made on its first use, seeded from the system's random device. The
// world generator reseeds its thread's engine with the game's seed, after which the draws repeat.
// A draw advances only the calling thread's engine; no lock is taken.
class Random {
public:
    using Engine = MersenneTwister;

    // The calling thread's engine.
    static Engine& getEngine();
    // Reseeds the calling thread's engine with the standard MT19937 initialisation.
    static void seed(std::uint32_t value);

    // A uniform integer in [min, max], both ends included, in the common type of the two
    // arguments (so getInt(0, values.size() - 1) draws a size). Ranges of up to 2^32 values
    // take one engine output per attempt, wider ranges two (high word first); outputs past the
    // largest multiple of the range are rejected, so every value is equally likely.
    template <std::integral A, std::integral B>
    static std::common_type_t<A, B> getInt(Engine& engine, A min, B max)
    {
        using T = std::common_type_t<A, B>;
        static_assert(!std::is_same_v<T, bool>, "draw a bool with getInt(0, 1)");
        FERUN_ASSERT(std::cmp_less_equal(min, max));
        FERUN_ASSERT(std::in_range<T>(min));
        using U = std::make_unsigned_t<T>;
        const std::uint64_t range = static_cast<U>(static_cast<U>(max) - static_cast<U>(min));
        return static_cast<T>(static_cast<U>(static_cast<U>(min) + static_cast<U>(drawOffset(engine, range))));
    }
    template <std::integral A, std::integral B>
    static std::common_type_t<A, B> getInt(A min, B max)
    {
        return getInt(getEngine(), min, max);
    }
    // The same draw under the name some callers use.
    template <std::integral A, std::integral B>
    static std::common_type_t<A, B> getInteger(A min, B max)
    {
        return getInt(getEngine(), min, max);
    }

    // A uniform real in [min, max): min + u x (max - min), u in [0, 1) made of the top 24 bits
    // of one engine output for a float and of 53 bits from two outputs for a double. A result
    // that rounds up to max is moved to the largest value below it.
    static float getReal(Engine& engine, float min, float max)
    {
        FERUN_ASSERT(min <= max);
        return scale(min, max, getCanonicalFloat(engine));
    }
    static double getReal(Engine& engine, double min, double max)
    {
        FERUN_ASSERT(min <= max);
        return scale(min, max, getCanonicalDouble(engine));
    }
    static float getReal(float min, float max) { return getReal(getEngine(), min, max); }
    static double getReal(double min, double max) { return getReal(getEngine(), min, max); }

    // u in [0, 1) as above.
    static float getCanonicalFloat(Engine& engine)
    {
        // 24 bits fill a float's significand exactly, so the result is below 1.
        return static_cast<float>(engine() >> 8) * 0x1p-24f;
    }
    static double getCanonicalDouble(Engine& engine)
    {
        const std::uint64_t high = engine() >> 5; // 27 bits
        const std::uint64_t low = engine() >> 6;  // 26 bits
        return static_cast<double>((high << 26) | low) * 0x1p-53;
    }

    // Takes a uniformly chosen element out of values; the last element moves into its place.
    template <typename T>
    static T getFromVector(Engine& engine, std::vector<T>& values)
    {
        FERUN_ASSERT(!values.empty());
        const std::size_t index = getInt(engine, std::size_t(0), values.size() - 1);
        T value = std::move(values[index]);
        if (index + 1 != values.size()) {
            values[index] = std::move(values.back());
        }
        values.pop_back();
        return value;
    }
    template <typename T>
    static T getFromVector(std::vector<T>& values)
    {
        return getFromVector(getEngine(), values);
    }

private:
    // A uniform value in [0, range].
    static std::uint64_t drawOffset(Engine& engine, std::uint64_t range)
    {
        if (range <= 0xFFFFFFFFu) {
            return drawOffset32(engine, static_cast<std::uint32_t>(range));
        }
        return drawOffset64(engine, range);
    }

    // [0, range] from 32-bit outputs: an output below 2^32 mod (range + 1) would favour the
    // small values, so it is drawn again (at most half the outputs are rejected, whatever the
    // range). That threshold is below range + 1, so an output at or above range + 1 is kept
    // without working it out: one division per draw instead of two.
    static std::uint32_t drawOffset32(Engine& engine, std::uint32_t range)
    {
        if (range == 0xFFFFFFFFu) {
            return engine();
        }
        const std::uint32_t count = range + 1;
        for (;;) {
            const std::uint32_t value = engine();
            if (value >= count || value >= static_cast<std::uint32_t>(-count) % count) {
                return value % count;
            }
        }
    }
    static std::uint64_t drawOffset64(Engine& engine, std::uint64_t range);

    // min + unit x (max - min), moved below max when it rounds up to it.
    template <typename T>
    static T scale(T min, T max, T unit)
    {
        // Two statements, so no compiler fuses them into one multiply-add, which rounds
        // differently and would give another map on machines that have the instruction.
        const T product = unit * (max - min);
        const T value = min + product;
        if (value >= max && min < max) [[unlikely]] {
            return below(max, min);
        }
        return value;
    }
    // std::nextafter(max, min), kept out of line with <cmath>.
    static float below(float max, float min);
    static double below(double max, double min);
};

} // namespace ferun::core
