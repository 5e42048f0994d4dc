#include "Brennix/Scene/Unit/State/MemberEffect.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <utility>

namespace brennix::scene::unit::state {

namespace {

ferun::core::Blueprint* findBlueprint(const Unit& unit, const std::string& name)
{
    return scene::effect::EffectBlueprints::find(unit.getUnitScene().getComponentScene(), name);
}

} // namespace

MemberEffect::MemberEffect(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* blueprint)
    : State(unit, action), blueprint(blueprint)
{
}

MemberEffect::~MemberEffect() = default;

void MemberEffect::createEffect(bool enabled)
{
    if (blueprint == nullptr) {
        return;
    }
    effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&unit.getUnitScene().getComponentScene());
    effect->applyBlueprint(*blueprint);
    effect->setEnabled(enabled);
    unit.add(*effect);
}

void MemberEffect::placeAtBone(std::uint32_t bone) const
{
    const ferun::core::Matrix transformation = unit.getBoneTransformation(bone);
    ferun::core::Matrix axes = transformation;
    axes[12] = 0.0f;
    axes[13] = 0.0f;
    axes[14] = 0.0f;
    axes[15] = 1.0f;
    effect->setRotation(axes);
    effect->setPosition({transformation[12], transformation[13], transformation[14], 1.0f});
}

void MemberEffect::end()
{
    State::end();
    if (!effect) {
        return;
    }
    if (switchOffAtEnd) {
        effect->setEnabled(false);
    }
    unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(effect));
}

Shout::Shout(Unit& unit, const world::action::Action& action, const std::string& blueprintName)
    : MemberEffect(unit, action, findBlueprint(unit, blueprintName))
{
}

void Shout::begin()
{
    createEffect(false);
    State::begin();
}

void Shout::update(double timeStep)
{
    if (effect && !effect->isEnabled() && getStateMachine().getElapsedTime() >= getActionModel().beginFire) {
        effect->setEnabled(true);
    }
    if (effect && effect->isEnabled()) {
        placeAtBone(getBoneID());
    }
    State::update(timeStep);
}

Shockwave::Shockwave(Unit& unit, const world::action::Action& action)
    : MemberEffect(unit, action, findBlueprint(unit, "Effects/Shockwave"))
{
}

void Shockwave::begin()
{
    createEffect(false);
    State::begin();
}

void Shockwave::update(double timeStep)
{
    if (effect) {
        if (!effect->isEnabled() && getStateMachine().getElapsedTime() >= getActionModel().beginFire) {
            effect->setEnabled(true);
        }
        placeAtBone(getBoneID());
    }
    State::update(timeStep);
}

RoyalGuard::RoyalGuard(Unit& unit, const world::action::Action& action)
    : MemberEffect(unit, action, findBlueprint(unit, "Effects/RoyalGuardWaves"))
{
    switchOffAtEnd = true;
}

void RoyalGuard::begin()
{
    createEffect(true);
    State::begin();
}

void RoyalGuard::update(double timeStep)
{
    State::update(timeStep);
    if (effect) {
        placeAtBone(unit.getCenterBoneID());
    }
}

Supersonic::Supersonic(Unit& unit, const world::action::Action& action, std::string blueprintName)
    : MemberEffect(unit, action, nullptr), blueprintName(std::move(blueprintName))
{
}

void Supersonic::begin()
{
    blueprint = findBlueprint(unit, blueprintName);
    createEffect(true);
    State::begin();
}

void Supersonic::update(double timeStep)
{
    State::update(timeStep);
    if (effect) {
        placeAtBone(unit.getCenterBoneID());
    }
}

} // namespace brennix::scene::unit::state
