#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Taking over an adjacent capturable unit.
class Capture : public UnitAction {
public:
    explicit Capture(World& world);

    void registerWith(Actions& actions) override;

    // The unit on the target changes hands; an artefact stays capturable.
    // Every neighbour with a unit to take, when the unit can capture at all.
    void addOrders(ai::OrderAgent& agent) override;
    void begin() override;
    // A distant target waits behind the approach of the unit's move.
    bool canBegin(const Tile* targetTile) const override;
    // The capture is announced to the players, then the order ends.
    void end() override;
    double getScore(const Tile*) const override { return 0.5; }
    // The six neighbours.
    std::vector<Tile*> getTargetTiles() const override;
    // Only the budgets.
    bool isAvailable() const override;
    // A unit the player may capture that this unit can capture from where it stands.
    bool isValid(const Tile* targetTile) const override;
    bool movesToTarget() const override { return true; }
};

} // namespace brennix::world::action
