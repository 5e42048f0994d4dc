#include "Brennix/World/ResearchCompletedNotification.h"

#include "Brennix/World/Upgrade.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

ResearchCompletedNotification::ResearchCompletedNotification(Player& player, const Upgrade& upgrade)
    : Notification(player), upgrade(&upgrade)
{
}

ResearchCompletedNotification::ResearchCompletedNotification(World& world) : Notification(world) {}

void ResearchCompletedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(upgrade != nullptr ? upgrade->getName() : std::string());
}

void ResearchCompletedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    std::string name;
    packet.decode(name);
    if (packet.isValid()) {
        upgrade = getWorld().getUpgradeManager().find(name);
    }
}

} // namespace brennix::world
