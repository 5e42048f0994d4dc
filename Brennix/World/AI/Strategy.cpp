#include "Brennix/World/AI/Strategy.h"

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::ai {

double Strategy::getPlayerWeight(std::size_t number) const { return getPlayer().getStrategy().getOwnWeight(number); }

double Strategy::getBuildingSlotsWeight() const { return getPlayerWeight(Weights::buildingSlots); }
double Strategy::getAircraftWeight() const { return getPlayerWeight(Weights::aircraft); }
double Strategy::getAircraftProductionWeight() const { return getPlayerWeight(Weights::aircraftProduction); }
double Strategy::getBiomassWeight() const { return getPlayerWeight(Weights::biomass); }
double Strategy::getCitiesWeight() const { return getPlayerWeight(Weights::cities); }
double Strategy::getColonizersWeight() const { return getPlayerWeight(Weights::colonizers); }
double Strategy::getColonizersProductionWeight() const { return getPlayerWeight(Weights::colonizersProduction); }
double Strategy::getConstructionWeight() const { return getPlayerWeight(Weights::construction); }
double Strategy::getEnergyWeight() const { return getPlayerWeight(Weights::energy); }
double Strategy::getFoodWeight() const { return getPlayerWeight(Weights::food); }
double Strategy::getHeroesWeight() const { return getPlayerWeight(Weights::heroes); }
double Strategy::getHeroesProductionWeight() const { return getPlayerWeight(Weights::heroesProduction); }
double Strategy::getInfantryWeight() const { return getPlayerWeight(Weights::infantry); }
double Strategy::getInfantryProductionWeight() const { return getPlayerWeight(Weights::infantryProduction); }
double Strategy::getInfluenceRadiusWeight() const { return getPlayerWeight(Weights::influenceRadius); }
double Strategy::getInfluenceWeight() const { return getPlayerWeight(Weights::influence); }
double Strategy::getLoyaltyWeight() const { return getPlayerWeight(Weights::loyalty); }
double Strategy::getOreWeight() const { return getPlayerWeight(Weights::ore); }
double Strategy::getPopulationLimitWeight() const { return getPlayerWeight(Weights::populationLimit); }
double Strategy::getSupportWeight() const { return getPlayerWeight(Weights::support); }
double Strategy::getSupportProductionWeight() const { return getPlayerWeight(Weights::supportProduction); }
double Strategy::getRequisitionsWeight() const { return getPlayerWeight(Weights::requisitions); }
double Strategy::getResearchWeight() const { return getPlayerWeight(Weights::research); }
double Strategy::getVehiclesWeight() const { return getPlayerWeight(Weights::vehicles); }
double Strategy::getVehiclesProductionWeight() const { return getPlayerWeight(Weights::vehiclesProduction); }

double Strategy::getWeight(std::size_t number) const
{
    switch (number) {
    case Weights::buildingSlots:
        return getBuildingSlotsWeight();
    case Weights::aircraft:
        return getAircraftWeight();
    case Weights::aircraftProduction:
        return getAircraftProductionWeight();
    case Weights::biomass:
        return getBiomassWeight();
    case Weights::cities:
        return getCitiesWeight();
    case Weights::colonizers:
        return getColonizersWeight();
    case Weights::colonizersProduction:
        return getColonizersProductionWeight();
    case Weights::construction:
        return getConstructionWeight();
    case Weights::energy:
        return getEnergyWeight();
    case Weights::food:
        return getFoodWeight();
    case Weights::heroes:
        return getHeroesWeight();
    case Weights::heroesProduction:
        return getHeroesProductionWeight();
    case Weights::infantry:
        return getInfantryWeight();
    case Weights::infantryProduction:
        return getInfantryProductionWeight();
    case Weights::influenceRadius:
        return getInfluenceRadiusWeight();
    case Weights::influence:
        return getInfluenceWeight();
    case Weights::loyalty:
        return getLoyaltyWeight();
    case Weights::ore:
        return getOreWeight();
    case Weights::populationLimit:
        return getPopulationLimitWeight();
    case Weights::support:
        return getSupportWeight();
    case Weights::supportProduction:
        return getSupportProductionWeight();
    case Weights::requisitions:
        return getRequisitionsWeight();
    case Weights::research:
        return getResearchWeight();
    case Weights::vehicles:
        return getVehiclesWeight();
    case Weights::vehiclesProduction:
        return getVehiclesProductionWeight();
    default:
        FERUN_ASSERT(number >= 1 && number <= weightCount);
        return 0.0;
    }
}

} // namespace brennix::world::ai
