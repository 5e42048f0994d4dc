#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace brennix::scene {

// Spirals snow down 2000 units over each particle's life: at the fraction f of its life a
// particle with n turns and swirl radius r (from its snow emitter) stands at its start point
// turned f x n turns around on the radius, 2000 x f lower.
class SnowParticleAffector : public ferun::scene::ParticleAffector {
public:
    void affect(std::vector<ferun::scene::Particle>& particles, double frameTime) override;
};

} // namespace brennix::scene
