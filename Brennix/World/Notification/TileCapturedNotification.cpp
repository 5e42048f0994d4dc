#include "Brennix/World/Notification/TileCapturedNotification.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

TileCapturedNotification::TileCapturedNotification(Tile& tile, Unit& capturer, Player* formerPlayer)
    : Notification(capturer.getPlayer()), formerPlayer(formerPlayer), tile(&tile), unitType(capturer.findType())
{
}

TileCapturedNotification::TileCapturedNotification(World& world) : Notification(world) {}

std::string TileCapturedNotification::getName() const { return notification_names::tileCaptured; }

std::string TileCapturedNotification::getSummary() const
{
    const Feature* feature = tile != nullptr ? tile->getFeatureByCategory(FeatureCategory::Resource) : nullptr;
    return formatSummary({getIconMarkup(findPlayer()) + " " + getLocalizedName(unitType),
                          getLocalizedName(feature != nullptr ? feature->findType() : nullptr)});
}

bool TileCapturedNotification::isAlert() const
{
    return formerPlayer != nullptr && formerPlayer == &controlledPlayerOf(getWorld());
}

Tile& TileCapturedNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

const UnitType& TileCapturedNotification::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

void TileCapturedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    encodePlayerID(packet, formerPlayer);
    packet.encodeEntityID(tile);
    packet.encode(unitType != nullptr ? unitType->ferun::core::XMLResource::getName() : std::string());
}

void TileCapturedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodePlayer(packet, formerPlayer);
    decodeTile(packet, tile);
    decodeUnitType(packet, unitType);
}

} // namespace brennix::world
