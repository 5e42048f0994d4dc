#include "Brennix/World/Notification/PlayerDiscoveredNotification.h"

#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

PlayerDiscoveredNotification::PlayerDiscoveredNotification(Player& player, Player& discoveredPlayer, Tile& tile)
    : Notification(player), discoveredPlayer(&discoveredPlayer), tile(&tile)
{
}

PlayerDiscoveredNotification::PlayerDiscoveredNotification(World& world) : Notification(world) {}

std::string PlayerDiscoveredNotification::getName() const { return notification_names::factionDiscovered; }

std::string PlayerDiscoveredNotification::getIcon() const
{
    const Faction* faction = discoveredPlayer != nullptr ? findFactionOf(*discoveredPlayer) : nullptr;
    return faction != nullptr ? faction->getIcon() : Notification::getIcon();
}

std::string PlayerDiscoveredNotification::getImage() const
{
    const Faction* faction = discoveredPlayer != nullptr ? findFactionOf(*discoveredPlayer) : nullptr;
    return faction != nullptr ? faction->getImage() : std::string();
}

std::string PlayerDiscoveredNotification::getInfo() const { return getText(getDiscoveredKey()); }

ferun::core::Color PlayerDiscoveredNotification::getColor() const
{
    if (discoveredPlayer == nullptr) {
        return Notification::getColor();
    }
    const ferun::core::Vector& color = playerColorOf(*discoveredPlayer);
    return {color.x, color.y, color.z, color.w};
}

std::string PlayerDiscoveredNotification::getInfoTitle() const
{
    if (discoveredPlayer == nullptr) {
        return {};
    }
    return escapeName(playerNameOf(*discoveredPlayer)) + " · " + getLocalizedName(findFactionOf(*discoveredPlayer));
}

std::string PlayerDiscoveredNotification::getSound() const { return getDiscoveredKey(); }

std::string PlayerDiscoveredNotification::getSummary() const
{
    return formatSummary({getLocalizedName(discoveredPlayer != nullptr ? findFactionOf(*discoveredPlayer) : nullptr)});
}

std::string PlayerDiscoveredNotification::getDiscoveredKey() const
{
    const Faction* own = findPlayer() != nullptr ? findFactionOf(*findPlayer()) : nullptr;
    const Faction* discovered = discoveredPlayer != nullptr ? findFactionOf(*discoveredPlayer) : nullptr;
    return "Factions/" + (own != nullptr ? own->ferun::core::XMLResource::getName() : std::string()) + "Discovered" +
           (discovered != nullptr ? discovered->ferun::core::XMLResource::getName() : std::string());
}

Tile& PlayerDiscoveredNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void PlayerDiscoveredNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodePlayerID(packet, discoveredPlayer);
    packet.encodeEntityID(tile);
}

void PlayerDiscoveredNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodePlayer(packet, discoveredPlayer);
    decodeTile(packet, tile);
}

} // namespace brennix::world
