#pragma once

#include "Brennix/World/Type/Action.h"

#include <vector>

namespace brennix::world {
class BuildingGroup;
class City;
}

namespace brennix::world::action {

// The base of the production orders of a city's building group: its targets are the city's
// tiles, its conditions are asked about the group's first building, and a turn's production
// counts only while the player can pay what the order costs.
class BuildingGroupAction : public Action {
public:
    explicit BuildingGroupAction(World& world) : Action(world) {}

    // Asserts that the actor is a building group, and "city".
    BuildingGroup& getBuildingGroup() const;
    City& getCity() const;

    // Every tile of the group's city, in the city's order.
    std::vector<Tile*> getTargetTiles() const override;
    // The definition's conditions about the group's first building; true without any.
    bool areConditionsMet() const override;
    // The ProductionPerTurn of the group.
    double getProductionPerTurn() const override;

protected:
    // One turn's production towards the current order: none while a hostile unit stands on the
    // order's tile or while the player's factor of a resource the action costs is 0 or less.
    void addProgress(double production);
};

} // namespace brennix::world::action
