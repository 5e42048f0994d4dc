#pragma once

#include "Brennix/World/Effect/TileEffect.h"

namespace brennix::world {
class FeatureType;

// Takes the tile's first feature of the type away; a tile without one is left alone.
class RemoveFeatureEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    void deserializeNode(const Node& node) override;
    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;

    // Asserts "featureType".
    const FeatureType& getFeatureType() const;

private:
    const FeatureType* featureType = nullptr;
};

} // namespace brennix::world
