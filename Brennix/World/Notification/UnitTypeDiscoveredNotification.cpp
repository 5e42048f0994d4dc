#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

namespace brennix::world {

namespace {

const ferun::core::Version alliedVersion("1.6.3");

} // namespace

UnitTypeDiscoveredNotification::UnitTypeDiscoveredNotification(Player& player, bool allied, Tile& tile,
                                                               const UnitType& unitType)
    : Notification(player), allied(allied), tile(&tile), unitType(&unitType)
{
}

UnitTypeDiscoveredNotification::UnitTypeDiscoveredNotification(World& world) : Notification(world) {}

std::string UnitTypeDiscoveredNotification::getName() const { return notification_names::unitTypeDiscovered; }

std::string UnitTypeDiscoveredNotification::getIcon() const
{
    return unitType != nullptr ? unitType->getIcon() : Notification::getIcon();
}

std::string UnitTypeDiscoveredNotification::getSummary() const { return formatSummary({getLocalizedName(unitType)}); }

Tile& UnitTypeDiscoveredNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

const UnitType& UnitTypeDiscoveredNotification::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

void UnitTypeDiscoveredNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    if (getSerializerVersion() >= alliedVersion) {
        packet.encode(static_cast<std::uint8_t>(allied ? 1 : 0));
    }
    encodeName(packet, unitType);
    packet.encodeEntityID(tile);
}

void UnitTypeDiscoveredNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    if (getSerializerVersion() >= alliedVersion) {
        std::uint8_t value = 0;
        packet.decode(value);
        if (packet.isValid()) {
            allied = value != 0;
        }
    }
    decodeUnitType(packet, unitType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
