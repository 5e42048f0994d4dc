#include "Brennix/World/Notification/RegionDiscoveredNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

RegionDiscoveredNotification::RegionDiscoveredNotification(Player& player, Tile& tile) : Notification(player), tile(&tile)
{
}

RegionDiscoveredNotification::RegionDiscoveredNotification(World& world) : Notification(world) {}

std::string RegionDiscoveredNotification::getName() const { return notification_names::regionDiscovered; }

std::string RegionDiscoveredNotification::getSummary() const
{
    return formatSummary({tile != nullptr ? tile->getLabel() : std::string()});
}

Tile& RegionDiscoveredNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void RegionDiscoveredNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encodeEntityID(tile);
}

void RegionDiscoveredNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeTile(packet, tile);
}

} // namespace brennix::world
