#pragma once

#include "Brennix/World/Action/City/BuildingGroupAction.h"

namespace brennix::world::action {

// Completes the group's current production at its next turn for influence: 4 per production
// point still missing, before the action's modifiers.
class RushProduction : public BuildingGroupAction {
public:
    explicit RushProduction(World& world);

    void registerWith(Actions& actions) override;
    // 0 with an empty queue.
    double getInfluenceCost(const ModifierParameters& parameters) const override;
    // More than one turn is left on the current order.
    bool isValid(const Tile* targetTile) const override;
    // The player pays; the order's progress is set to what it needs. Asserts "action".
    void execute(Tile* target) override;
};

// The same rush, as a second kind of its own.
class RapidRise : public RushProduction {
public:
    using RushProduction::RushProduction;
};

} // namespace brennix::world::action
