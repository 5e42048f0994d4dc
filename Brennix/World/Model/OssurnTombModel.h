#pragma once

#include "Brennix/World/Model/FeatureModel.h"

#include <string>

namespace brennix::world {

// A tomb, with the effect it shows.
class OssurnTombModel : public FeatureModel {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getEffectBlueprint() const { return effectBlueprint; }

private:
    std::string effectBlueprint;
};

} // namespace brennix::world
