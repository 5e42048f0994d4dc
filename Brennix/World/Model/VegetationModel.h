#pragma once

#include "Brennix/World/Model/FeatureModel.h"

#include <string>

namespace brennix::world {

// Plants, with an effect and its emitter.
class VegetationModel : public FeatureModel {
public:
    void deserializeNode(const Node& node) override;
    // The keys, then the effect: its blueprint and its emitter's come together or not at all
    // (the scene hangs the emitters on the effect), or the definition fails.
    void deserialize(const Node& node) override;
    using FeatureModel::deserialize;

    const std::string& getEffectBlueprint() const { return effectBlueprint; }
    const std::string& getEffectEmitterBlueprint() const { return effectEmitterBlueprint; }

private:
    std::string effectBlueprint;
    std::string effectEmitterBlueprint;
};

} // namespace brennix::world
