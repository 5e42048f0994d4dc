#include "Brennix/World/Quest/Objective/Story/ClearHolySite.h"

#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ClearHolySite::ClearHolySite(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void ClearHolySite::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void ClearHolySite::addToListeners() { getWorld().getNotificationManager().getListeners().add(*this); }

void ClearHolySite::removeFromListeners() { getWorld().getNotificationManager().getListeners().remove(*this); }

std::string ClearHolySite::getDescription() const
{
    return describeProgress(getOwnDescriptionKey());
}

void ClearHolySite::onMessage(const NotificationOccuredMessage<FeatureExploredNotification>& message)
{
    const FeatureExploredNotification* notification = message.findNotification();
    if (notification == nullptr || notification->findPlayer() != &getPlayer() ||
        notification->getFeatureType().getName() != "HolySite") {
        return;
    }
    countOne();
}

} // namespace brennix::world::quest::objective
