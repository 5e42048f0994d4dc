#pragma once

#include "Brennix/World/Model/FeatureModel.h"

#include <string>

namespace brennix::world {

// A single mesh, with the effect it shows when explored.
class SimpleModel : public FeatureModel {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getExplorationEffectBlueprint() const { return explorationEffectBlueprint; }

private:
    std::string explorationEffectBlueprint;
};

} // namespace brennix::world
