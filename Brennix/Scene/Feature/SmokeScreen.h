#pragma once

#include "Brennix/Scene/Feature/ParticleFeature.h"

namespace brennix::world {
class SmokeScreenModel;
}

namespace brennix::scene::feature {

// A smoke screen over the tile: its model's effect.
class SmokeScreen : public ParticleFeature {
public:
    SmokeScreen(Scene& scene, const world::Feature& feature, const world::SmokeScreenModel& model);
};

} // namespace brennix::scene::feature
