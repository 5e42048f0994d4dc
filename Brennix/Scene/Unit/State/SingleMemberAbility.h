#pragma once

#include "Brennix/Scene/Unit/State/Appear.h"
#include "Brennix/Scene/Unit/State/State.h"

#include <memory>

namespace ferun::scene {
class SimpleParticleSystem;
class SphereParticleEmitter;
} // namespace ferun::scene

namespace brennix::scene::unit::state {

// The ability states whose effect belongs to the acting member itself or to a point on the
// ground. A blueprint the data lacks leaves its system out after one warning. The systems a state
// keeps are handed to the scene's deletion list when it ends.

// A heal on the member itself, every member its own.
class Heal : public State {
public:
    using State::State;
    void begin() override;
};

// A burst from the member's centre that moves with the member.
class Hurrgan : public State {
public:
    using State::State;
    void begin() override;
};

// The member rises from the ground with a glow at its centre; it is drawn as soon as the state
// is queued.
class IronWill : public Appear {
public:
    IronWill(Unit& unit, const world::action::Action& action);
    ~IronWill() override;

    void onQueued() override;
    void begin() override;
    void update(double timeStep) override;
    void end() override;

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
};

// A trail left on the member's tile by an emitter that follows the member's centre.
class Jink : public State {
public:
    Jink(Unit& unit, const world::action::Action& action);
    ~Jink() override;

    void begin() override;
    void update(double timeStep) override;
    void end() override;

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
    ferun::scene::SphereParticleEmitter* emitter = nullptr;
};

// Chaff and its smoke at the member's centre.
class DispenseChaff : public State {
public:
    DispenseChaff(Unit& unit, const world::action::Action& action);
    ~DispenseChaff() override;

    void begin() override;
    void update(double timeStep) override;
    void end() override;

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> chaff;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> smoke;
};

// A mark above the order's target tile, once for the group; none without a target tile.
class Incursion : public State {
public:
    using State::State;
    void begin() override;
};

// Dust on the ground of the unit's own tile, from every member.
class FoundCity : public State {
public:
    using State::State;
    void begin() override;
};

// Dust on the ground of the order's target tile, once for the group; asserts "targetTile".
class ConstructHegemonStrongpoint : public State {
public:
    using State::State;
    void begin() override;
};

} // namespace brennix::scene::unit::state
