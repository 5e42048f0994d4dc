#pragma once

#include <cstdint>
#include <limits>

namespace ferun::gui {

// A computed length as a stored size. Running lengths may dip below zero (a compressed flow that
// overlaps its children) and a blueprint's sizes may add up past what a stored size holds, so the
// result stays within [0, 2^32 - 1]; not-a-number gives 0.
inline std::uint32_t toWholeSize(float value)
{
    constexpr float largest = 4294967040.0f; // the largest float below 2^32
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= largest ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

} // namespace ferun::gui
