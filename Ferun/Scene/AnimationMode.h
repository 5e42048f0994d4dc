#pragma once

#include <cstdint>

namespace ferun::scene {

// How an animated model plays a queue entry.
enum class AnimationMode : std::int32_t {
    // Plays to the end, then the entry leaves the queue.
    ONCE = 0,
    LOOP = 1,
    // Stays on the last frame.
    HOLD = 2,
};

} // namespace ferun::scene
