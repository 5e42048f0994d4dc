#pragma once

#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <string>

namespace brennix::world {
class Upgrade;
}

namespace brennix::world::quest::objective {

// The player researches one upgrade that satisfies the kind. Counted once: what the player had
// researched before the start counts at the start, later research through the notification the
// player's research sends when it completes an upgrade.
class ResearchObjective : public Objective, public NotificationListener {
public:
    explicit ResearchObjective(Stage& stage);

    void addToListeners() override;
    void removeFromListeners() override;
    // What is asked, the completed flag and 1 (one upgrade).
    std::string getDescription() const override;
    // Completes at once when the player has researched a satisfying upgrade already.
    void start() override;

    void onMessage(const NotificationOccuredMessage<ResearchCompletedNotification>& message) override;
    using NotificationListener::onMessage;

protected:
    virtual bool isSatisfiedBy(const Upgrade& upgrade) const = 0;
    // The first argument of the description: what is asked.
    virtual std::string getSubject() const = 0;
};

} // namespace brennix::world::quest::objective
