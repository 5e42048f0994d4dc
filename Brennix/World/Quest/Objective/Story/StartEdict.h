#pragma once

#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

namespace brennix::world::quest::objective {

// A city of the player begins an order, whatever it is.
class StartEdict : public Objective, public CityListener {
public:
    explicit StartEdict(Stage& stage);

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const CityOrderBegunMessage& message) override;
    using CityListener::onMessage;
};

} // namespace brennix::world::quest::objective
