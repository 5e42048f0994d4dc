#include "Brennix/Scene/Feature/Effect.h"

#include "Brennix/World/Model/EffectModel.h"

namespace brennix::scene::feature {

Effect::Effect(Scene& scene, const world::Feature& feature, const world::EffectModel& model)
    : ParticleFeature(scene, feature, model.getBlueprint())
{
}

} // namespace brennix::scene::feature
