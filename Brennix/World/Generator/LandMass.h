#pragma once

#include "Brennix/World/Generator/Generator.h"

#include <cstdint>
#include <vector>

namespace brennix::world::generator {

// Raises the continents: blobs of six to twelve tiles grow one from another, each one level
// above or below the blob it grew from, until the land target is used up; the water left
// becomes coast (touching land, level 1) and ocean (level 0).
class LandMass : public Generator {
public:
    using Generator::Generator;

    void generate() override;

    // Up to count tiles around the start, cheapest first (distance to the start times a
    // factor drawn per tile from [0.75, 1.25)); they are marked in land and returned in the
    // order taken. A start that is land already gives nothing and draws nothing.
    std::vector<Tile*> growRegion(Tile& start, std::uint32_t count, std::vector<bool>& land) const;

    Tile* getSeedTile() const { return seedTile; }

private:
    Tile* seedTile = nullptr;
};

} // namespace brennix::world::generator
