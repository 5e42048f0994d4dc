#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

ResourcesGainedTileNotification::ResourcesGainedTileNotification(Player& player, Tile& tile, const std::string& resource,
                                                                 double amount)
    : ResourcesGainedNotification(player, resource, amount), tile(&tile)
{
}

ResourcesGainedTileNotification::ResourcesGainedTileNotification(World& world) : ResourcesGainedNotification(world) {}

std::string ResourcesGainedTileNotification::getName() const { return notification_names::resourcesGainedTile; }

Tile& ResourcesGainedTileNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void ResourcesGainedTileNotification::serialize(ferun::core::Packet& packet) const
{
    ResourcesGainedNotification::serialize(packet);
    packet.encodeEntityID(tile);
}

void ResourcesGainedTileNotification::deserialize(ferun::core::Packet& packet)
{
    ResourcesGainedNotification::deserialize(packet);
    decodeTile(packet, tile);
}

} // namespace brennix::world
