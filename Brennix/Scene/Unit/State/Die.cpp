#include "Brennix/Scene/Unit/State/Die.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Animation.h"

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

void Die::begin()
{
    unit.setDying(true);
    const world::action::Action* dieAction = unit.getUnit().getActions().getDie();
    FERUN_ASSERT(dieAction);
    const world::action::ActionModel& model = dieAction->getModel();
    const double random = Random::getReal(PresentationRandom::getEngine(), 0.8, 1.2);
    const double speed = getActionModel().animationSpeed;
    double length = 1.0;
    if (!model.animation.empty()) {
        unit.clearAnimations();
        std::string name = model.animation;
        if (model.animationCount > 1) {
            name += std::to_string(Random::getInt(PresentationRandom::getEngine(), 0u, model.animationCount - 1));
        }
        ferun::video::Animation& death = getAnimation(name);
        unit.playAnimation(&death, 2, random * speed);
        length += death.getDuration();
    }
    unit.setWeaponsFiring(false, false, false);
    unit.setMeleeWeaponsFiring(false);
    unit.getEffects().onDieBegin();
    if (unit.getUnit().isImmobile()) {
        // Buildings and fortifications collapse in a cloud of dust.
        ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
        if (ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, "Effects/CircularDust")) {
            auto dust = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
            dust->setBlueprint(blueprint);
            scene::effect::EffectBlueprints::runWithFrames(scene, *dust);
            dust->setPosition(unit.getPosition());
            unit.getUnitScene().addComponent(unit.getUnit().getTile(), *dust, 3, true);
            scene.addToDeletionQueue(std::move(dust));
        }
    }
    getStateMachine().setDuration(length / (random * speed));
}

} // namespace brennix::scene::unit::state
