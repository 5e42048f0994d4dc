#pragma once

#include "Brennix/World/BuildingGroupListener.h"
#include "Brennix/World/Quest/Objective/ExecuteOrder.h"

namespace brennix::world::quest::objective {

// Orders that the player's building groups carry out.
class ExecuteBuildingGroupOrder : public ExecuteOrder, public BuildingGroupListener {
public:
    using ExecuteOrder::ExecuteOrder;

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const BuildingGroupOrderExecutedMessage& message) override;
    using BuildingGroupListener::onMessage;
};

} // namespace brennix::world::quest::objective
