#pragma once

#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

namespace brennix::world::quest::objective {

// The player owns at least two cities, at the start or after founding one.
class FoundCity : public Objective, public CityListener {
public:
    using Objective::Objective;

    void addToListeners() override;
    void removeFromListeners() override;
    void start() override;

    void onMessage(const CityFoundedMessage& message) override;
    using CityListener::onMessage;
};

} // namespace brennix::world::quest::objective
