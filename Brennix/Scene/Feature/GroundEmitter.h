#pragma once

#include "Ferun/Scene/SphereParticleEmitter.h"

namespace brennix::scene {
class Ground;
}

namespace brennix::scene::feature {

// A sphere emitter whose particles start on the ground under the point the sphere gives them.
class GroundEmitter : public ferun::scene::SphereParticleEmitter {
public:
    GroundEmitter(ferun::scene::Scene* scene, const Ground& ground);

    void initializeParticle(ferun::scene::Particle& particle) override;

private:
    const Ground& ground;
};

} // namespace brennix::scene::feature
