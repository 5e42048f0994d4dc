#include "Brennix/World/Notification/ResearchCompletedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

ResearchCompletedNotification::ResearchCompletedNotification(Player& player, const Upgrade& upgrade)
    : Notification(player), upgrade(&upgrade)
{
}

ResearchCompletedNotification::ResearchCompletedNotification(World& world) : Notification(world) {}

std::string ResearchCompletedNotification::getName() const { return notification_names::researchCompleted; }

std::string ResearchCompletedNotification::getImage() const
{
    const std::string image = upgrade != nullptr ? upgrade->getImage() : std::string("Images/Compendium");
    return image == "Images/Compendium" ? "Images/" + getFactionName(findPlayer()) + "/Research" : image;
}

std::string ResearchCompletedNotification::getInfo() const
{
    return upgrade != nullptr ? upgrade->getInfo() : std::string();
}

std::string ResearchCompletedNotification::getInfoTitle() const { return getLocalizedName(upgrade); }

std::string ResearchCompletedNotification::getInfoIcon() const
{
    return upgrade != nullptr ? upgrade->getIcon() : std::string();
}

std::string ResearchCompletedNotification::getSound() const
{
    return upgrade != nullptr ? upgrade->getReportSound() : std::string();
}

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
        upgrade = upgradeManagerOf(getWorld()).find(name);
    }
}

} // namespace brennix::world
