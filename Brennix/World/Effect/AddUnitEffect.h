#pragma once

#include "Brennix/World/Effect/TileEffect.h"

#include <cstdint>

namespace brennix::world {
class UnitType;

// Puts a new unit of the type on the tile for the player behind the modifier, at a level
// picked between "levelMin" and "levelMax" by the rank of the trait or action behind it, and by
// default unable to act or move in the turn it appears. A living unit that is not disappearing
// keeps the tile.
class AddUnitEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    void deserializeNode(const Node& node) override;
    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;
    // The bullet, the type's name and the level (without the difficulty's share).
    std::string getDescription(const ModifierParameters& parameters) const override;

    // The level of the units the effect adds: 0 without a rank.
    std::uint32_t getLevel(const ModifierParameters& parameters) const;
    // Asserts "unitType".
    const UnitType& getUnitType() const;

private:
    bool consumedAction = true;
    bool consumedMovement = true;
    std::uint32_t levelMax = 0;
    std::uint32_t levelMin = 0;
    const UnitType* unitType = nullptr;
};

} // namespace brennix::world
