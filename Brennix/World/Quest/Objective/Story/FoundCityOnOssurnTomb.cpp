#include "Brennix/World/Quest/Objective/Story/FoundCityOnOssurnTomb.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Map/Feature.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

// Tombs near the player's cities that no allied city owns or stands within four steps of.
class FoundCityOnOssurnTomb::TileSelector : public NearCityTileSelector {
public:
    using NearCityTileSelector::NearCityTileSelector;

    bool isExcluded(const Tile& tile) const override
    {
        if (tile.getFeatureByCategory(FeatureCategory::OssurnTomb) == nullptr || isAllied(tile.getCity())) {
            return true;
        }
        for (const Tile* near : tile.getNeighborsInRangeCached(4)) {
            const City* city = near != nullptr ? near->getCity() : nullptr;
            if (city != nullptr && city->findTile() == near && isAllied(city)) {
                return true;
            }
        }
        return false;
    }

private:
    bool isAllied(const City* city) const
    {
        return city != nullptr && city->findPlayer() != nullptr && getPlayer().isAlly(*city->findPlayer());
    }
};

void FoundCityOnOssurnTomb::deserialize(ferun::core::Packet& packet)
{
    FoundCity::deserialize(packet);
    tile.deserialize(getWorld(), packet);
}

void FoundCityOnOssurnTomb::serialize(ferun::core::Packet& packet) const
{
    FoundCity::serialize(packet);
    tile.serialize(getWorld(), packet);
}

void FoundCityOnOssurnTomb::start()
{
    TileSelector selector(getPlayer());
    selector.initialize();
    Tile* chosen = selector.select();
    if (chosen == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("tile"));
    }
    tile.set(chosen);
    Objective::start();
}

void FoundCityOnOssurnTomb::onMessage(const CityFoundedMessage& message)
{
    const City* city = message.findEntity();
    if (city != nullptr && &city->getPlayer() == &getPlayer() && tile.get() != nullptr && &city->getTile() == tile.get()) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
