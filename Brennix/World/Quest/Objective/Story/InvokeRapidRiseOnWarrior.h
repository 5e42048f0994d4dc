#pragma once

#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

namespace brennix::world::quest::objective {

// An order is carried out at once on a building group (a rush such as Rapid Rise) while the
// group's current order produces a warrior: the action "ProduceUnit/Ossurns/Warrior". Whoever
// owns the group.
class InvokeRapidRiseOnWarrior : public Objective, public BuildingGroupListener {
public:
    using Objective::Objective;

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const BuildingGroupOrderExecutedMessage& message) override;
    using BuildingGroupListener::onMessage;
};

} // namespace brennix::world::quest::objective
