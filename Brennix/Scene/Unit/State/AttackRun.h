#pragma once

#include "Brennix/Scene/Unit/State/Move.h"

#include <memory>

namespace ferun::scene {
class SimpleParticleSystem;
}

namespace brennix::scene::effect {
class GroundExplosions;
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

// A bombing run in 4 s: over the opponent's tile and as far again beyond, a turn to a random side
// and back to the member's spot, while explosions trail it on the ground from the action's
// "beginFire" to its "endFire" or until the member starts dying. Asserts "opponentTile" and
// "weapon".
class HeavyBombClusters : public Move {
public:
    HeavyBombClusters(Unit& unit, const world::action::Action& action);
    ~HeavyBombClusters() override;

    void begin() override;
    void update(double timeStep) override;
    void end() override;

    // 0 waiting, 1 bombing, 2 done.
    int getPhase() const { return phase; }
    brennix::scene::effect::GroundExplosions* getExplosions() const { return explosions.get(); }

private:
    // The explosions' emitter a tenth of the path behind the member, on the ground.
    void trail() const;

    std::unique_ptr<brennix::scene::effect::GroundExplosions> explosions;
    int phase = 0;
};

} // namespace brennix::scene::unit::state
