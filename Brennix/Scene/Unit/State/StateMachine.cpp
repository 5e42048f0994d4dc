#include "Brennix/Scene/Unit/State/StateMachine.h"

#include "Brennix/Scene/Unit/State/Appear.h"
#include "Brennix/Scene/Unit/State/Attack.h"
#include "Brennix/Scene/Unit/State/AttackRun.h"
#include "Brennix/Scene/Unit/State/Cast.h"
#include "Brennix/Scene/Unit/State/Die.h"
#include "Brennix/Scene/Unit/State/Disappear.h"
#include "Brennix/Scene/Unit/State/GroupAbility.h"
#include "Brennix/Scene/Unit/State/Idle.h"
#include "Brennix/Scene/Unit/State/Leap.h"
#include "Brennix/Scene/Unit/State/MemberEffect.h"
#include "Brennix/Scene/Unit/State/Move.h"
#include "Brennix/Scene/Unit/State/Rotate.h"
#include "Brennix/Scene/Unit/State/SingleMemberAbility.h"
#include "Brennix/Scene/Unit/State/TileStrike.h"
#include "Brennix/Scene/Unit/State/Transit.h"
#include "Brennix/Scene/Unit/State/UpdateOverlay.h"
#include "Brennix/Scene/Unit/State/Wait.h"
#include "Brennix/Scene/Unit/State/Warp.h"
#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Activate.h"
#include "Brennix/World/Action/Unit/Appear.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/ClearTileUnitAbility.h"
#include "Brennix/World/Action/Unit/Die.h"
#include "Brennix/World/Action/Unit/Disappear.h"
#include "Brennix/World/Action/Unit/Endure.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Idle.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/Action/Unit/OrbitalStrike.h"
#include "Brennix/World/Action/Unit/Regroup.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"
#include "Brennix/World/Action/Unit/Teleport.h"
#include "Brennix/World/Action/Unit/UseWeapon.h"
#include "Brennix/World/Action/Unit/VorlenGaze.h"
#include "Brennix/World/Action/Unit/WarpIn.h"
#include "Brennix/World/Action/Unit/WarpOut.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Video.h"

#include <limits>
#include <mutex>
#include <set>
#include <string>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

namespace {

template <typename T, typename... Arguments>
std::unique_ptr<State> make(Arguments&&... arguments)
{
    return std::make_unique<T>(std::forward<Arguments>(arguments)...);
}

} // namespace

StateMachine::StateMachine(Unit& unit) : unit(unit) {}

StateMachine::~StateMachine() = default;

State* StateMachine::getState() const
{
    return static_cast<State*>(currentState.get());
}

void StateMachine::push(std::unique_ptr<State> state)
{
    addState(std::move(state));
}

void StateMachine::setState(std::unique_ptr<ferun::core::State> next)
{
    if (currentState) {
        currentState->end();
        ended.push_back(std::move(currentState));
    }
    currentState = std::move(next);
    duration = 0.0;
    elapsed = 0.0;
    if (currentState) {
        currentState->begin();
    }
    if (!updating) {
        ended.clear();
    }
}

void StateMachine::reset()
{
    queue.clear();
    setState(nullptr);
    duration = 0.0;
    elapsed = 0.0;
}

void StateMachine::clear()
{
    queue.clear();
    currentState.reset();
    duration = 0.0;
    elapsed = 0.0;
    if (!updating) {
        ended.clear();
    }
}

world::action::Action& StateMachine::getAction() const
{
    return unit.getUnit().getCurrentOrder().getAction();
}

void StateMachine::animate(world::action::Action& action)
{
    actionTime = 0.0;
    regroupSuppressed = false;
    dieDelay = Random::getReal(PresentationRandom::getEngine(), 1.5, 2.5);
    const std::size_t length = queue.size();
    action.accept(*this);
    if (queue.size() == length) {
        pushActionState();
    }
}

void StateMachine::pushActionState()
{
    push(make<State>(unit, getAction()));
}

void StateMachine::pushIdle()
{
    world::Unit& worldUnit = unit.getUnit();
    if (worldUnit.getCurrentGroupSize() > 0) {
        const world::action::Action* idle = worldUnit.getActions().getIdle();
        FERUN_ASSERT(idle);
        unit.setIdleDelay(Random::getReal(PresentationRandom::getEngine(), 0.01, 0.25));
        push(make<Idle>(unit, *idle, unit.getIdleDelay()));
    } else {
        unit.setIdleDelay(0.0);
    }
}

void StateMachine::pushUpdateOverlay()
{
    const world::action::Action& action = getAction();
    push(make<UpdateOverlay>(unit, action, action.isMovementOrder() ? 0.001 : 1.0));
}

void StateMachine::move()
{
    world::Unit& worldUnit = unit.getUnit();
    if (!unit.isVisible()) {
        unit.setVisible(true);
        const ferun::core::Vector facing = worldUnit.getFacingDirection();
        FERUN_ASSERT(unit.getUnit().getPath().size() >= 2);
        ferun::core::Vector position = worldUnit.getPath().front()->getPosition() + unit.rotateOffset(facing);
        position.w = 1.0f;
        unit.placeAt(position, facing, 2);
    }
    const world::action::Action& action = getAction();
    push(make<RotateToFullMove>(unit, action));
    push(make<FullMove>(unit, action));
}

const world::action::Action* StateMachine::findDieAction() const
{
    const world::Unit& worldUnit = unit.getUnit();
    const world::action::Action* dieAction = worldUnit.getActions().getDie();
    if (dieAction == nullptr) {
        // A type without a death of its own (a mod's, say) has no clip to fall with: its dead
        // members only sink, and every member of every such unit would otherwise say so.
        static std::mutex warnedMutex;
        static std::set<std::string> warned;
        const std::lock_guard<std::mutex> lock(warnedMutex);
        if (warned.insert(worldUnit.getType().getName()).second) {
            FERUN_LOG_WARNING("Unit type \"" + worldUnit.getType().getName()
                              + "\" has no die action. Its dead members sink without a death clip.");
        }
    }
    return dieAction;
}

void StateMachine::die()
{
    const world::action::Action& action = getAction();
    if (action.getModel().suppressDieAnimation) {
        return;
    }
    const world::action::Action* dieAction = findDieAction();
    unit.setDying(true);
    queue.clear();
    setState(nullptr);
    if (dieAction != nullptr) {
        push(make<Die>(unit, *dieAction));
    }
    push(make<Disappear>(unit, dieAction != nullptr ? *dieAction : action));
    pushUpdateOverlay();
}

void StateMachine::regroup()
{
    if (regroupSuppressed) {
        return;
    }
    world::Unit& worldUnit = unit.getUnit();
    const world::action::Action& action = getAction();
    if (!unit.isAlive()) {
        if (!unit.isVisible() || unit.isDying()) {
            return;
        }
        const world::action::Action* dieAction = findDieAction();
        if (dieAction != nullptr && !action.getModel().suppressDieAnimation) {
            push(make<Die>(unit, *dieAction));
        }
        push(make<Disappear>(unit, dieAction != nullptr ? *dieAction : action));
    } else if (unit.isVisible()) {
        if (worldUnit.getActions().getMove() != nullptr) {
            push(make<RotateToRegroup>(unit, action));
            push(make<Regroup>(unit, action));
            push(make<RotateToFace>(unit, action));
        }
    } else {
        push(make<Appear>(unit, action));
    }
}

void StateMachine::update(double timeStep)
{
    const world::action::Action* current = unit.getUnit().getCurrentOrder().findAction();
    if (current != nullptr && current->getDurationInSeconds() > 0.0) {
        actionTime += timeStep;
    }
    if (!unit.isAlive() && !unit.isDying() && unit.isVisible() && actionTime >= dieDelay) {
        die();
    }
    if (unit.isVisible()) {
        if (!unit.isFinished() && !currentState && queue.empty()) {
            unit.setFinished(true);
        }
        const world::UnitModel& model = unit.getModel();
        if (unit.getAnimationQueue().empty() && model.isIdleContinuously() && model.getIdleAnimationCount() > 0) {
            const world::action::Action* idleAction = unit.getUnit().getActions().getIdle();
            FERUN_ASSERT(idleAction);
            const std::string name = model.getIdleAnimation() + (model.getIdleAnimationCount() > 1 ? "0" : "");
            ferun::video::Animation& idle = unit.getVideo().getAnimationManager().get(name, true);
            const double speed = Random::getReal(PresentationRandom::getEngine(), 0.8, 1.2);
            unit.playAnimation(&idle, 0, idleAction->getModel().animationSpeed * speed);
        }
    }
    updating = true;
    try {
        ferun::core::StateMachine::update(timeStep);
    } catch (...) {
        updating = false;
        ended.clear();
        throw;
    }
    updating = false;
    ended.clear();
}

// Handlers.

void StateMachine::animateAction(const world::action::Attack& action)
{
    push(make<RotateToFace>(unit, action));
    world::Unit& worldUnit = unit.getUnit();
    const world::Tile* opponentTile = worldUnit.getFacingTile();
    FERUN_ASSERT_MSG(opponentTile, "No opponent tile.");
    const world::Unit* opponent = opponentTile->getUnit();
    FERUN_ASSERT_MSG(opponent, "No opponent.");
    if (worldUnit.isFiringMeleeWeapons()) {
        push(make<Charge>(unit, action));
        if (!action.getModel().meleeAnimation.empty()) {
            push(make<MeleeAttack>(unit, action));
        }
    } else {
        pushRangedAttack(action, false);
    }
}

void StateMachine::pushRangedAttack(const world::action::Action& action, bool includeMelee)
{
    push(std::make_unique<RangedAttack>(unit, action, includeMelee));
}

void StateMachine::animateWeaponUse(const world::action::UseWeapon& action)
{
    push(make<RotateToFace>(unit, action));
    world::Weapon* weapon = action.getWeapon();
    FERUN_ASSERT(weapon);
    if (weapon->getTraits().get("Melee") != nullptr) {
        push(make<Charge>(unit, action));
        push(make<MeleeAttack>(unit, action));
    } else {
        pushRangedAttack(action, false);
    }
}

void StateMachine::animateAction(const world::action::UseWeapon& action) { animateWeaponUse(action); }
void StateMachine::animateAction(const world::action::PreciseShot& action) { animateWeaponUse(action); }
void StateMachine::animateAction(const world::action::SerpentShield& action) { animateWeaponUse(action); }

void StateMachine::animateAction(const world::action::ExaltedStrike& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<Charge>(unit, action));
    push(make<ExaltedStrike>(unit, action));
}

void StateMachine::animateAction(const world::action::PowerStrike& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<Charge>(unit, action));
    push(make<PowerStrike>(unit, action));
}

void StateMachine::animateAction(const world::action::VoidStrike& action)
{
    static_cast<void>(action);
    const world::action::Action* attackAction = unit.getUnit().getActions().getAttack();
    FERUN_ASSERT(attackAction);
    push(make<RotateToFace>(unit, *attackAction));
    push(make<Charge>(unit, *attackAction));
    push(make<VoidStrike>(unit, *attackAction));
}

#define BRENNIX_RANGED_HANDLER(Name)                                                                                   \
    void StateMachine::animateAction(const world::action::Name& action)                                               \
    {                                                                                                                  \
        push(make<RotateToFace>(unit, action));                                                                        \
        pushRangedAttack(action, false);                                                                               \
    }
BRENNIX_RANGED_HANDLER(FlameBreath)
BRENNIX_RANGED_HANDLER(Frazzle)
BRENNIX_RANGED_HANDLER(LinkedFire)
BRENNIX_RANGED_HANDLER(Wireappendage)
BRENNIX_RANGED_HANDLER(MoltenBeam)
BRENNIX_RANGED_HANDLER(SporeMine)
BRENNIX_RANGED_HANDLER(SummaryExecution)
BRENNIX_RANGED_HANDLER(TransdimensionalThunderbolt)
#undef BRENNIX_RANGED_HANDLER

void StateMachine::animateAction(const world::action::ThrowGrenade& action)
{
    push(make<RotateToFace>(unit, action));
    // A grenade is thrown with the hand that otherwise holds the melee weapon.
    pushRangedAttack(action, true);
}

void StateMachine::animateAction(const world::action::LifeLeech& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<LifeLeech>(unit, action));
}

void StateMachine::animateAction(const world::action::SeismicAssault& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<SeismicAssault>(unit, action));
}

void StateMachine::animateAction(const world::action::SkyOfFallingStars& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<SkyOfFallingStars>(unit, action));
}

void StateMachine::animateAction(const world::action::Move& action)
{
    static_cast<void>(action);
    move();
}

void StateMachine::animateAction(const world::action::JetCharge& action)
{
    push(make<RotateToFullMove>(unit, action));
    push(make<Levitate>(unit, action));
}

void StateMachine::animateAction(const world::action::Levitate& action)
{
    push(make<RotateToFullMove>(unit, action));
    push(make<Levitate>(unit, action));
}

void StateMachine::animateAction(const world::action::JumpPack& action)
{
    push(make<RotateToFullMove>(unit, action));
    push(make<JumpPack>(unit, action));
}

void StateMachine::animateTransit(const world::action::Action& action, bool lumvey)
{
    FERUN_ASSERT(unit.getUnit().getPath().size() == 4);
    push(make<RotateToFullMove>(unit, action));
    if (lumvey) {
        push(make<LumveyTravelMoveIn>(unit, action));
        push(make<LumveyTravelTeleport>(unit, action));
    } else {
        push(make<SubterraneanAssaultMoveIn>(unit, action));
        push(make<SubterraneanAssaultTeleport>(unit, action));
    }
    push(make<SubterraneanAssaultMoveOut>(unit, action));
}

void StateMachine::animateAction(const world::action::SubterraneanAssault& action) { animateTransit(action, false); }
void StateMachine::animateAction(const world::action::LumveyTravel& action) { animateTransit(action, true); }

void StateMachine::animateAction(const world::action::OrbitalDeployment& action)
{
    push(make<OrbitalDeployment>(unit, action));
}

void StateMachine::animateAction(const world::action::TheBoundCoalescent& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<TheBoundCoalescent>(unit, action));
}

void StateMachine::animateAction(const world::action::RollOverThem& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<RollOverThem>(unit, action));
}

void StateMachine::animateAction(const world::action::Die& action)
{
    static_cast<void>(action);
    die();
}

void StateMachine::animateAction(const world::action::Appear& action)
{
    static_cast<void>(action);
    unit.setVisible(true);
    unit.setDying(false);
    queue.clear();
    setState(nullptr);
    push(make<Appear>(unit, getAction()));
}

void StateMachine::animateAction(const world::action::Disappear& action)
{
    queue.clear();
    setState(nullptr);
    push(make<Disappear>(unit, action));
}

void StateMachine::animateAction(const world::action::Idle& action)
{
    push(make<Idle>(unit, action, 0.0));
}

void StateMachine::animateAction(const world::action::Regroup& action)
{
    push(make<Wait>(unit, action, 0.001));
    dieDelay = std::numeric_limits<double>::max();
}

void StateMachine::animateAction(const world::action::Endure& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<Wait>(unit, action, 3.0));
}

void StateMachine::animateCast(const world::action::Action& action, const char* effect, const char* emitter,
                               const char* secondary, const char* secondaryEmitter)
{
    if (action.getData().selectableTarget) {
        push(make<RotateToFace>(unit, action));
    }
    ferun::scene::Scene& components = unit.getUnitScene().getComponentScene();
    const auto find = [&components](const char* name) {
        return name != nullptr ? brennix::scene::effect::EffectBlueprints::find(components, name) : nullptr;
    };
    // Emitters before their systems, the secondary pair first.
    ferun::core::Blueprint* secondaryEmitterBlueprint = find(secondaryEmitter);
    ferun::core::Blueprint* secondaryBlueprint = find(secondary);
    ferun::core::Blueprint* emitterBlueprint = find(emitter);
    ferun::core::Blueprint* effectBlueprint = find(effect);
    push(make<Cast>(unit, action, effectBlueprint, emitterBlueprint, secondaryBlueprint, secondaryEmitterBlueprint));
}

#define BRENNIX_CAST_HANDLER(Class, effect, emitter)                                                                   \
    void StateMachine::animateAction(const world::action::Class& action)                                              \
    {                                                                                                                  \
        animateCast(action, effect, emitter, nullptr, nullptr);                                                       \
    }
BRENNIX_CAST_HANDLERS(BRENNIX_CAST_HANDLER)
#undef BRENNIX_CAST_HANDLER

void StateMachine::animateAction(const world::action::GiftOfContagion& action)
{
    animateCast(action, "Effects/RotFlies", "Effects/OrvastrelleScarabsEmitter", "Effects/GiftOfContagionGlow",
                "Effects/OrvastrelleGlowEmitter");
}

void StateMachine::animateValmistrelCast(const world::action::Action& action, const char* effect, const char* emitter,
                                        const char* friendSound, const char* enemySound)
{
    // The turn shows whom the blessing or the curse is for, even where the player picks no target.
    push(make<RotateToFace>(unit, action));
    ferun::scene::Scene& components = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* emitterBlueprint = brennix::scene::effect::EffectBlueprints::find(components, emitter);
    ferun::core::Blueprint* effectBlueprint = brennix::scene::effect::EffectBlueprints::find(components, effect);
    push(make<ValmistrelCast>(unit, action, effectBlueprint, emitterBlueprint, friendSound, enemySound));
}

#define BRENNIX_VALMISTREL_CAST_HANDLER(Class, effect, emitter, friendSound, enemySound)                               \
    void StateMachine::animateAction(const world::action::Class& action)                                              \
    {                                                                                                                  \
        animateValmistrelCast(action, effect, emitter, friendSound, enemySound);                                       \
    }
BRENNIX_VALMISTREL_CAST_HANDLERS(BRENNIX_VALMISTREL_CAST_HANDLER)
#undef BRENNIX_VALMISTREL_CAST_HANDLER

#define BRENNIX_MEMBER_EFFECT_HANDLER(Class, Kind, blueprint)                                                          \
    void StateMachine::animateAction(const world::action::Class& action)                                              \
    {                                                                                                                  \
        push(make<Kind>(unit, action, blueprint));                                                                     \
    }
BRENNIX_MEMBER_EFFECT_HANDLERS(BRENNIX_MEMBER_EFFECT_HANDLER)
#undef BRENNIX_MEMBER_EFFECT_HANDLER

#define BRENNIX_ABILITY_STATE_HANDLER(Class, turnFirst, Kind)                                                          \
    void StateMachine::animateAction(const world::action::Class& action)                                              \
    {                                                                                                                  \
        if (turnFirst) {                                                                                               \
            push(make<RotateToFace>(unit, action));                                                                    \
        }                                                                                                              \
        push(make<Kind>(unit, action));                                                                                \
    }
BRENNIX_ABILITY_STATE_HANDLERS(BRENNIX_ABILITY_STATE_HANDLER)
#undef BRENNIX_ABILITY_STATE_HANDLER

void StateMachine::animateAction(const world::action::ScarabHive& action)
{
    push(make<RotateToFace>(unit, action));
    // The hive shows the unit's current order, which may not be the visited ability.
    pushActionState();
}

void StateMachine::animateAction(const world::action::CultistSacrifice& action)
{
    push(make<RotateToFace>(unit, action));
    push(make<CultistSacrifice>(unit, action));
    // The cultist dies of it, with the death of its own type.
    if (const world::action::Action* dieAction = findDieAction()) {
        push(make<Die>(unit, *dieAction));
    }
}

} // namespace brennix::scene::unit::state
