#pragma once

#include "Brennix/World/Effect/TileEffect.h"

namespace brennix::world {
class FeatureType;

// Puts a feature of the type on the tile for the player behind the modifier, for "duration"
// turns (0: for good), replacing the tile's feature of that type unless a temporary one would
// replace a permanent one. A duration above 255 turns is refused when it is read: a feature's
// age is saved in one byte.
class AddFeatureEffect : public TileEffect {
public:
    using TileEffect::TileEffect;

    void deserializeNode(const Node& node) override;
    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    using TileEffect::affect;
    // The type's heading with the duration, its description and its property text.
    std::string getDescription(const ModifierParameters& parameters) const override;
    // " " and the "GUI/(Turn)" or "GUI/(Turns)" text; empty for a permanent feature.
    std::string getDurationText() const;

    // Asserts "featureType".
    const FeatureType& getFeatureType() const;

private:
    const FeatureType* featureType = nullptr;
};

} // namespace brennix::world
