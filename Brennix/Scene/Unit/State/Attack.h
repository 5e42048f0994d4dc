#pragma once

#include "Brennix/Scene/Unit/State/Move.h"
#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// One attack animation; the state lasts as long as it plays (3 s at speed 1 without one). While
// the firing window is open the member's weapons are marked as firing. No weapon fires after it.
class Attack : public State {
public:
    using State::State;

    void end() override;

    virtual std::string getAnimationName() const = 0;
    virtual double getAnimationSpeed() const = 0;
    virtual double getDefaultDuration() const { return 3.0; }
    virtual double getFireBegin() const = 0;
    virtual double getFireEnd() const = 0;

    double getFireBeginTime() const { return fireBegin; }
    double getFireEndTime() const { return fireEnd; }

protected:
    // Plays the animation and sets the duration; the firing window is scaled by the speed.
    void beginAttack();

    const ferun::video::Animation* attackAnimation = nullptr;
    double speed = 1.0;
    double fireBegin = 0.0;
    double fireEnd = 0.0;
};

// A ranged attack: the weapons of the current attack fire in the action model's window.
class RangedAttack : public Attack {
public:
    RangedAttack(Unit& unit, const world::action::Action& action, bool includeMelee = false);

    void begin() override;
    void update(double timeStep) override;

    std::string getAnimationName() const override;
    double getAnimationSpeed() const override;
    double getFireBegin() const override;
    double getFireEnd() const override;

    bool isIncludingMelee() const { return includeMelee; }

private:
    bool includeMelee;
};

// A close-combat strike: the melee weapons swing in the window of the melee animation.
class MeleeAttack : public Attack {
public:
    using Attack::Attack;

    void begin() override;
    void update(double timeStep) override;

    std::string getAnimationName() const override;
    double getAnimationSpeed() const override;
    double getFireBegin() const override;
    double getFireEnd() const override;

protected:
    // A particle burst built from the blueprint at the bone, following the member, handed to the
    // scene's deletion list at once.
    void burstAt(const std::string& blueprint, std::uint32_t bone) const;
};

// A strike that bursts at the action model's bone when the swing begins.
class ExaltedStrike : public MeleeAttack {
public:
    using MeleeAttack::MeleeAttack;
    void update(double timeStep) override;
};

// A strike that bursts at the right hand when the swing ends.
class PowerStrike : public MeleeAttack {
public:
    using MeleeAttack::MeleeAttack;
    void update(double timeStep) override;
};

// A strike that bursts at 43 % of the state.
class VoidStrike : public MeleeAttack {
public:
    using MeleeAttack::MeleeAttack;
    void update(double timeStep) override;
};

// The run towards the opponent before a melee strike: three quarters of the way in 1.5 s, or as
// long as the action's charge animation; the weapons fire on charge timing in its window.
class Charge : public Move {
public:
    using Move::Move;

    // Asserts "opponent" when no unit stands on the opponent tile.
    void begin() override;
    void update(double timeStep) override;

    double getFireBeginTime() const { return fireBegin; }
    double getFireEndTime() const { return fireEnd; }

private:
    double fireBegin = 0.0;
    double fireEnd = 0.0;
};

} // namespace brennix::scene::unit::state
