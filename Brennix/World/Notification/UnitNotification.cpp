#include "Brennix/World/Notification/UnitNotification.h"

#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

UnitNotification::UnitNotification(Unit& unit)
    : Notification(unit.getPlayer()), tile(unit.findTile()), unitType(unit.findType())
{
}

UnitNotification::UnitNotification(World& world) : Notification(world) {}

std::string UnitNotification::getIcon() const
{
    return unitType != nullptr ? unitType->getIcon() : Notification::getIcon();
}

std::string UnitNotification::getSummary() const { return formatSummary({getLocalizedName(unitType)}); }

const UnitType& UnitNotification::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

void UnitNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encodeEntityID(tile);
    encodeName(packet, unitType);
}

void UnitNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeTile(packet, tile);
    decodeUnitType(packet, unitType);
}

} // namespace brennix::world
