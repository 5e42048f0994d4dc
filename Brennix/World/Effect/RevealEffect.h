#pragma once

#include "Brennix/World/Effect/TileEffect.h"

namespace brennix::world {

// Shows the player behind the modifier exactly this tile, now and for good.
class RevealEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;
};

} // namespace brennix::world
