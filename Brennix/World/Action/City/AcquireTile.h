#pragma once

#include "Brennix/World/Action/City/BuildingGroupAction.h"

namespace brennix::world::action {

// A production order of a building group that adds one tile next to the city to the city once
// enough production is gathered. An order whose tile another city took meanwhile is dropped.
class AcquireTile : public BuildingGroupAction {
public:
    explicit AcquireTile(World& world);

    // The tile joins the city, the order ends and the player is told.
    void end() override;
    // The computer player's wish for the tile: its yield in [0, 1], or 0 while the city wants
    // no tiles.
    double getScore(const Tile* target) const override;
    // Every tile within 5 of the city's tile the city may acquire.
    void addOrders(ai::OrderAgent& agent) override;
    // The tiles within the city's radius of its centre, the centre included.
    std::vector<Tile*> getTargetTiles() const override;
    bool isProduction() const override { return true; }
    bool isValid(const Tile* target) const override;
    void advanceProduction() override;
    // The production cost, but never more than 64.
    double getRequiredProduction() const override;
};

} // namespace brennix::world::action
