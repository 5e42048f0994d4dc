#include "Brennix/World/CityGrownNotification.h"

#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

CityGrownNotification::CityGrownNotification(City& city, std::string text)
    : Notification(city.getPlayer()), city(&city), cityName(city.getName()), text(std::move(text))
{
}

CityGrownNotification::CityGrownNotification(World& world) : Notification(world) {}

void CityGrownNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encodeEntityID(city);
    packet.encode(cityName);
    packet.encode(text);
}

void CityGrownNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decodeEntity(city, getWorld().getCityManager());
    packet.decode(cityName);
    packet.decode(text);
}

} // namespace brennix::world
