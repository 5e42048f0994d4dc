#pragma once

#include "Brennix/World/Model/Model.h"

#include <string>

namespace brennix::world {

// The look of a map feature: besides the model's own keys how it paints the ground.
class FeatureModel : public Model {
public:
    void deserializeNode(const Node& node) override;

    bool isGroundFlow() const { return groundFlow; }
    const std::string& getGroundMaterial() const { return groundMaterial; }

private:
    bool groundFlow = false;
    std::string groundMaterial;
};

} // namespace brennix::world
