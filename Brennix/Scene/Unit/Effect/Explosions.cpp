#include "Brennix/Scene/Unit/Effect/Explosions.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Video/AxisAlignedBoundingBox.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/Mesh.h"

namespace brennix::scene::unit::effect {

Explosions::Explosions(Effects& effects)
    : ferun::scene::AnimatedParticleSystem(effects.getMember().getScene()), effects(effects)
{
    const Unit& member = effects.getMember();
    const auto boneID = static_cast<std::int32_t>(member.findBone(member.getModel().getExplosionsBone()));
    FERUN_ASSERT(boneID != -1);
    bone = static_cast<std::uint32_t>(boneID);
    built = scene::effect::EffectBlueprints::apply(*getScene(), *this, "Effects/Explosions");
}

void Explosions::onBlueprintBuilt()
{
    ferun::scene::AnimatedParticleSystem::onBlueprintBuilt();
    FERUN_ASSERT(!getEmitters().empty());
    auto* emitter = dynamic_cast<ferun::scene::BoxParticleEmitter*>(getEmitters().front().get());
    FERUN_ASSERT(emitter);
    const ferun::video::Mesh* mesh = effects.getMember().getMesh();
    // findBone found the bone in this mesh, so it has bones.
    Effects::place(*emitter, mesh->getBones()->getTransformations().at(bone));
    if (mesh->getBoundingVolumes() != nullptr && !mesh->getBoundingVolumes()->getAxisAlignedBoundingBoxes().empty()) {
        const ferun::video::AxisAlignedBoundingBox& box = mesh->getBoundingVolumes()->getAxisAlignedBoundingBoxes().front();
        emitter->setEmissionVolumeMin(box.getMin());
        emitter->setEmissionVolumeMax(box.getMax());
    }
    emitter->setSpawn(effects.scaleSpawns(emitter->getSpawn()));
    onUnitTransformed();
}

void Explosions::onUnitTransformed()
{
    if (!getEmitters().empty()) {
        Effects::place(*getEmitters().front(), effects.getMember().getBoneTransformation(bone));
    }
}

void Explosions::onDieBegin()
{
    if (built) {
        FERUN_ASSERT(!getEmitters().empty());
        getEmitters().front()->setShots(5);
    }
}

} // namespace brennix::scene::unit::effect
