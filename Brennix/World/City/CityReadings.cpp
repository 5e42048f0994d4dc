#include "Brennix/World/Unit/CityReadings.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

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

} // namespace brennix::world
