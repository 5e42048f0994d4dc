#pragma once

#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>

namespace brennix::world {

// The six neighbour slots of a tile, counter-clockwise from east; slot (d + 3) mod 6 is always
// the opposite of slot d (a river's inflow is stored as the opposite of the outflow upstream).
enum class TileNeighbor : std::int32_t { East = 0, NorthEast = 1, NorthWest = 2, West = 3, SouthWest = 4, SouthEast = 5 };

inline constexpr std::int32_t tileNeighborCount = 6;

inline constexpr TileNeighbor getOpposite(TileNeighbor slot)
{
    return static_cast<TileNeighbor>((static_cast<std::int32_t>(slot) + 3) % tileNeighborCount);
}

// Map space: columns 256 units apart, rows 222, odd rows shifted by half a column.
inline constexpr double tileColumnWidth = 256.0;
inline constexpr double tileRowHeight = 222.0;

// The corners of a hex around its centre, (147.80167, 0) turned by -30, 30, 90, 150, 210 and
// 270 degrees; the edge from corner k to corner k + 1 borders neighbour slot k. The terrain
// draws its hexes from the same table.
extern const std::array<ferun::core::Vector, 6> tileCorners;

} // namespace brennix::world
