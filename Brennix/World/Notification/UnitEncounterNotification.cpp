#include "Brennix/World/Notification/UnitEncounterNotification.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

namespace {

// The change of one side's hitpoints after a blank, coloured; nothing when unchanged.
std::string changeText(double hitpoints, double before)
{
    const ValueFormat format(true, true, false, true, true);
    const std::string text = format.formatDouble(hitpoints - before);
    return text.empty() ? std::string() : " " + text;
}

} // namespace

UnitEncounterNotification::UnitEncounterNotification(Unit& attacker, double attackerHitpointsBefore, Unit& defender,
                                                     double defenderHitpointsBefore)
    : Notification(defender.getPlayer()), attackerUnitID(static_cast<std::int32_t>(attacker.getID())),
      attackerHitpoints(attacker.getHitpoints()), attackerHitpointsBefore(attackerHitpointsBefore),
      attackerPlayer(&attacker.getPlayer()), attackerType(attacker.findType()),
      defenderUnitID(static_cast<std::int32_t>(defender.getID())), defenderHitpoints(defender.getHitpoints()),
      defenderHitpointsBefore(defenderHitpointsBefore), defenderPlayer(&defender.getPlayer()),
      defenderType(defender.findType()), tile(defender.findTile())
{
}

UnitEncounterNotification::UnitEncounterNotification(World& world) : Notification(world) {}

std::string UnitEncounterNotification::getSummary() const
{
    return formatSummary({getIconMarkup(attackerPlayer) + " " + getLocalizedName(attackerType) +
                              changeText(attackerHitpoints, attackerHitpointsBefore),
                          getIconMarkup(defenderPlayer) + " " + getLocalizedName(defenderType) +
                              changeText(defenderHitpoints, defenderHitpointsBefore)});
}

Player& UnitEncounterNotification::getAttackerPlayer() const
{
    FERUN_ASSERT(attackerPlayer);
    return *attackerPlayer;
}

const UnitType& UnitEncounterNotification::getAttackerType() const
{
    FERUN_ASSERT(attackerType);
    return *attackerType;
}

Player& UnitEncounterNotification::getDefenderPlayer() const
{
    FERUN_ASSERT(defenderPlayer);
    return *defenderPlayer;
}

const UnitType& UnitEncounterNotification::getDefenderType() const
{
    FERUN_ASSERT(defenderType);
    return *defenderType;
}

Tile& UnitEncounterNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void UnitEncounterNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(attackerUnitID);
    packet.encode(attackerHitpoints);
    packet.encode(attackerHitpointsBefore);
    encodePlayerID(packet, attackerPlayer);
    encodeName(packet, attackerType);
    packet.encode(defenderUnitID);
    packet.encode(defenderHitpoints);
    packet.encode(defenderHitpointsBefore);
    encodePlayerID(packet, defenderPlayer);
    encodeName(packet, defenderType);
    packet.encodeEntityID(tile);
}

void UnitEncounterNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeUnitID(packet, attackerUnitID);
    packet.decode(attackerHitpoints);
    packet.decode(attackerHitpointsBefore);
    decodePlayer(packet, attackerPlayer);
    decodeUnitType(packet, attackerType);
    decodeUnitID(packet, defenderUnitID);
    packet.decode(defenderHitpoints);
    packet.decode(defenderHitpointsBefore);
    decodePlayer(packet, defenderPlayer);
    decodeUnitType(packet, defenderType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
