#pragma once

#include "Brennix/Scene/Unit/State/Appear.h"
#include "Brennix/Scene/Unit/State/Attack.h"
#include "Brennix/Scene/Unit/State/State.h"

#include <memory>
#include <string>

namespace ferun::core {
class Blueprint;
}

namespace ferun::scene {
class AttractionParticleAffector;
class SimpleParticleSystem;
} // namespace ferun::scene

namespace brennix::scene::unit::state {

// A state that gives its member a particle system of its own for as long as it runs: a child of
// the member that follows one of its bones, handed to the scene's deletion list when the state
// ends (switched off first where the subclass says so). A blueprint missing from the data leaves
// the system out after one warning; the member still plays the action.
class MemberEffect : public State {
public:
    MemberEffect(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* blueprint);
    ~MemberEffect() override;

    void end() override;

    ferun::core::Blueprint* getBlueprint() const { return blueprint; }
    ferun::scene::SimpleParticleSystem* getEffect() const { return effect.get(); }

protected:
    // The member's new child built from the blueprint, or none without one.
    void createEffect(bool enabled);
    // Puts the system at the bone with the bone's orientation, keeping its own size.
    void placeAtBone(std::uint32_t bone) const;

    ferun::core::Blueprint* blueprint;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
    bool switchOffAtEnd = false;
};

// Waves that start at the action's "beginFire" time and follow the action's bone from then on.
class Shout : public MemberEffect {
public:
    // The blueprint of the name is looked up at once.
    Shout(Unit& unit, const world::action::Action& action, const std::string& blueprintName);

    void begin() override;
    // Asserts "boneID != -1u" once the waves are on.
    void update(double timeStep) override;
};

// A burst at the action's bone from the "beginFire" time on, that follows the bone all along.
class Shockwave : public MemberEffect {
public:
    Shockwave(Unit& unit, const world::action::Action& action);

    void begin() override;
    // Asserts "boneID != -1u".
    void update(double timeStep) override;
};

// Waves around the member's centre that stop emitting when the state ends.
class RoyalGuard : public MemberEffect {
public:
    RoyalGuard(Unit& unit, const world::action::Action& action);

    void begin() override;
    void update(double timeStep) override;
};

// A speed trail at the member's centre; its blueprint is looked up only when it begins.
class Supersonic : public MemberEffect {
public:
    Supersonic(Unit& unit, const world::action::Action& action, std::string blueprintName);

    void begin() override;
    void update(double timeStep) override;

    const std::string& getBlueprintName() const { return blueprintName; }

private:
    std::string blueprintName;
};

// A light at the bone of the member's first weapon named by the action's "bone"; asserts
// "boneID != -1" when that weapon's mesh lacks it, and "!getUnit().getWeapons().empty()" once the
// member has no weapon left.
class SolarPulse : public MemberEffect {
public:
    SolarPulse(Unit& unit, const world::action::Action& action);

    void begin() override;
    void update(double timeStep) override;

private:
    std::uint32_t weaponBone = static_cast<std::uint32_t>(-1);
};

// A reaping on the member's tile, its emitter 64 above the member's centre where it stood.
class Reaper : public MemberEffect {
public:
    Reaper(Unit& unit, const world::action::Action& action);

    void begin() override;
};

// The member rises from the ground with a light on the ground under it; it is drawn as soon as
// the state is queued.
class MiraculousIntervention : public Appear {
public:
    MiraculousIntervention(Unit& unit, const world::action::Action& action);
    ~MiraculousIntervention() override;

    void onQueued() override;
    void begin() override;
    void update(double timeStep) override;
    void end() override;

    ferun::scene::SimpleParticleSystem* getEffect() const { return effect.get(); }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
};

// Life drawn from the opponent: a beam whose particles rise on the opponent's ground at the height
// of the action's bone and are drawn to that bone, the faster the farther the opponent stands,
// while the member plays the ranged attack's clip (3 s without one) with its first weapon put
// away; no weapon fires. Without an opponent, or a blueprint without emitter or attraction, only
// the attack plays. Asserts "boneID != -1u" for a beam without its bone.
class LifeLeech : public Attack {
public:
    LifeLeech(Unit& unit, const world::action::Action& action);
    ~LifeLeech() override;

    void begin() override;
    void update(double timeStep) override;
    void end() override;

    std::string getAnimationName() const override;
    double getAnimationSpeed() const override;
    double getFireBegin() const override;
    double getFireEnd() const override;

    ferun::scene::SimpleParticleSystem* getBeam() const { return beam.get(); }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> beam;
    ferun::scene::AttractionParticleAffector* attraction = nullptr;
    bool weaponHidden = false;
};

// A beam from the action's bone to the opponent: its particles are drawn to a point on the
// opponent's ground at the bone's height, the faster the farther the opponent; it stops emitting
// when the state ends. Without an opponent, or a blueprint without emitter or attraction, only the
// action plays. Asserts "boneID != -1u" for a beam without its bone.
class Sacrifice : public State {
public:
    Sacrifice(Unit& unit, const world::action::Action& action);
    ~Sacrifice() override;

    void begin() override;
    void update(double timeStep) override;
    void end() override;

    ferun::scene::SimpleParticleSystem* getBeam() const { return beam.get(); }
    const ferun::core::Vector& getTarget() const { return target; }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> beam;
    ferun::core::Vector target;
};

} // namespace brennix::scene::unit::state
