#include "Brennix/Scene/Feature/SmokeScreen.h"

#include "Brennix/World/Model/SmokeScreenModel.h"

namespace brennix::scene::feature {

SmokeScreen::SmokeScreen(Scene& scene, const world::Feature& feature, const world::SmokeScreenModel& model)
    : ParticleFeature(scene, feature, model.getBlueprint())
{
}

} // namespace brennix::scene::feature
