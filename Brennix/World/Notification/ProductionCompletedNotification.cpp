#include "Brennix/World/Notification/ProductionCompletedNotification.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

ProductionCompletedNotification::ProductionCompletedNotification(BuildingGroup& group, const std::string& productionName)
    : Notification(group.getPlayer()), productionName(productionName), cityName(group.getCity().getName()),
      tile(&group.getCity().getTile())
{
}

ProductionCompletedNotification::ProductionCompletedNotification(World& world) : Notification(world) {}

std::string ProductionCompletedNotification::getName() const { return notification_names::productionCompleted; }

std::string ProductionCompletedNotification::getSummary() const
{
    return formatSummary({escapeName(cityName), productionName});
}

Tile& ProductionCompletedNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void ProductionCompletedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(productionName);
    packet.encode(cityName);
    packet.encodeEntityID(tile);
}

void ProductionCompletedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decode(productionName);
    packet.decode(cityName);
    decodeTile(packet, tile);
}

} // namespace brennix::world
