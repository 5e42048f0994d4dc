#pragma once

#include "Brennix/World/Action/City/BuildingGroupAction.h"

namespace brennix::world {
class Feature;
}

namespace brennix::world::action {

// A production order of a building group that removes one clearable feature from a tile of its
// city. What is clearable, and in which order, is shared with the units' clearing ability.
class ClearTile : public BuildingGroupAction {
public:
    explicit ClearTile(World& world);

    // The clearable feature of the order's tile goes and the player is told; without one the
    // order ends without effect.
    void end() override;
    // Wire weed is always worth clearing; other features only in a city with no free slot.
    double getScore(const Tile* target) const override;
    // The city's tiles with something to clear, in the city's order.
    void addOrders(ai::OrderAgent& agent) override;
    bool isProduction() const override { return true; }
    // A tile of this very city with something to clear.
    bool isValid(const Tile* target) const override;
    void advanceProduction() override;
    // The production cost, but never more than 64.
    double getRequiredProduction() const override;

    // The first of: cluster mines, bedrock (unless the player's faction lives on biomass), wire
    // weed, a holy site, ruins, forest; null when the tile has none.
    static Feature* getClearableFeature(const Tile& tile, const Player& player);
    // Removes the feature; a forest leaves light brush of the neutral player behind.
    static void clearFeature(Feature& feature);
};

} // namespace brennix::world::action
