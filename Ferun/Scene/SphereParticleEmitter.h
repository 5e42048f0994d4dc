#pragma once

#include "Ferun/Scene/Flow.h"
#include "Ferun/Scene/ParticleEmitter.h"

namespace ferun::scene {

// Emits from a sector of a spherical shell around the emitter: x of the volumes is the
// azimuth in degrees around the z axis, y the elevation in degrees above the xy plane, z the
// radius.
class SphereParticleEmitter : public ParticleEmitter {
public:
    explicit SphereParticleEmitter(Scene* scene);

    void deserializeNode(const Node& node) override;
    void initializeParticle(Particle& particle) override;

    void setEmissionVolumeMax(const ferun::core::Vector& value) { emissionVolumeMax = value; }
    void setEmissionVolumeMin(const ferun::core::Vector& value) { emissionVolumeMin = value; }
    void setFlow(Flow value) { flow = value; }
    const ferun::core::Vector& getEmissionVolumeMax() const { return emissionVolumeMax; }
    const ferun::core::Vector& getEmissionVolumeMin() const { return emissionVolumeMin; }
    Flow getFlow() const { return flow; }

private:
    ferun::core::Vector emissionVolumeMax{180, 90, 1, 1};
    ferun::core::Vector emissionVolumeMin{-180, -90, 0.1f, 1};
    Flow flow = Flow::Outward;
};

} // namespace ferun::scene
