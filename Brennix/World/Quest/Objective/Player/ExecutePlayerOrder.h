#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/ExecuteOrder.h"

namespace brennix::world::quest::objective {

// Orders of the player itself that begin or are carried out at once.
class ExecutePlayerOrder : public ExecuteOrder, public PlayerListener {
public:
    using ExecuteOrder::ExecuteOrder;

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const PlayerOrderBegunMessage& message) override;
    void onMessage(const PlayerExecuteOrderMessage& message) override;
    using PlayerListener::onMessage;
};

} // namespace brennix::world::quest::objective
