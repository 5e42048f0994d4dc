#pragma once

#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player explores "count" holy sites (1 by default) from the start on.
class ClearHolySite : public Objective, public NotificationListener {
public:
    struct Data {
        std::uint32_t count = 1;
    };

    explicit ClearHolySite(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1: the sites explored so far.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;

    void onMessage(const NotificationOccuredMessage<FeatureExploredNotification>& message) override;
    using NotificationListener::onMessage;

    std::uint32_t getProgress() const { return progress; }

private:
    std::uint32_t progress = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
