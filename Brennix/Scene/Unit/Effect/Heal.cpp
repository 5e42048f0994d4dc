#include "Brennix/Scene/Unit/Effect/Heal.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>

namespace brennix::scene::unit::effect {

namespace {

std::uint32_t getHealBone(const Unit& member)
{
    const world::UnitModel& model = member.getModel();
    const std::uint32_t boneID = member.findBone(model.getBloodBone().empty() ? model.getExplosionsBone() : model.getBloodBone());
    FERUN_ASSERT(boneID != -1u);
    return boneID;
}

} // namespace

Heal::Heal(Unit& member) : ferun::scene::SimpleParticleSystem(member.getScene()), member(member), bone(getHealBone(member))
{
    ferun::scene::Scene& scene = *getScene();
    scene::effect::EffectBlueprints::apply(scene, *this, "Effects/Heal");
    setRelativeParticles(true);
    clearUpdateQueues();
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel2"));
    for (const char* name : {"Effects/HealBallsEmitter", "Effects/HealBandsEmitter"}) {
        if (ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, name)) {
            auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
            emitter->applyBlueprint(*blueprint);
            emitter->clearUpdateQueues();
            member.scaleEmitter(*emitter);
            addEmitter(std::move(emitter));
        }
    }
    member.add(*this);
}

void Heal::update(double frameTime)
{
    if (getParent() != nullptr) {
        const ferun::core::Matrix bones = member.getBoneTransformation(bone);
        setPosition({bones[12], bones[13], bones[14], 1.0f});
        updateTransformation();
    }
    ferun::scene::SimpleParticleSystem::update(frameTime);
}

} // namespace brennix::scene::unit::effect
