#include "Brennix/World/Notification/PlayerLostNotification.h"

#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Ferun/Core/Vector.h"

namespace brennix::world {

std::string PlayerLostNotification::getName() const { return notification_names::playerLost; }

std::string PlayerLostNotification::getTitle() const
{
    return isFinal() ? Notification::getTitle() : getText("Notifications/FactionDefeated");
}

std::string PlayerLostNotification::getImage() const
{
    if (isFinal()) {
        return "Images/Lost";
    }
    const Faction* faction = findPlayer() != nullptr ? findFactionOf(*findPlayer()) : nullptr;
    return faction != nullptr ? faction->getImage() : std::string();
}

std::string PlayerLostNotification::getInfo() const
{
    return isFinal() ? getText("Factions/" + getFactionName(findPlayer()) + "LostFlavor") : getText(getDefeatedKey());
}

ferun::core::Color PlayerLostNotification::getColor() const
{
    if (isFinal() || findPlayer() == nullptr) {
        return Notification::getColor();
    }
    const ferun::core::Vector& color = playerColorOf(*findPlayer());
    return {color.x, color.y, color.z, color.w};
}

std::string PlayerLostNotification::getInfoTitle() const
{
    if (isFinal()) {
        return getTitle();
    }
    const Player* lost = findPlayer();
    return lost != nullptr ? escapeName(playerNameOf(*lost)) + " · " + getLocalizedName(findFactionOf(*lost)) : std::string();
}

std::string PlayerLostNotification::getInfoIcon() const { return "Icons/Notifications/PlayerLost"; }

std::string PlayerLostNotification::getSound() const
{
    return isFinal() ? "Factions/" + getFactionName(findPlayer()) + "Lost" : getDefeatedKey();
}

std::string PlayerLostNotification::getDefeatedKey() const
{
    return "Factions/" + getFactionName(findControlledPlayer()) + "Defeated" + getFactionName(findPlayer());
}

} // namespace brennix::world
