#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"

#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

FeatureTypeDiscoveredNotification::FeatureTypeDiscoveredNotification(Player& player, const FeatureType& featureType,
                                                                     Tile& tile)
    : Notification(player), featureType(&featureType), tile(&tile)
{
}

FeatureTypeDiscoveredNotification::FeatureTypeDiscoveredNotification(World& world) : Notification(world) {}

std::string FeatureTypeDiscoveredNotification::getName() const { return notification_names::featureTypeDiscovered; }

std::string FeatureTypeDiscoveredNotification::getIcon() const
{
    return featureType != nullptr ? featureType->getIcon() : Notification::getIcon();
}

std::string FeatureTypeDiscoveredNotification::getSummary() const
{
    return formatSummary({getLocalizedName(featureType)});
}

const FeatureType& FeatureTypeDiscoveredNotification::getFeatureType() const
{
    FERUN_ASSERT(featureType);
    return *featureType;
}

Tile& FeatureTypeDiscoveredNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void FeatureTypeDiscoveredNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodeName(packet, featureType);
    packet.encodeEntityID(tile);
}

void FeatureTypeDiscoveredNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeFeatureType(packet, featureType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
