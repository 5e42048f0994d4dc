#pragma once

#include "Brennix/Scene/Unit/State/AbilityHandlers.h"
#include "Brennix/World/Action/ActionListener.h"
#include "Ferun/Core/StateMachine.h"

#include <memory>
#include <vector>

namespace brennix::world::action {
class Action;
}

namespace brennix::scene::unit {
class Unit;
}

namespace brennix::scene::unit::state {

class State;

// The visual state machine of one squad member: the begun order's action visits it, its handler
// queues timed visual states (turn, move, attack, die ...), and its update runs them one after
// another on the member, starts the die sequence of a member that was killed and keeps idle
// members breathing. Times are the member's scaled time.
class StateMachine : public ferun::core::StateMachine, public world::action::ActionListener {
public:
    explicit StateMachine(Unit& unit);
    ~StateMachine() override;

    // The frame step under the member's lock.
    void update(double timeStep) override;

    // Appends the state; its queued hook runs.
    void push(std::unique_ptr<State> state);
    // Ends the running state (its end runs) and makes the given one, possibly none, the running
    // one; a state may call it on its own machine from its begin. The ended state is destroyed
    // once no call of it can still be on the stack.
    void setState(std::unique_ptr<ferun::core::State> next);
    // Empties the queue, ends the running state and zeroes the clock: a new order starts afresh.
    void reset();
    // Drops the queue and the running state without ending it: the visuals of a member whose
    // state failed, or that goes away.
    void clear();

    // The action of the world unit's current order; asserts "action".
    world::action::Action& getAction() const;
    // Queues the states of the action through its handler, or the plain state when it has none.
    void animate(world::action::Action& action);
    void pushActionState();
    void pushIdle();
    void pushUpdateOverlay();
    void move();
    void die();
    void regroup();

    Unit& getUnit() const { return unit; }
    double getActionTime() const { return actionTime; }
    double getDieDelay() const { return dieDelay; }
    void setDieDelay(double next) { dieDelay = next; }
    void setRegroupSuppressed(bool next) { regroupSuppressed = next; }
    const std::deque<std::unique_ptr<ferun::core::State>>& getQueue() const { return queue; }
    State* getState() const;

    // The handlers of the attacks, weapon abilities, movement, transit, leaps and life cycle.
    void animateAction(const world::action::Attack& action) override;
    void animateAction(const world::action::UseWeapon& action) override;
    void animateAction(const world::action::PreciseShot& action) override;
    void animateAction(const world::action::SerpentShield& action) override;
    void animateAction(const world::action::ExaltedStrike& action) override;
    void animateAction(const world::action::PowerStrike& action) override;
    void animateAction(const world::action::VoidStrike& action) override;
    void animateAction(const world::action::FlameBreath& action) override;
    void animateAction(const world::action::Frazzle& action) override;
    void animateAction(const world::action::LinkedFire& action) override;
    void animateAction(const world::action::Wireappendage& action) override;
    void animateAction(const world::action::MoltenBeam& action) override;
    void animateAction(const world::action::SporeMine& action) override;
    void animateAction(const world::action::SummaryExecution& action) override;
    void animateAction(const world::action::TransdimensionalThunderbolt& action) override;
    void animateAction(const world::action::ThrowGrenade& action) override;
    void animateAction(const world::action::LifeLeech& action) override;
    void animateAction(const world::action::SeismicAssault& action) override;
    void animateAction(const world::action::SkyOfFallingStars& action) override;
    void animateAction(const world::action::Move& action) override;
    void animateAction(const world::action::JetCharge& action) override;
    void animateAction(const world::action::Levitate& action) override;
    void animateAction(const world::action::JumpPack& action) override;
    void animateAction(const world::action::SubterraneanAssault& action) override;
    void animateAction(const world::action::LumveyTravel& action) override;
    void animateAction(const world::action::OrbitalDeployment& action) override;
    void animateAction(const world::action::TheBoundCoalescent& action) override;
    void animateAction(const world::action::RollOverThem& action) override;
    void animateAction(const world::action::Die& action) override;
    void animateAction(const world::action::Appear& action) override;
    void animateAction(const world::action::Disappear& action) override;
    void animateAction(const world::action::Idle& action) override;
    void animateAction(const world::action::Regroup& action) override;
    void animateAction(const world::action::Endure& action) override;

    // The handlers of the abilities that cast an effect or queue an ability state.
#define BRENNIX_DECLARE_HANDLER(Class, ...) void animateAction(const world::action::Class& action) override;
    BRENNIX_CAST_HANDLERS(BRENNIX_DECLARE_HANDLER)
    BRENNIX_VALMISTREL_CAST_HANDLERS(BRENNIX_DECLARE_HANDLER)
    BRENNIX_MEMBER_EFFECT_HANDLERS(BRENNIX_DECLARE_HANDLER)
    BRENNIX_ABILITY_STATE_HANDLERS(BRENNIX_DECLARE_HANDLER)
#undef BRENNIX_DECLARE_HANDLER
    void animateAction(const world::action::GiftOfContagion& action) override;
    void animateAction(const world::action::ScarabHive& action) override;
    void animateAction(const world::action::CultistSacrifice& action) override;

private:
    // The world unit's Die action; null, after one warning for its type, when the type has none.
    const world::action::Action* findDieAction() const;
    void pushRangedAttack(const world::action::Action& action, bool includeMelee);
    void animateWeaponUse(const world::action::UseWeapon& action);
    void animateTransit(const world::action::Action& action, bool lumvey);
    // A turn when the player picks the target, then the cast with the named blueprints (a name
    // missing from the data is warned about once and its system left out).
    void animateCast(const world::action::Action& action, const char* effect, const char* emitter,
                     const char* secondary, const char* secondaryEmitter);
    // Always a turn, then the cast whose sound tells friend from foe.
    void animateValmistrelCast(const world::action::Action& action, const char* effect, const char* emitter,
                               const char* friendSound, const char* enemySound);

    double actionTime = 0.0;
    double dieDelay = 0.0;
    bool regroupSuppressed = false;
    Unit& unit;
    // States ended by setState while their own call may still run; freed after the update.
    std::vector<std::unique_ptr<ferun::core::State>> ended;
    bool updating = false;
};

} // namespace brennix::scene::unit::state
