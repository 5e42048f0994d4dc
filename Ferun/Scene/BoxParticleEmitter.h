#pragma once

#include "Ferun/Scene/ParticleEmitter.h"

namespace ferun::scene {

// Emits from a box given by two corners in the emitter's axes, every particle along the flow
// direction.
class BoxParticleEmitter : public ParticleEmitter {
public:
    explicit BoxParticleEmitter(Scene* scene);

    void deserializeNode(const Node& node) override;
    void initializeParticle(Particle& particle) override;

    void setEmissionVolumeMax(const ferun::core::Vector& value) { emissionVolumeMax = value; }
    void setEmissionVolumeMin(const ferun::core::Vector& value) { emissionVolumeMin = value; }
    const ferun::core::Vector& getEmissionVolumeMax() const { return emissionVolumeMax; }
    const ferun::core::Vector& getEmissionVolumeMin() const { return emissionVolumeMin; }

private:
    ferun::core::Vector emissionVolumeMax{1, 1, 1, 1};
    ferun::core::Vector emissionVolumeMin{-1, -1, -1, 1};
};

} // namespace ferun::scene
