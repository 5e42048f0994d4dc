#include "Brennix/World/Quest/Objective/Story/DestroySpawnedCity.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Objective/Map/CampTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

DestroySpawnedCity::Data::Data(World& world) : defenders(std::make_unique<UnitSpecifications>(world)) {}

DestroySpawnedCity::Data::~Data() = default;

DestroySpawnedCity::DestroySpawnedCity(Stage& stage) : Objective(stage), data(std::make_shared<Data>(getWorld())) {}

void DestroySpawnedCity::deserializeNode(const Node& node)
{
    if (node.first == "defenders") {
        data->defenders->deserialize(node);
    } else if (node.first == "relativeStrength") {
        data->relativeStrength = readValue<double>(node.second);
    } else if (node.first == "strength") {
        data->strength = readValue<double>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void DestroySpawnedCity::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        City* city = nullptr;
        packet.decodeEntity(city, getWorld().getCityManager());
        if (packet.isValid()) {
            cityID = city != nullptr ? city->getID() : noCity;
        }
    }
}

void DestroySpawnedCity::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        packet.encode(findCity() != nullptr ? static_cast<std::int32_t>(cityID) : std::int32_t{-1});
    }
}

void DestroySpawnedCity::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void DestroySpawnedCity::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

std::vector<Tile*> DestroySpawnedCity::getTiles() const
{
    const City* city = findCity();
    if (city == nullptr || city->findTile() == nullptr) {
        return {};
    }
    return {city->findTile()};
}

void DestroySpawnedCity::start()
{
    World& world = getWorld();
    Player& player = getPlayer();
    Player& neutral = world.getPlayerManager().getNeutral();
    UnitSpawner spawner(neutral, *data->defenders);
    spawner.questPlayer = &player;
    spawner.aroundOnly = true;
    CampTileSelector selector(player, spawner);
    selector.initialize();
    Tile* tile = selector.select();
    FERUN_ASSERT(tile);

    const Faction& faction = world.getFactionManager().get("Brannockhelder", true);
    City& city = *world.getCityManager().add(std::make_unique<City>(neutral, *tile, &faction));
    cityID = city.getID();
    city.found();

    // A strength with no defender to spend it on buys nothing; the city stands as founded.
    if ((data->strength > 0.0 || data->relativeStrength > 0.0) && spawner.getTotalWeight() > 0) {
        spawner.spawnRandomlyAroundTile(*tile, std::max(player.getArmyValue() * data->relativeStrength, data->strength));
    } else {
        spawner.spawnOnTile(*tile);
    }
    spawner.spawnOnTile(*tile);
    Objective::start();
}

void DestroySpawnedCity::onMessage(const CityRemovedMessage& message)
{
    const City* city = message.findEntity();
    if (city != nullptr && cityID != noCity && city->getID() == cityID) {
        cityID = noCity;
        complete();
    }
}

City* DestroySpawnedCity::findCity() const
{
    return cityID != noCity ? getWorld().getCityManager().find(cityID) : nullptr;
}

} // namespace brennix::world::quest::objective
