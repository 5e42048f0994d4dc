#pragma once

#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Quest/Objective/ExecuteOrder.h"

namespace brennix::world::quest::objective {

// Orders of the player's cities that begin.
class ExecuteCityOrder : public ExecuteOrder, public CityListener {
public:
    using ExecuteOrder::ExecuteOrder;

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const CityOrderBegunMessage& message) override;
    using CityListener::onMessage;
};

} // namespace brennix::world::quest::objective
