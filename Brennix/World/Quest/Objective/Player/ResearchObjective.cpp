#include "Brennix/World/Quest/Objective/Player/ResearchObjective.h"

#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

ResearchObjective::ResearchObjective(Stage& stage) : Objective(stage) {}

void ResearchObjective::addToListeners() { getWorld().getNotificationManager().getListeners().add(*this); }

void ResearchObjective::removeFromListeners() { getWorld().getNotificationManager().getListeners().remove(*this); }

std::string ResearchObjective::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {getSubject(), isCompleted() ? "1" : "0", "1"});
}

void ResearchObjective::start()
{
    Objective::start();
    // In name order, so the walk does not depend on where the upgrades lie in memory.
    for (const Upgrade* upgrade : getPlayer().getUpgrades().getSorted()) {
        if (isSatisfiedBy(*upgrade)) {
            complete();
            return;
        }
    }
}

void ResearchObjective::onMessage(const NotificationOccuredMessage<ResearchCompletedNotification>& message)
{
    const ResearchCompletedNotification* notification = message.findNotification();
    if (notification == nullptr || notification->findPlayer() != &getPlayer() || notification->getUpgrade() == nullptr) {
        return;
    }
    if (isSatisfiedBy(*notification->getUpgrade())) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
