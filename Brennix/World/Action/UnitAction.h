#pragma once

#include "Brennix/World/Action/Action.h"

#include <limits>
#include <memory>

namespace brennix::world::action {

// The base of every order a unit carries out. It adds what only units have: the action points
// and movement an action needs to begin and takes when it is paid, and whether it works from
// inside a transport. The definition is shared by a prototype and all its copies. The rules
// that spend and test these budgets join with the units.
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

private:
    std::shared_ptr<Data> unitData;
};

} // namespace brennix::world::action
