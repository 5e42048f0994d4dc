#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace ferun::scene {

// Fades every particle through colours placed over its life.
class ColorParticleAffector : public ParticleAffector {
public:
    void deserializeNode(const Node& node) override;
    void affect(std::vector<Particle>& particles, double frameTime) override;

    const std::vector<Key>& getColors() const { return colors; }

private:
    // Values r, g, b, a.
    std::vector<Key> colors;
};

} // namespace ferun::scene
