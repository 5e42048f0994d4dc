#include "Brennix/World/Notification/UnitTransformedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

UnitTransformedNotification::UnitTransformedNotification(Unit& oldUnit, Unit& newUnit)
    : Notification(oldUnit.getPlayer()), oldUnitType(oldUnit.findType()), newUnitPlayer(&newUnit.getPlayer()),
      newUnitType(newUnit.findType()), tile(newUnit.findTile())
{
}

UnitTransformedNotification::UnitTransformedNotification(World& world) : Notification(world) {}

std::string UnitTransformedNotification::getName() const { return notification_names::unitTransformed; }

std::string UnitTransformedNotification::getIcon() const
{
    return newUnitType != nullptr ? newUnitType->getIcon() : Notification::getIcon();
}

std::string UnitTransformedNotification::getSummary() const
{
    return formatSummary({getIconMarkup(findPlayer()) + " " + getLocalizedName(oldUnitType),
                          getIconMarkup(newUnitPlayer) + " " + getLocalizedName(newUnitType)});
}

const UnitType& UnitTransformedNotification::getOldUnitType() const
{
    FERUN_ASSERT(oldUnitType);
    return *oldUnitType;
}

Player& UnitTransformedNotification::getNewUnitPlayer() const
{
    FERUN_ASSERT(newUnitPlayer);
    return *newUnitPlayer;
}

const UnitType& UnitTransformedNotification::getNewUnitType() const
{
    FERUN_ASSERT(newUnitType);
    return *newUnitType;
}

Tile& UnitTransformedNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void UnitTransformedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodeName(packet, oldUnitType);
    encodePlayerID(packet, newUnitPlayer);
    encodeName(packet, newUnitType);
    packet.encodeEntityID(tile);
}

void UnitTransformedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeUnitType(packet, oldUnitType);
    decodePlayer(packet, newUnitPlayer);
    decodeUnitType(packet, newUnitType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
