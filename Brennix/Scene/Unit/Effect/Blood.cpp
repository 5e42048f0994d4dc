#include "Brennix/Scene/Unit/Effect/Blood.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <algorithm>

namespace brennix::scene::unit::effect {

Blood::Blood(Effects& effects)
    : ferun::scene::SimpleParticleSystem(effects.getMember().getScene()), effects(effects)
{
    const Unit& member = effects.getMember();
    const auto boneID = static_cast<std::int32_t>(member.findBone(member.getModel().getBloodBone()));
    FERUN_ASSERT(boneID != -1);
    bone = static_cast<std::uint32_t>(boneID);
    built = scene::effect::EffectBlueprints::apply(*getScene(), *this, "Effects/Blood");
}

void Blood::onBlueprintBuilt()
{
    ferun::scene::SimpleParticleSystem::onBlueprintBuilt();
    FERUN_ASSERT(!getEmitters().empty());
    auto* emitter = dynamic_cast<ferun::scene::SphereParticleEmitter*>(getEmitters().front().get());
    FERUN_ASSERT(emitter);
    const float height = 0.25f * effects.getMeshRadius();
    ferun::core::Vector minimum = emitter->getEmissionVolumeMin();
    ferun::core::Vector maximum = emitter->getEmissionVolumeMax();
    minimum.z = height;
    maximum.z = height;
    emitter->setEmissionVolumeMin(minimum);
    emitter->setEmissionVolumeMax(maximum);
    emitter->setSpawn(effects.scaleSpawns(emitter->getSpawn()));
    onUnitTransformed();
}

void Blood::onUnitTransformed()
{
    Effects::place(*this, effects.getMember().getBoneTransformation(bone));
}

void Blood::onDieBegin()
{
    if (built) {
        FERUN_ASSERT(!getEmitters().empty());
        getEmitters().front()->setShots(5);
    }
}

void Blood::generate()
{
    if (!built || effects.getImpactClass() != 1) {
        return;
    }
    FERUN_ASSERT(!getEmitters().empty());
    ferun::scene::ParticleEmitter& emitter = *getEmitters().front();
    emitter.setShots(std::max(emitter.getShots(), 1));
}

} // namespace brennix::scene::unit::effect
