#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace ferun::scene {

// Scales every particle's quad by factors placed over its life.
class ScaleParticleAffector : public ParticleAffector {
public:
    void deserializeNode(const Node& node) override;
    void affect(std::vector<Particle>& particles, double frameTime) override;

    const std::vector<Key>& getScales() const { return scales; }

private:
    // Values x, y: the factors of the width and the height.
    std::vector<Key> scales;
};

} // namespace ferun::scene
