#pragma once

#include "Brennix/World/BuildingGroupListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

namespace brennix::world::quest::objective {

// A building group carries out an order of the action "ProduceUnit/Ossurns/Warrior" (whoever
// owns the group).
class InvokeRapidRiseOnWarrior : public Objective, public BuildingGroupListener {
public:
    using Objective::Objective;

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const BuildingGroupOrderExecutedMessage& message) override;
    using BuildingGroupListener::onMessage;
};

} // namespace brennix::world::quest::objective
