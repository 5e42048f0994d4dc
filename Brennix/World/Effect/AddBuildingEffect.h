#pragma once

#include "Brennix/World/Effect/TileEffect.h"

namespace brennix::world {
class BuildingType;

// Puts a finished building of the type into the tile's city ("name"). An element without a
// type is refused when it is read: applying it could only fail later, in the middle of a turn.
class AddBuildingEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    using TileEffect::deserialize;
    void deserialize(const Node& node) override;
    void deserializeNode(const Node& node) override;
    // Asserts "tile.getCity()" before it changes anything.
    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;
    // The bullet and the type's name.
    std::string getDescription(const ModifierParameters& parameters) const override;

    // Asserts "buildingType".
    const BuildingType& getBuildingType() const;

private:
    const BuildingType* buildingType = nullptr;
};

} // namespace brennix::world
