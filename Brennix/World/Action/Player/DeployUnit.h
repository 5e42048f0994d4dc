#pragma once

#include "Brennix/World/Type/Action.h"

#include <memory>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::action {

// Makes a new unit of a fixed type appear on a tile the player sees: a fortress, a gun
// emplacement, a harvester. Any actor that lists it may use it; the unit is its player's and
// arrives when the order ends, without action points or movement for the turn.
class DeployUnit : public Action {
public:
    struct Data {
        const UnitType* unitType = nullptr;
    };

    explicit DeployUnit(World& world);
    DeployUnit(const DeployUnit& other);
    ~DeployUnit() override;

    // "unit"; the rest to the action's reader.
    void deserializeNode(const Node& node) override;

    // Asserts "data->unitType".
    const UnitType& getUnitType() const;
    std::string getDefaultIcon() const override;
    // The action's text used as a pattern for the unit type's name.
    std::string getName() const override;
    // The base cost; with scaleInfluenceCost times the units of the type the player owns, so
    // the first is free.
    double getInfluenceCost(const ModifierParameters& parameters) const override;

    // A tile the player sees, where the first begin target's conditions (if any) hold for the
    // unit on it or, without one, for the tile. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // The order's tile is the action's while it runs.
    void begin() override;
    // A harvester, once the player has a city: the strategy's free tiles beside outposts.
    void addOrders(ai::OrderAgent& agent) override;
    // The unit on the order's tile, with its appearance as its first order. A tile that a unit
    // took since the order began gets nothing, and the costs go back.
    void end() override;
    // Harvesters only: the resource yields next to the target, less the farther it lies from
    // the first city, nothing within two tiles of it. Asserts "targetTile".
    double getScore(const Tile* targetTile) const override;
    // The hint of the unit that would be deployed.
    std::string getHint(const HintParameters& parameters) const override;

private:
    std::shared_ptr<Data> typeData;
    // Whether a unit stood on the order's tile when the order began.
    bool tileOccupiedAtBegin = false;
};

// Deploys the fortress type unless the definition names another.
class DeployFortress : public DeployUnit {
public:
    explicit DeployFortress(World& world);
};

class DeployOstrigMacroCannon : public DeployUnit {
public:
    using DeployUnit::DeployUnit;
};

} // namespace brennix::world::action
