#include "Brennix/World/Action/City/Rite.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Entity/WorldQueries.h"

namespace brennix::world::action {

double Rite::getScore(const Tile*) const
{
    const City& city = getCity();
    if (city.getResources().getPopulation() < city.getPopulationRequired() + 2) {
        return 0.0;
    }
    std::uint32_t count = 0;
    for (const BuildingType* type : buildingTypes) {
        for (const Building* building : city.getBuildings()) {
            if (&building->getType() == type) {
                ++count;
            }
        }
    }
    if (count == 0) {
        return 0.0;
    }
    return static_cast<double>(count) / 100.0 * 0.25 + 0.75;
}

void Rite::addBuildingTypes(std::initializer_list<const char*> names)
{
    BuildingTypeManager& types = buildingTypeManagerOf(getWorld());
    for (const char* name : names) {
        buildingTypes.push_back(&types.get(name, true));
    }
}

} // namespace brennix::world::action
