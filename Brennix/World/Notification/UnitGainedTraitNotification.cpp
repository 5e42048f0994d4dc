#include "Brennix/World/Notification/UnitGainedTraitNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

namespace brennix::world {

UnitGainedTraitNotification::UnitGainedTraitNotification(Unit& unit, const Trait& trait)
    : Notification(unit.getPlayer()), tile(unit.findTile()), traitType(trait.findType()), unitType(unit.findType())
{
}

UnitGainedTraitNotification::UnitGainedTraitNotification(World& world) : Notification(world) {}

std::string UnitGainedTraitNotification::getName() const { return notification_names::unitGainedTrait; }

std::string UnitGainedTraitNotification::getIcon() const
{
    return traitType != nullptr ? traitType->getIcon() : Notification::getIcon();
}

std::string UnitGainedTraitNotification::getSummary() const
{
    return formatSummary({getIconMarkup(findPlayer()) + " " + getLocalizedName(unitType), getLocalizedName(traitType)});
}

Tile& UnitGainedTraitNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

const TraitType& UnitGainedTraitNotification::getTraitType() const
{
    FERUN_ASSERT(traitType);
    return *traitType;
}

const UnitType& UnitGainedTraitNotification::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

void UnitGainedTraitNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodeName(packet, traitType);
    packet.encodeEntityID(tile);
    encodeName(packet, unitType);
}

void UnitGainedTraitNotification::deserialize(ferun::core::Packet& packet)
{
    static const ferun::core::Version withoutUnitVersion("1.7.8");
    Notification::deserialize(packet);
    decodeTraitType(packet, traitType);
    decodeTile(packet, tile);
    if (getSerializerVersion() < withoutUnitVersion) {
        std::uint32_t formerUnit = 0;
        packet.decode(formerUnit);
    }
    decodeUnitType(packet, unitType);
}

} // namespace brennix::world
