#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace ferun::scene {

// Moves every particle at velocities placed over its life, on top of its own motion.
class TranslationParticleAffector : public ParticleAffector {
public:
    void deserializeNode(const Node& node) override;
    void affect(std::vector<Particle>& particles, double frameTime) override;

    const std::vector<Key>& getTranslations() const { return translations; }

private:
    // Values x, y, z: velocities in units per second.
    std::vector<Key> translations;
};

} // namespace ferun::scene
