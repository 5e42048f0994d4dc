#pragma once

#include <cstdint>

namespace brennix::world::action {

// The random draws a score takes while a computer player rates one candidate: a stream of its
// own, started from the candidate's seed, so that the score is the same whichever worker takes
// the candidate and no engine is seeded per candidate. Outside such a scoring the draws come
// from the thread's engine.
class ScoreDraws {
public:
    static void begin(std::uint64_t itemSeed);
    static void end();
    // A uniform integer in [0, count) for the score under way; count is at least 1.
    static std::uint32_t draw(std::uint32_t count);
    // The 64-bit mix the streams and the computer players' seeds are made with.
    static std::uint64_t mix(std::uint64_t value);
};

} // namespace brennix::world::action
