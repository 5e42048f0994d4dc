#pragma once

#include <cstdint>

namespace brennix::world {

// The kind of a feature. Saves and rules store these numbers, so they never change: the names
// run alphabetically up to Rocks, and Outpost and WireWeed were added after it.
enum class FeatureCategory : std::int32_t {
    None = 0,
    Bedrock = 1,
    Brush = 2,
    Building = 3,
    Forest = 4,
    GravityWaves = 5,
    Ground = 6,
    HolySite = 7,
    HegemonRuins = 8,
    LightBrush = 9,
    OssurnTomb = 10,
    ZuboidFungus = 11,
    Resource = 12,
    River = 13,
    Rocks = 14,
    Outpost = 15,
    WireWeed = 16
};

} // namespace brennix::world
