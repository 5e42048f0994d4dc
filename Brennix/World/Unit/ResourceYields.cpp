#include "Brennix/World/Unit/ResourceYields.h"

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

namespace brennix::world::resource {

namespace {

template <typename Yield>
double yield(const Attributable& attributable)
{
    return finiteOrZero(attributable.getAttributeValue<Yield>());
}

template <typename Yield, typename Upkeep>
double net(const Attributable& attributable, double upkeepFactor)
{
    return finiteOrZero(attributable.getAttributeValue<Yield>() -
                        attributable.getAttributeValue<Upkeep>() * upkeepFactor);
}

} // namespace

AllResources evaluateYields(const Attributable& attributable, double upkeepFactor, bool loyaltyUpkeep)
{
    AllResources block;
    get<BiomassPerTurn>(block) = net<attribute::Biomass, attribute::BiomassUpkeep>(attributable, upkeepFactor);
    get<CityRadius>(block) = yield<attribute::CityRadius>(attributable);
    get<EnergyPerTurn>(block) = net<attribute::Energy, attribute::EnergyUpkeep>(attributable, upkeepFactor);
    get<FoodPerTurn>(block) = net<attribute::Food, attribute::FoodUpkeep>(attributable, upkeepFactor);
    get<GrowthPerTurn>(block) = yield<attribute::Growth>(attributable);
    get<InfluencePerTurn>(block) = net<attribute::Influence, attribute::InfluenceUpkeep>(attributable, upkeepFactor);
    get<Loyalty>(block) = loyaltyUpkeep ? net<attribute::Loyalty, attribute::LoyaltyUpkeep>(attributable, upkeepFactor)
                                        : yield<attribute::Loyalty>(attributable);
    get<OrePerTurn>(block) = net<attribute::Ore, attribute::OreUpkeep>(attributable, upkeepFactor);
    get<PopulationLimit>(block) = yield<attribute::PopulationLimit>(attributable);
    get<ProductionPerTurn>(block) = yield<attribute::Production>(attributable);
    get<RequisitionsPerTurn>(block) =
        net<attribute::Requisitions, attribute::RequisitionsUpkeep>(attributable, upkeepFactor);
    get<ResearchPerTurn>(block) = net<attribute::Research, attribute::ResearchUpkeep>(attributable, upkeepFactor);
    return block;
}

} // namespace brennix::world::resource
