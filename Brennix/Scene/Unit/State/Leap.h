#pragma once

#include "Brennix/Scene/Unit/State/Move.h"

#include <memory>

namespace ferun::scene {
class SimpleParticleSystem;
}

namespace brennix::scene::unit::state {

// A short leap towards the order's target tile, each member from its own spot; the unit stays
// where the leap ends, without regrouping.
class TheBoundCoalescent : public Move {
public:
    using Move::Move;
    // Asserts "targetTile".
    void begin() override;
    void onQueued() override;
};

// A charge towards the opponent's tile in two seconds, each member from its own spot, under
// waves that follow the action's bone.
class RollOverThem : public Move {
public:
    RollOverThem(Unit& unit, const world::action::Action& action);
    ~RollOverThem() override;

    // Asserts "opponentTile"; an action model without a bone of the mesh fails the first update.
    void begin() override;
    void end() override;
    void update(double timeStep) override;

    // Null before the state begins and after it ends.
    ferun::scene::SimpleParticleSystem* getWaves() const { return waves.get(); }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> waves;
};

} // namespace brennix::scene::unit::state
