#include "Brennix/World/Notification/FeatureExploredNotification.h"

#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

FeatureExploredNotification::FeatureExploredNotification(Player& player, Tile& tile, const FeatureType& featureType,
                                                         const std::vector<std::string>& rewardTexts)
    : Notification(player), featureType(&featureType), tile(&tile)
{
    for (const std::string& text : rewardTexts) {
        rewardsText += (rewardsText.empty() ? "" : ", ") + text;
    }
}

FeatureExploredNotification::FeatureExploredNotification(World& world) : Notification(world) {}

std::string FeatureExploredNotification::getName() const { return notification_names::featureExplored; }

std::string FeatureExploredNotification::getIcon() const
{
    return featureType != nullptr ? featureType->getIcon() : Notification::getIcon();
}

std::string FeatureExploredNotification::getSummary() const
{
    return formatSummary({getLocalizedName(featureType), rewardsText});
}

const FeatureType& FeatureExploredNotification::getFeatureType() const
{
    FERUN_ASSERT(featureType);
    return *featureType;
}

Tile& FeatureExploredNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void FeatureExploredNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodeName(packet, featureType);
    packet.encode(rewardsText);
    packet.encodeEntityID(tile);
}

void FeatureExploredNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeFeatureType(packet, featureType);
    packet.decode(rewardsText);
    decodeTile(packet, tile);
}

} // namespace brennix::world
