#include "Brennix/Scene/Unit/State/Idle.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Video/Animation.h"

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

Idle::Idle(Unit& unit, const world::action::Action& action, double wait)
    : State(unit, action), wait(wait), timer(Random::getReal(PresentationRandom::getEngine(), 0.0, 10.0))
{
}

void Idle::begin()
{
    if (wait > 0.0) {
        getStateMachine().setDuration(wait);
    } else {
        unit.setFinished(true);
    }
}

void Idle::update(double timeStep)
{
    const world::UnitModel& model = unit.getModel();
    const std::uint32_t count = model.getIdleAnimationCount();
    if (count == 0) {
        return;
    }
    const world::action::Action* idleAction = unit.getUnit().getActions().getIdle();
    FERUN_ASSERT(idleAction);
    const double speed = idleAction->getModel().animationSpeed;
    timer -= timeStep;
    if (timer <= 0.0) {
        timer = Random::getReal(PresentationRandom::getEngine(), 0.0, 10.0);
        if (count > 1 || !model.isIdleContinuously()) {
            std::string name = model.getIdleAnimation();
            if (count > 1) {
                // Variant 0 is the continuous idle; the occasional ones are the others.
                const std::uint32_t first = model.isIdleContinuously() ? 1u : 0u;
                name += std::to_string(Random::getInt(PresentationRandom::getEngine(), first, count - 1));
            }
            const double random = Random::getReal(PresentationRandom::getEngine(), 0.8, 1.2);
            ferun::video::Animation& idle = getAnimation(name);
            unit.playAnimation(&idle, 0, random * speed);
            timer += idle.getDuration() / (random * speed);
        }
    }
    if (model.isIdleContinuously() && unit.getAnimationQueue().empty()) {
        ferun::video::Animation& idle = getAnimation(model.getIdleAnimation() + (count > 1 ? "0" : ""));
        unit.playAnimation(&idle, 0, Random::getReal(PresentationRandom::getEngine(), 0.8, 1.2) * speed);
    }
}

} // namespace brennix::scene::unit::state
