#include "Brennix/World/Notification/ResourcesGainedUnitNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

ResourcesGainedUnitNotification::ResourcesGainedUnitNotification(Unit& unit, const std::string& resource, double amount)
    : ResourcesGainedNotification(unit.getPlayer(), resource, amount), unitID(static_cast<std::int32_t>(unit.getID()))
{
}

ResourcesGainedUnitNotification::ResourcesGainedUnitNotification(World& world) : ResourcesGainedNotification(world) {}

std::string ResourcesGainedUnitNotification::getName() const { return notification_names::resourcesGainedUnit; }

void ResourcesGainedUnitNotification::serialize(ferun::core::Packet& packet) const
{
    ResourcesGainedNotification::serialize(packet);
    packet.encode(unitID);
}

void ResourcesGainedUnitNotification::deserialize(ferun::core::Packet& packet)
{
    ResourcesGainedNotification::deserialize(packet);
    decodeUnitID(packet, unitID);
}

} // namespace brennix::world
