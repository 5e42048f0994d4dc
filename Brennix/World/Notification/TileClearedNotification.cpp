#include "Brennix/World/Notification/TileClearedNotification.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

TileClearedNotification::TileClearedNotification(City& city, const FeatureType& featureType, Tile& tile)
    : Notification(city.getPlayer()), cityName(city.getName()), featureType(&featureType), tile(&tile)
{
}

TileClearedNotification::TileClearedNotification(World& world) : Notification(world) {}

std::string TileClearedNotification::getName() const { return notification_names::tileCleared; }

std::string TileClearedNotification::getSummary() const
{
    return formatSummary({escapeName(cityName), getLocalizedName(featureType),
                          tile != nullptr ? tile->getCoordinatesText() : std::string()});
}

Tile& TileClearedNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void TileClearedNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(cityName);
    encodeName(packet, featureType);
    packet.encodeEntityID(tile);
}

void TileClearedNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decode(cityName);
    decodeFeatureType(packet, featureType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
