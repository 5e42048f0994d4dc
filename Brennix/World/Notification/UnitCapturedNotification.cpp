#include "Brennix/World/Notification/UnitCapturedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

UnitCapturedNotification::UnitCapturedNotification(Unit& attacker, Unit& captured)
    : Notification(captured.getPlayer()), attackerPlayer(&attacker.getPlayer()), attackerType(attacker.findType()),
      defenderType(captured.findType()), tile(captured.findTile())
{
}

UnitCapturedNotification::UnitCapturedNotification(World& world) : Notification(world) {}

std::string UnitCapturedNotification::getName() const { return notification_names::unitCaptured; }

std::string UnitCapturedNotification::getSummary() const
{
    return formatSummary({getIconMarkup(attackerPlayer) + " " + getLocalizedName(attackerType),
                          getIconMarkup(findPlayer()) + " " + getLocalizedName(defenderType)});
}

Player& UnitCapturedNotification::getAttackerPlayer() const
{
    FERUN_ASSERT(attackerPlayer);
    return *attackerPlayer;
}

const UnitType& UnitCapturedNotification::getAttackerType() const
{
    FERUN_ASSERT(attackerType);
    return *attackerType;
}

const UnitType& UnitCapturedNotification::getDefenderType() const
{
    FERUN_ASSERT(defenderType);
    return *defenderType;
}

Tile& UnitCapturedNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void UnitCapturedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodePlayerID(packet, attackerPlayer);
    encodeName(packet, attackerType);
    encodeName(packet, defenderType);
    packet.encodeEntityID(tile);
}

void UnitCapturedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodePlayer(packet, attackerPlayer);
    decodeUnitType(packet, attackerType);
    decodeUnitType(packet, defenderType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
