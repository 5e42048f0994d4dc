#include "Brennix/World/Quest/Objective/ResearchUpgrade.h"

#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/ResearchCompletedNotification.h"
#include "Brennix/World/Upgrade.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/Upgrades.h"
#include "Brennix/World/World.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ResearchUpgrade::ResearchUpgrade(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ResearchUpgrade::deserializeNode(const Node& node)
{
    if (node.first == "upgrade") {
        data->upgrade = &getWorld().getUpgradeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void ResearchUpgrade::addToListeners() { getWorld().getNotificationManager().getListeners().add(*this); }

void ResearchUpgrade::removeFromListeners() { getWorld().getNotificationManager().getListeners().remove(*this); }

std::string ResearchUpgrade::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(),
                             {data->upgrade != nullptr ? data->upgrade->getLocalizedName() : std::string(),
                              isCompleted() ? "1" : "0", "1"});
}

void ResearchUpgrade::start()
{
    Objective::start();
    if (data->upgrade != nullptr && getPlayer().getUpgrades().contains(*data->upgrade)) {
        complete();
    }
}

void ResearchUpgrade::onMessage(const NotificationOccuredMessage<ResearchCompletedNotification>& message)
{
    const ResearchCompletedNotification* notification = message.findNotification();
    if (notification == nullptr || notification->findPlayer() != &getPlayer() || notification->getUpgrade() == nullptr) {
        return;
    }
    if (isSatisfiedBy(*notification->getUpgrade())) {
        complete();
    }
}

bool ResearchUpgrade::isSatisfiedBy(const Upgrade& upgrade) const { return &upgrade == data->upgrade; }

} // namespace brennix::world::quest::objective
