#pragma once

#include "Brennix/World/Effect/TileEffect.h"

namespace brennix::world {

// Founds a city of the player behind the modifier on the tile.
class FoundCityEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;
};

} // namespace brennix::world
