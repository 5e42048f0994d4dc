#pragma once

#include "Brennix/World/Action/Unit/Move.h"

namespace brennix::world::action {

// A move through the air or by jumps: only targets reachable this turn, the path search treats
// the unit as flying, and the begin and end targets' areas act around the start and the
// destination. It never stands in for the unit's move action.
class Fly : public Move {
public:
    explicit Fly(World& world);

    void begin() override;
    // Its begin works the start's areas before it plans: the check's search is not kept.
    void keepCheckForBegin() const override {}
    bool isFlight() const override { return true; }
    // Not the unit's own tile; a path of more than one node that ends this turn.
    bool isValid(const Tile* targetTile) const override;
    void registerWith(Actions& actions) override;

private:
    void applyAreas(const std::vector<std::unique_ptr<Target>>& targets, Tile& tile);
};

// The flying kinds of the factory.
class JetCharge : public Fly {
public:
    using Fly::Fly;
};

class JumpPack : public Fly {
public:
    using Fly::Fly;
};

class Levitate : public Fly {
public:
    using Fly::Fly;
};

} // namespace brennix::world::action
