#pragma once

#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Quest/Objective/CountingObjective.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class Feature;
class FeatureType;
}

namespace brennix::world::quest::objective {

// The player owns "count" features (1 by default) of "type": those it holds at the start, then
// one more for each its building groups construct. Without a type nothing matches.
class ConstructFeature : public CountingObjective, public FeatureListener {
public:
    struct Data {
        std::uint32_t count = 1;
        const FeatureType* type = nullptr;
    };

    explicit ConstructFeature(Stage& stage);

    // "count", "type".
    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The type's name, the count and the target.
    std::string getDescription() const override;
    // Counts the player's features of the type in id order; the walk stops after the slot at
    // which the count reaches the target.
    void start() override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const FeatureConstructedMessage& message) override;
    using FeatureListener::onMessage;

private:
    bool matches(const Feature& feature) const;

    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
