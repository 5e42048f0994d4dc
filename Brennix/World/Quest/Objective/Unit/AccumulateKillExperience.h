#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <memory>

namespace brennix::world::quest::objective {

// The death experience of units killed in the player's fights (its own units lost count too)
// until it reaches "experience" (8 by default, above 0).
class AccumulateKillExperience : public Objective, public UnitListener {
public:
    struct Data {
        double experience = 8.0;
    };

    explicit AccumulateKillExperience(Stage& stage);

    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void deserializeNode(const Node& node) override;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;

    void onMessage(const UnitKilledMessage& message) override;
    using UnitListener::onMessage;

    double getAccumulatedExperience() const { return accumulatedExperience; }

private:
    std::shared_ptr<Data> data;
    double accumulatedExperience = 0.0;
};

} // namespace brennix::world::quest::objective
