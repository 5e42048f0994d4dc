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

protected:
    // The member's own spot, then that spot moved by the vector from one tile to the other.
    void addRelativeLeap(const world::Tile& from, const world::Tile& to);
};

// The portal: the same walk, cut a quarter second short; the first acting member sounds the
// portal on the entry and the exit.
class LumveyTravelMoveIn : public SubterraneanAssaultMoveIn {
public:
    using SubterraneanAssaultMoveIn::SubterraneanAssaultMoveIn;
    void begin() override;
};

// Walks the vector from the exit to the destination from where the member reappeared.
class SubterraneanAssaultMoveOut : public SubterraneanAssaultMoveIn {
public:
    using SubterraneanAssaultMoveIn::SubterraneanAssaultMoveIn;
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

} // namespace brennix::scene::unit::state
