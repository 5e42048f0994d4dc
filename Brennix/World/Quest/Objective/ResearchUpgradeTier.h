#pragma once

#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class Upgrade;
}

namespace brennix::world::quest::objective {

// The player has researched an upgrade whose position reaches "tier" (1 by default).
class ResearchUpgradeTier : public Objective, public NotificationListener {
public:
    struct Data {
        std::uint32_t tier = 1;
    };

    explicit ResearchUpgradeTier(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // What is asked, the completed flag and 1 (one upgrade).
    std::string getDescription() const override;
    // Completes at once when the player has researched a satisfying upgrade already.
    void start() override;

    void onMessage(const NotificationOccuredMessage<ResearchCompletedNotification>& message) override;
    using NotificationListener::onMessage;

private:
    bool isSatisfiedBy(const Upgrade& upgrade) const;

    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
