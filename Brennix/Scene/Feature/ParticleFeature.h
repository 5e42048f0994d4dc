#pragma once

#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <string>

namespace brennix::scene::feature {

// A feature that is one particle system: its blueprint names the emitters, affectors and
// queues; it stands on the tile centre, on the ground averaged over a cross of 64 units.
class ParticleFeature : public GenericFeature<ferun::scene::SimpleParticleSystem> {
public:
    ParticleFeature(Scene& scene, const world::Feature& feature, const std::string& blueprint);
    // A standing effect is never finished: only its removal lets it go, at once.
    bool isDeletable() const override { return true; }
};

} // namespace brennix::scene::feature
