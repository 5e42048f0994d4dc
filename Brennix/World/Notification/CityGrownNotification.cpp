#include "Brennix/World/Notification/CityGrownNotification.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

CityGrownNotification::CityGrownNotification(City& city, const std::string& populationText)
    : Notification(city.getPlayer()), cityName(city.getName()), populationText(populationText), tile(&city.getTile())
{
}

CityGrownNotification::CityGrownNotification(World& world) : Notification(world) {}

std::string CityGrownNotification::getName() const { return notification_names::cityGrown; }

std::string CityGrownNotification::getSummary() const { return formatSummary({escapeName(cityName), populationText}); }

Tile& CityGrownNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void CityGrownNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(cityName);
    packet.encode(populationText);
    packet.encodeEntityID(tile);
}

void CityGrownNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decode(cityName);
    packet.decode(populationText);
    decodeTile(packet, tile);
}

} // namespace brennix::world
