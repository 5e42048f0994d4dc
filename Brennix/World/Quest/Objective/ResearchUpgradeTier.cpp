#include "Brennix/World/Quest/Objective/ResearchUpgradeTier.h"

#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/ResearchCompletedNotification.h"
#include "Brennix/World/Upgrade.h"
#include "Brennix/World/Upgrades.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ResearchUpgradeTier::ResearchUpgradeTier(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ResearchUpgradeTier::deserializeNode(const Node& node)
{
    if (node.first == "tier") {
        data->tier = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void ResearchUpgradeTier::addToListeners() { getWorld().getNotificationManager().getListeners().add(*this); }

void ResearchUpgradeTier::removeFromListeners() { getWorld().getNotificationManager().getListeners().remove(*this); }

std::string ResearchUpgradeTier::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(),
                             {ferun::core::toString(data->tier), isCompleted() ? "1" : "0", "1"});
}

void ResearchUpgradeTier::start()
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

void ResearchUpgradeTier::onMessage(const NotificationOccuredMessage<ResearchCompletedNotification>& message)
{
    const ResearchCompletedNotification* notification = message.findNotification();
    if (notification == nullptr || notification->findPlayer() != &getPlayer() || notification->getUpgrade() == nullptr) {
        return;
    }
    if (isSatisfiedBy(*notification->getUpgrade())) {
        complete();
    }
}

bool ResearchUpgradeTier::isSatisfiedBy(const Upgrade& upgrade) const
{
    return upgrade.getPosition() >= static_cast<double>(data->tier);
}

} // namespace brennix::world::quest::objective
