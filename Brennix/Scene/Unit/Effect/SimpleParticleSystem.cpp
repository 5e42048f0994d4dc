#include "Brennix/Scene/Unit/Effect/SimpleParticleSystem.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/UnitEffectModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/Mesh.h"

namespace brennix::scene::unit::effect {

SimpleParticleSystem::SimpleParticleSystem(Effects& effects, const world::UnitEffectModel& model)
    : ferun::scene::SimpleParticleSystem(effects.getMember().getScene()), effects(effects)
{
    const Unit& member = effects.getMember();
    const auto boneID = static_cast<std::int32_t>(member.findBone(model.getBone()));
    FERUN_ASSERT(boneID != -1);
    bone = static_cast<std::uint32_t>(boneID);
    // The rotation reads as the components' own: an axis and an angle in degrees.
    ferun::core::Matrix entry = getRotationMatrix(ferun::core::Math::getRotationQuaternion(model.getRotation()));
    const ferun::core::Vector& scale = model.getScale();
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            entry[4 * column + row] *= factors[column];
        }
    }
    entry[12] = model.getPosition().x;
    entry[13] = model.getPosition().y;
    entry[14] = model.getPosition().z;
    offset = member.getMesh()->getBones()->getTransformations().at(bone) * entry;
    scene::effect::EffectBlueprints::apply(*getScene(), *this, model.getBlueprint());
    const UnitScene& unitScene = member.getUnitScene();
    clearRenderQueues();
    if (unitScene.isBuildingPortrait()) {
        addRenderQueue(model.getPortraitRenderQueue(), nullptr);
        if (unitScene.getPortraitView() != nullptr) {
            setView(unitScene.getPortraitView());
        }
    } else {
        addRenderQueue(model.getRenderQueue(), nullptr);
    }
}

void SimpleParticleSystem::onUnitTransformed()
{
    // The bone matrix carries the rest pose to the current one.
    Effects::place(*this, effects.getMember().getBones().at(bone) * offset);
}

} // namespace brennix::scene::unit::effect
