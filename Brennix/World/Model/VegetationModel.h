#pragma once

#include "Brennix/World/Model/FeatureModel.h"

#include <string>

namespace brennix::world {

// Plants, with an effect and its emitter.
class VegetationModel : public FeatureModel {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getEffectBlueprint() const { return effectBlueprint; }
    const std::string& getEffectEmitterBlueprint() const { return effectEmitterBlueprint; }

private:
    std::string effectBlueprint;
    std::string effectEmitterBlueprint;
};

} // namespace brennix::world
