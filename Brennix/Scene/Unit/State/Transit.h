#pragma once

#include "Brennix/Scene/Unit/State/Move.h"
#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// The tunnel: the member walks the vector from the start tile to the entry from its own spot
// (the last path holds start, entry, exit and destination).
class SubterraneanAssaultMoveIn : public Move {
public:
    using Move::Move;
    void begin() override;
};

// The portal: the same walk, cut a quarter second short; the first acting member sounds the
// portal on the entry and the exit.
class LumveyTravelMoveIn : public SubterraneanAssaultMoveIn {
public:
    using SubterraneanAssaultMoveIn::SubterraneanAssaultMoveIn;
    void begin() override;
};

// Walks the vector from the exit to the destination from where the member reappeared.
class SubterraneanAssaultMoveOut : public Move {
public:
    using Move::Move;
    void begin() override;
};

// The member reappears at its slot on the exit tile; the state yields to the move-out at once.
class SubterraneanAssaultTeleport : public State {
public:
    using State::State;
    void begin() override;
};

// The portal passage, with a flash where the member leaves and where it arrives.
class LumveyTravelTeleport : public SubterraneanAssaultTeleport {
public:
    using SubterraneanAssaultTeleport::SubterraneanAssaultTeleport;
    void begin() override;

private:
    void flash(const world::Tile& tile) const;
};

// A deployment from orbit: in three seconds the member sinks into the ground for one, comes up
// at its slot on the tile the world has put the unit on in the next and stands still in the
// last; the group's first acting member drops a pod onto that tile and plays the action's sounds.
class OrbitalDeployment : public State {
public:
    using State::State;
    // Asserts "group" and "player"; a tile the scene does not hold fails the lookup.
    void begin() override;
    void update(double timeStep) override;

    // 0 sinking, 1 rising, 2 still.
    int getPhase() const { return phase; }

private:
    int phase = 0;
    // How far the member still is under its slot while it rises.
    float depth = 0.0f;
};

} // namespace brennix::scene::unit::state
