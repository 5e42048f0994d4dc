#pragma once

#include <cstdint>

namespace ferun::video {

// How vertices form primitives; the values are Vulkan's.
enum class PrimitiveTopology : std::int32_t {
    POINT_LIST = 0,
    LINE_LIST = 1,
    LINE_STRIP = 2,
    TRIANGLE_LIST = 3,
    TRIANGLE_STRIP = 4,
    TRIANGLE_FAN = 5
};

} // namespace ferun::video
