#pragma once

#include "Brennix/World/Action/City/BuildingGroupAction.h"

namespace brennix::world {
class Unit;
}

namespace brennix::world::action {

// Takes one of the player's own units of the biomass faction back into the city at once: the
// unit disappears, the player regains biomass and the group production, for an influence price.
class ReclaimUnit : public BuildingGroupAction {
public:
    explicit ReclaimUnit(World& world);

    void registerWith(Actions& actions) override;
    bool isAvailable() const override { return false; }

    // The unit's biomass cost and half its production cost, each raised by a tenth per level.
    double getBiomassRegained(const Unit& unit) const;
    double getProductionRegained(const Unit& unit) const;

    // A tile of the city with a unit of the player's that is worth biomass, of the faction, not
    // the headquarters, and an affordable price. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // Asserts "unit".
    void execute(Tile* target) override;
    // The biomass and production a tile's unit gives back, as the map shows them.
    std::string getTargetLabel(const Tile& tile) const;
    // The map's yield overlay shows that over each tile the action accepts.
    bool hasTileHint() const override { return true; }
    std::string getTileHint(const Tile* tile) const override;
};

} // namespace brennix::world::action
