#pragma once

#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/Quest/Objective/ExecuteOrder.h"

namespace brennix::world::quest::objective {

// Orders that the player's building groups carry out.
class ExecuteBuildingGroupOrder : public ExecuteOrder, public BuildingGroupListener {
public:
    using ExecuteOrder::ExecuteOrder;

    void addToListeners() override;
    void removeFromListeners() override;

    // An order that runs over turns counts when it begins, an instant one when it is carried out.
    void onMessage(const BuildingGroupOrderBegunMessage& message) override;
    void onMessage(const BuildingGroupOrderExecutedMessage& message) override;
    using BuildingGroupListener::onMessage;
};

} // namespace brennix::world::quest::objective
