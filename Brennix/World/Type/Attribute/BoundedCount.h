#pragma once

#include <cstdint>

namespace brennix::world {

// A count or distance taken from an attribute: a sum of modifiers that definitions (mods) give,
// so any double. NaN and values below one are 0, values past the cap the cap, the rest truncated;
// converting a double beyond the integer's range would be undefined, and a count of billions
// would size vectors and loops with it.
inline std::uint32_t toBoundedCount(double value, std::uint32_t cap)
{
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= static_cast<double>(cap) ? cap : static_cast<std::uint32_t>(value);
}

} // namespace brennix::world
