#include "Brennix/Scene/Unit/Effect/Thrusters.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <string>

namespace brennix::scene::unit::effect {

namespace {

void addThrusterEmitter(ferun::scene::SimpleParticleSystem& system, ferun::core::Blueprint* blueprint)
{
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(system.getScene());
    if (blueprint != nullptr) {
        emitter->applyBlueprint(*blueprint);
    }
    emitter->clearUpdateQueues();
    system.addEmitter(std::move(emitter));
}

} // namespace

Thrusters::Thrusters(Unit& member)
    : ferun::scene::Container(member.getScene()),
      fire(std::make_unique<ferun::scene::SimpleParticleSystem>(member.getScene())),
      smoke(std::make_unique<ferun::scene::SimpleParticleSystem>(member.getScene())),
      member(member)
{
    ferun::scene::Scene& scene = *getScene();
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel2"));
    scene::effect::EffectBlueprints::apply(scene, *fire, "Effects/ThrustersFire");
    scene::effect::EffectBlueprints::apply(scene, *smoke, "Effects/ThrustersSmoke");
    fire->clearUpdateQueues();
    smoke->clearUpdateQueues();
    ferun::core::Blueprint* fireEmitter = scene::effect::EffectBlueprints::find(scene, "Effects/ThrustersFireEmitter");
    ferun::core::Blueprint* smokeEmitter = scene::effect::EffectBlueprints::find(scene, "Effects/ThrustersSmokeEmitter");
    for (std::uint32_t number = 0;; ++number) {
        const std::uint32_t bone = member.findBone(".Thruster" + std::to_string(number));
        if (bone == static_cast<std::uint32_t>(-1)) {
            break;
        }
        boneIDs.push_back(bone);
        addThrusterEmitter(*fire, fireEmitter);
        addThrusterEmitter(*smoke, smokeEmitter);
    }
    add(*fire);
    add(*smoke);
    member.add(*this);
}

Thrusters::~Thrusters()
{
    fire.reset();
    smoke.reset();
}

void Thrusters::update(double frameTime)
{
    if (getParent() != nullptr) {
        for (std::size_t index = 0; index < boneIDs.size(); ++index) {
            const ferun::core::Matrix bone = member.getBoneTransformation(boneIDs[index]);
            Effects::place(*fire->getEmitters()[index], bone);
            Effects::place(*smoke->getEmitters()[index], bone);
        }
    }
    fire->update(frameTime);
    smoke->update(frameTime);
}

bool Thrusters::isDeletable() const
{
    return fire->isDeletable() && smoke->isDeletable();
}

} // namespace brennix::scene::unit::effect
