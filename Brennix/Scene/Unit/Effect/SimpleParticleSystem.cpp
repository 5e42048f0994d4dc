#include "Brennix/Scene/Unit/Effect/SimpleParticleSystem.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/PortraitMaterial.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/UnitEffectModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::unit::effect {

SimpleParticleSystem::SimpleParticleSystem(Effects& effects, const world::UnitEffectModel& model)
    : ferun::scene::SimpleParticleSystem(effects.getMember().getScene()), effects(effects)
{
    const Unit& member = effects.getMember();
    const auto boneID = static_cast<std::int32_t>(member.findBone(model.getBone()));
    FERUN_ASSERT(boneID != -1);
    bone = static_cast<std::uint32_t>(boneID);
    offset = member.getMesh()->getBones()->getTransformations().at(bone) * getEntryTransformation(model);
    scene::effect::EffectBlueprints::apply(*getScene(), *this, model.getBlueprint());
    const UnitScene& unitScene = member.getUnitScene();
    clearRenderQueues();
    if (unitScene.isBuildingPortrait()) {
        if (ferun::video::Material* shared = getMaterial()) {
            portraitMaterial = scene::effect::PortraitMaterial::copy(getVideo(), *shared);
            setMaterial(portraitMaterial.get());
        }
        addRenderQueue(model.getPortraitRenderQueue(), nullptr);
        if (unitScene.getPortraitView() != nullptr) {
            setView(unitScene.getPortraitView());
        }
    } else {
        addRenderQueue(model.getRenderQueue(), nullptr);
    }
}

SimpleParticleSystem::~SimpleParticleSystem()
{
    if (portraitMaterial) {
        getVideo().getDeletionQueue().add(std::move(portraitMaterial));
    }
}

ferun::core::Matrix SimpleParticleSystem::getEntryTransformation(const world::UnitEffectModel& model)
{
    const ferun::core::Vector& angles = model.getRotation();
    const ferun::core::Matrix rotation = ferun::core::Math::getRotationMatrix({0.0f, 0.0f, 1.0f, 0.0f}, angles.z)
        * ferun::core::Math::getRotationMatrix({0.0f, 1.0f, 0.0f, 0.0f}, angles.y)
        * ferun::core::Math::getRotationMatrix({1.0f, 0.0f, 0.0f, 0.0f}, angles.x);
    ferun::core::Matrix entry = rotation * ferun::core::Math::getScalingMatrix(model.getScale());
    entry[12] = model.getPosition().x;
    entry[13] = model.getPosition().y;
    entry[14] = model.getPosition().z;
    return entry;
}

void SimpleParticleSystem::onUnitTransformed()
{
    // The bone matrix carries the rest pose to the current one.
    Effects::place(*this, effects.getMember().getBones().at(bone) * offset);
}

} // namespace brennix::scene::unit::effect
