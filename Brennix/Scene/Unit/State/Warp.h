#pragma once

#include "Brennix/Scene/Unit/State/State.h"

#include <string>

namespace brennix::scene::unit::state {

// A member that warps in or out in 2 s: sparks at a quarter of a second, a flash at 1.25 s, and
// at 1.5 s it shows (in) or vanishes (out). One phase a step, however long the step.
class Warp : public State {
public:
    Warp(Unit& unit, const world::action::Action& action, bool arriving);

    void begin() override;
    void update(double timeStep) override;

    int getPhase() const { return phase; }

private:
    // "Effects/Warp" and the suffix, with its emitter at the member's centre, on its tile.
    void showEffect(const std::string& suffix) const;

    bool arriving;
    int phase = 0;
};

// Hidden from the moment it is queued until it appears; no regroup follows.
class WarpIn : public Warp {
public:
    WarpIn(Unit& unit, const world::action::Action& action) : Warp(unit, action, true) {}
    void onQueued() override;
};

// Gone for good when the state ends, as a disappearing member.
class WarpOut : public Warp {
public:
    WarpOut(Unit& unit, const world::action::Action& action) : Warp(unit, action, false) {}
    void end() override;
};

// The teleport of every unit the world moved to the action's affected tiles: the acting group's
// first acting member shows sparks at a quarter of a second and a flash at 1.25 s at both ends of
// each unit's journey, and at 1.5 s puts their members on their new tiles, each step done in the
// one-thread queue's turn; the state lasts 2 s. The action's sound plays along the path.
class Teleport : public State {
public:
    using State::State;

    void begin() override;
    void update(double timeStep) override;
    bool isSoundAlongPath() const override { return true; }
    virtual std::string getEffectName() const = 0;

    int getPhase() const { return phase; }

private:
    int phase = 0;
};

class Skeddo : public Teleport {
public:
    using Teleport::Teleport;
    std::string getEffectName() const override { return "Skeddo"; }
};

class DimensionalCorridor : public Teleport {
public:
    using Teleport::Teleport;
    std::string getEffectName() const override { return "DimensionalCorridor"; }
};

class DimensionalKey : public Teleport {
public:
    using Teleport::Teleport;
    std::string getEffectName() const override { return "DimensionalKey"; }
};

class GateOfInfinity : public Teleport {
public:
    using Teleport::Teleport;
    std::string getEffectName() const override { return "GateOfInfinity"; }
};

} // namespace brennix::scene::unit::state
