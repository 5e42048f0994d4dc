#pragma once

#include "Brennix/World/Quest/Objective/ExecuteOrder.h"
#include "Brennix/World/Unit/UnitListener.h"

namespace brennix::world::quest::objective {

// Orders of the player's units.
class ExecuteUnitOrder : public ExecuteOrder, public UnitListener {
public:
    using ExecuteOrder::ExecuteOrder;

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const UnitOrderBegunMessage& message) override;
    void onMessage(const UnitExecuteOrderMessage& message) override;
    using UnitListener::onMessage;
};

} // namespace brennix::world::quest::objective
