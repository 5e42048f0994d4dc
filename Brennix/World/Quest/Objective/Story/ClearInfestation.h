#pragma once

#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>

namespace brennix::world {
class Feature;
}

namespace brennix::world::quest::objective {

// A hive of the neutral player appears on a random land tile that the player has explored;
// the infestation is cleared when the hive leaves the world.
class ClearInfestation : public Objective, public FeatureListener {
public:
    static constexpr std::uint32_t noFeature = 0xFFFFFFFFu;

    using Objective::Objective;

    void addToListeners() override;
    void removeFromListeners() override;
    // "Objectives/<name>Description" with "Hive", 0 and 1.
    std::string getDescription() const override;
    void processTurn() override;
    // Places the hive (asserts "target" when no explored land tile without a resource is left),
    // then starts listening.
    void start() override;

    void onMessage(const FeatureRemovedMessage& message) override;
    using FeatureListener::onMessage;

    // The hive while it exists; none before the start, after a load and once it is gone.
    Feature* findHive() const;
    std::uint32_t getCountdown() const { return countdown; }

private:
    std::uint32_t countdown = 0;
    std::uint32_t hiveID = noFeature;
};

} // namespace brennix::world::quest::objective
