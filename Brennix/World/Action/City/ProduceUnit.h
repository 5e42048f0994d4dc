#pragma once

#include "Brennix/World/Action/City/Build.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class City;
class HintParameters;
class Player;
class Unit;
class UnitType;
} // namespace brennix::world

namespace brennix::world::action {

// Trains one unit of a type: the unit appears on the city's tile and marches at once to the best
// free tile near the city's rally point. A type may cost more for every unit of it the player
// already has or has queued, and may be limited in number.
class ProduceUnit : public Build {
public:
    struct Data {
        const UnitType* unitType = nullptr;
    };

    explicit ProduceUnit(World& world);
    ProduceUnit(const ProduceUnit& other);
    ~ProduceUnit() override;

    // The action's own reading, then the type joins what the required upgrade unlocks.
    void deserialize(const Node& node) override;
    using Build::deserialize;
    // "unit"; the rest to the action's reader.
    void deserializeNode(const Node& node) override;

    // Asserts "data->unitType".
    const UnitType& getUnitType() const;
    const Hintable& getBuildable() const override;
    const BuildableResource* findBuildableType() const override;
    std::string getDefaultIcon() const override;
    // "GUI/LevelableAction" for a hero type.
    std::string getLevelHintKey() const override;

    // The player's units of the type and the orders for it queued in its cities' groups; while
    // an order's own costs are paid or refunded, that order is not counted.
    std::uint32_t countOfType(bool paying) const;
    // With an extra cost per unit of the type (add a, multiplier m) and n units counted, the
    // type's cost c becomes (c + n a) (1 + n (m - 1)); a cost of 0 stays 0.
    double getBiomassCost(const ModifierParameters& parameters) const override;
    double getEnergyCost(const ModifierParameters& parameters) const override;
    double getFoodCost(const ModifierParameters& parameters) const override;
    double getInfluenceCost(const ModifierParameters& parameters) const override;
    double getOreCost(const ModifierParameters& parameters) const override;
    double getRequisitionsCost(const ModifierParameters& parameters) const override;

    // The type's limit for the player is reached (a limit of 0 or less is none).
    bool isLimitReached() const override;
    bool refusesQueue() const override { return Action::refusesQueue() || isLimitReached(); }

    // A free tile for the new unit exists near the rally point.
    bool canEnd() const override;
    // Trains the unit (at the player's difficulty's starting level, heroes also by the turn),
    // sends it off, the group goes idle, the notification, then UnitProducedMessage.
    void end() override;
    // The unit's value to the computer player; 0 when the city should build instead, is short
    // of people, when the upkeep would run a stockpile dry within 10 turns, or when the value
    // is below 0.25.
    double getScore(const Tile* targetTile) const override;
    // The hint of the unit the group would make, with the order's requirements and cost.
    std::string getHint(const HintParameters& parameters) const override;
    // The hint of a unit of the type for the player, made for the hint alone and never seen by
    // the world, with the action's parts and its hint text ("Actions/" + its name + "Hint").
    static std::string getUnitHint(const Action& action, const UnitType& type, Player& player, City* city,
                                   const HintParameters& parameters);
    // The caller's reason, control and detail with the action's parts and text.
    static HintParameters withAction(const Action& action, const HintParameters& parameters);
    // One candidate: the city's own tile.
    void addOrders(ai::OrderAgent& agent) override;

protected:
    // The new unit of the type for the group's player on the tile, belonging to the city, in the
    // unit manager and announced.
    Unit& createUnit(Tile& tile) const;
    // The duplicate-type rule over a type's cost.
    double raiseByDuplicates(double cost) const;

private:
    std::shared_ptr<Data> typeData;
};

// A unit that is put on a tile of the city the player picks (a fortification), instead of
// marching from the city; it waits while a unit stands on that tile.
class ConstructFortification : public ProduceUnit {
public:
    explicit ConstructFortification(World& world);

    // Asserts "targetTile" when the current order has none.
    bool canEnd() const override;
    // The unit on the order's tile (a hero with experience by the turn), appearing; the group
    // goes idle, the notification, then UnitProducedMessage.
    void end() override;
    // A tile of the city without a fortification, and not the tile of this very order under
    // way. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
};

} // namespace brennix::world::action
