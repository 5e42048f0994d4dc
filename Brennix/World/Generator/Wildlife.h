#pragma once

#include "Brennix/World/Generator/Generator.h"
#include "Brennix/World/Generator/GroupScaling.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class UnitSpecifications;
}

namespace brennix::world::generator {

class PlayerStarterUnits;

// Packs of wild creatures, chosen among the packs of the "WorldGenerator/Wildlife" blueprint
// that may stand as near the nearest start as the chosen tile; each member type's group grows
// with the distance beyond its own minimum.
class Wildlife : public Generator {
public:
    // One pack as placed: its tile and each specification's scaled group, in list order.
    struct Placement {
        Tile* tile;
        std::size_t pack;
        std::vector<ScaledGroup> groups;
    };

    Wildlife(World& world, Player* neutral, const PlayerStarterUnits& starts);
    ~Wildlife() override;

    // "packs": one pack per child, kept only when every unit type of it is of enabled content.
    void deserializeNode(const Node& node) override;
    void generate() override;

    // The largest minimum spawn distance among the pack's types, at least 1.
    std::uint32_t getSpawnDistanceMin(const UnitSpecifications& pack) const;

    const std::vector<std::unique_ptr<UnitSpecifications>>& getPacks() const { return packs; }
    const std::vector<Placement>& getPlacements() const { return placements; }
    // The owner of the packs.
    Player* getNeutral() const { return neutral; }

private:
    std::vector<std::unique_ptr<UnitSpecifications>> packs;
    Player* neutral;
    const PlayerStarterUnits& starts;
    std::vector<Placement> placements;
};

} // namespace brennix::world::generator
