#pragma once

#include "Brennix/Scene/Feature/ParticleFeature.h"

namespace brennix::world {
class EffectModel;
}

namespace brennix::scene::feature {

// A feature shown as its model's effect alone.
class Effect : public ParticleFeature {
public:
    Effect(Scene& scene, const world::Feature& feature, const world::EffectModel& model);
};

} // namespace brennix::scene::feature
