#pragma once

#include "Brennix/World/Effect/TileEffect.h"

namespace brennix::world {

// Pays the player behind the modifier the tile's BiomassOnConsume, evaluated as the tile
// itself evaluates it; the tile and its features stay as they are.
class ConsumeResourcesEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;
};

} // namespace brennix::world
