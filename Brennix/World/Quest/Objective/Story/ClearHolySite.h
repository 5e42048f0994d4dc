#pragma once

#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Quest/Objective/CountingObjective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player explores "count" holy sites (1 by default) from the start on.
class ClearHolySite : public CountingObjective, public NotificationListener {
public:
    struct Data {
        std::uint32_t count = 1;
    };

    explicit ClearHolySite(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const NotificationOccuredMessage<FeatureExploredNotification>& message) override;
    using NotificationListener::onMessage;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
