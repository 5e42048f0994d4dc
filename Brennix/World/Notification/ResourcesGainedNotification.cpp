#include "Brennix/World/Notification/ResourcesGainedNotification.h"

#include "Ferun/Core/Packet.h"

namespace brennix::world {

ResourcesGainedNotification::ResourcesGainedNotification(Player& player, const std::string& resource, double amount)
    : Notification(player), amount(amount), resource(resource)
{
}

ResourcesGainedNotification::ResourcesGainedNotification(World& world) : Notification(world) {}

void ResourcesGainedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(amount);
    packet.encode(resource);
}

void ResourcesGainedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decode(amount);
    packet.decode(resource);
}

} // namespace brennix::world
