#pragma once

#include "Brennix/Scene/Unit/State/Move.h"

#include <memory>

namespace ferun::scene {
class SimpleParticleSystem;
}

namespace brennix::scene::unit::state {

// A dash onto the opponent's tile in 2 s from the member's own spot; asserts "opponentTile".
class DestroyerBlades : public Move {
public:
    using Move::Move;
    void begin() override;
};

// A glowing dash onto the opponent's tile in 2 s, with its cry; the member dies after it, so no
// regroup follows. Asserts "opponentTile", and "boneID != -1u" for a glow without its bone.
class CultistSacrifice : public Move {
public:
    CultistSacrifice(Unit& unit, const world::action::Action& action);
    ~CultistSacrifice() override;

    void onQueued() override;
    void begin() override;
    void update(double timeStep) override;
    void end() override;

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> glow;
};

} // namespace brennix::scene::unit::state
