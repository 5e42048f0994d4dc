#include "Brennix/World/Notification/TileAcquiredNotification.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

TileAcquiredNotification::TileAcquiredNotification(City& city, Tile& tile)
    : Notification(city.getPlayer()), cityName(city.getName()), tile(&tile)
{
}

TileAcquiredNotification::TileAcquiredNotification(World& world) : Notification(world) {}

std::string TileAcquiredNotification::getName() const { return notification_names::tileAcquired; }

std::string TileAcquiredNotification::getSummary() const
{
    return formatSummary({escapeName(cityName), tile != nullptr ? tile->getCoordinatesText() : std::string()});
}

Tile& TileAcquiredNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void TileAcquiredNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(cityName);
    packet.encodeEntityID(tile);
}

void TileAcquiredNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decode(cityName);
    decodeTile(packet, tile);
}

} // namespace brennix::world
