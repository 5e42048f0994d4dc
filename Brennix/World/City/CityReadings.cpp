#include "Brennix/World/Type/CityReadings.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

Tile* findCityTile(const City& city) { return city.findTile(); }

Tile& cityTileOf(const City& city) { return city.getTile(); }

std::uint32_t cityRadiusOf(const City& city) { return city.getRadius(); }

void setCityTile(City& city, Tile* tile) { city.setTile(tile); }

Player& cityPlayerOf(const City& city) { return city.getPlayer(); }

Player* findCityPlayer(const City& city) { return city.findPlayer(); }

Traits& cityTraitsOf(const City& city) { return city.getTraits(); }

Unit* findCityHeadquartersUnit(const City& city) { return city.findHeadquartersUnit(); }

void setCityHeadquartersUnit(City& city, Unit* unit) { city.setHeadquartersUnit(unit); }

int setCityName(City& city, const std::string& name) { return city.setName(name); }

void modifyThroughCity(const City& city, Attribute& attribute, const ModifierParameters& parameters)
{
    city.modify(attribute, parameters);
}

double constructedBuildingsProductionCostOf(const City& city)
{
    double cost = 0.0;
    for (const Building* building : city.getBuildings()) {
        if (building->isConstructed()) {
            cost += building->getType().getProductionCost(ModifierParameters(*building));
        }
    }
    return cost;
}

void destroyCity(World& world, const City& city) { cityManagerOf(world).take(city.getID()).reset(); }

void encodeCityID(ferun::core::Packet& packet, const City* city) { packet.encodeEntityID(city); }

void decodeCityID(ferun::core::Packet& packet, City*& city, const World& world)
{
    packet.decodeEntity(city, cityManagerOf(world));
}

Tile* findBuildingTile(const Building& building) { return building.findTile(); }

void setBuildingTile(Building& building, Tile* tile) { building.setTile(tile); }

std::uint32_t buildingSlotsRequiredOf(const Building& building) { return building.getSlotsRequired(); }

std::uint32_t buildingIDOf(const Building& building) { return building.getID(); }

void encodeBuildingID(ferun::core::Packet& packet, const Building* building) { packet.encodeEntityID(building); }

Building* findBuildingByID(const World& world, std::uint32_t id) { return buildingManagerOf(world).find(id); }

} // namespace brennix::world
