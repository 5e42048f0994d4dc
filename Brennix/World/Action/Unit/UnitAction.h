#pragma once

#include "Brennix/World/Type/Action.h"

#include <limits>
#include <memory>

namespace brennix::world {
class Unit;
}

namespace brennix::world::action {

// The base of every order a unit carries out. It adds what only units have: the action points
// and movement an action needs to begin and takes when it is paid, and whether it works from
// inside a transport. The definition is shared by a prototype and all its copies.
class UnitAction : public Action {
public:
    struct Data {
        double consumedActionPoints = 1.0;
        double requiredActionPoints = 1.0;
        // All movement that is left.
        double consumedMovement = std::numeric_limits<double>::max();
        double requiredMovement = 0.0;
        bool usableInTransport = false;
    };

    explicit UnitAction(World& world);
    // Shares the unit definition.
    UnitAction(const UnitAction& other);
    ~UnitAction() override;

    // "consumedActionPoints", "consumedMovement", "requiredActionPoints", "requiredMovement",
    // "usableInTransport"; the rest to the action's own reader.
    void deserializeNode(const Node& node) override;

    const Data& getUnitData() const { return *unitData; }
    Data& getUnitData() { return *unitData; }

    // The acting unit; asserts "actor" and that the actor is a unit.
    Unit& getUnit() const;
    Unit* findUnit() const;

    // Offers the computer player the unit's own tile, or for an action with a chosen target every
    // valid tile of its target ring, nearest first.
    void addOrders(ai::OrderAgent& agent) override;
    // The selected target becomes the tile the unit faces (revealed to the allies of the player
    // who sees a unit there); the unit is marked updated.
    void begin() override;
    // Budgets first; a unit reacting on overwatch may begin on any free tile.
    bool canBegin(const Tile* target) const override;
    // The unit's tile may be held only by an action of the same actor.
    bool canEnd() const override;
    bool canIncreaseRank() const override;
    // An action the panel shows (visible, with ranks, its conditions met where they decide its
    // showing), below its highest rank and within the unit's level, while the unit has a level-up
    // left: setRank spends it.
    bool levelUp() override;
    // A dead unit is handed to its Disappear action; a living one ends its order.
    void end() override;
    // The attributes over the definition's base: the action's modifiers, then the unit's.
    double getConsumedActionPoints(const ModifierParameters& parameters) const override;
    double getConsumedMovement(const ModifierParameters& parameters) const override;
    double getConsumedActionPoints() const;
    double getConsumedMovement() const;
    // Changed as consumed action points by the action's own modifiers only.
    double getRequiredActionPoints(const ModifierParameters& parameters) const override;
    double getRequiredActionPoints() const;
    double getRequiredMovement() const override { return unitData->requiredMovement; }
    // 2 x rank + 2, 5 for an elite action; past the highest rank no level suffices.
    int getRequiredUnitLevel() const override;
    // The ring of the first begin target around the unit; empty for an unbounded one.
    std::vector<Tile*> getTargetTiles() const override;
    bool isAvailable() const override;
    // Never an edge tile; from a transport only usable-in-transport or passive actions; then the
    // conditions.
    bool isValid(const Tile* target) const override;
    // The definition's conditions against the unit; true without any.
    bool meetsConditions() const;
    // The unit's level-ups pay for the change; one it cannot pay leaves everything as it was. A
    // rank set inside a temporary scope (a preview) costs nothing.
    void setRank(std::int32_t next) override;
    // One use when the per-turn conditions hold for the unit and the action may be used.
    void processPerTurnUse() override;
    // The action point and movement lines, then the action's summary.
    std::string getUsageHint() const;

    using Action::modify;
    // The action's own modifiers, asked about its unit when it has one.
    void modify(Attribute& attribute) const override;

protected:
    // The rounded movement, never below 0.
    double getRoundedMovement() const;

private:
    template <typename K>
    double evaluate(double base, bool withUnit, const ModifierParameters* outer) const;

    std::shared_ptr<Data> unitData;
};

} // namespace brennix::world::action
