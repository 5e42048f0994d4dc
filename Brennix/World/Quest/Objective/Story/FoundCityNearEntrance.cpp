#include "Brennix/World/Quest/Objective/Story/FoundCityNearEntrance.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Map/Feature.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

// Ruins near the player's cities whose tile no objective has marked yet.
class FoundCityNearEntrance::TileSelector : public NearCityTileSelector {
public:
    TileSelector(Player& player, const FoundCityNearEntrance& objective)
        : NearCityTileSelector(player), objective(objective)
    {
    }

    bool isExcluded(const Tile& tile) const override
    {
        const FeatureType* type = objective.getKindData().entranceFeatureType;
        return type == nullptr || tile.getFeature(*type) == nullptr || !tile.getToken().empty();
    }

private:
    const FoundCityNearEntrance& objective;
};

FoundCityNearEntrance::FoundCityNearEntrance(Stage& stage) : Objective(stage), data(std::make_shared<Data>())
{
    data->entranceFeatureType = &getWorld().getFeatureTypeManager().get("Ruin", true);
}

void FoundCityNearEntrance::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    tile.deserialize(getWorld(), packet);
}

void FoundCityNearEntrance::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    tile.serialize(getWorld(), packet);
}

void FoundCityNearEntrance::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void FoundCityNearEntrance::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

void FoundCityNearEntrance::start()
{
    TileSelector selector(getPlayer(), *this);
    selector.initialize();
    Tile* chosen = selector.select();
    if (chosen == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("tile"));
    }
    tile.set(chosen);
    chosen->setToken(getPlayer().getToken() + "Entrance");
    chosen->setUpdated();
    Objective::start();
}

void FoundCityNearEntrance::onMessage(const CityFoundedMessage& message)
{
    const City* city = message.findEntity();
    if (city == nullptr || &city->getPlayer() != &getPlayer() || tile.get() == nullptr) {
        return;
    }
    if (city->getTile().getDistance(*tile.get()) <= 3) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
