#include "Brennix/World/ResourceYields.h"

#include "Brennix/World/Attributable.h"

namespace brennix::world::resource {

namespace {

template <typename Yield>
double yield(const Attributable& attributable)
{
    return finiteOrZero(attributable.getAttributeValue<Yield>());
}

template <typename Yield, typename Upkeep>
double net(const Attributable& attributable)
{
    return finiteOrZero(attributable.getAttributeValue<Yield>() - attributable.getAttributeValue<Upkeep>());
}

} // namespace

AllResources evaluateYields(const Attributable& attributable)
{
    AllResources block;
    get<BiomassPerTurn>(block) = net<attribute::Biomass, attribute::BiomassUpkeep>(attributable);
    get<CityRadius>(block) = yield<attribute::CityRadius>(attributable);
    get<EnergyPerTurn>(block) = net<attribute::Energy, attribute::EnergyUpkeep>(attributable);
    get<FoodPerTurn>(block) = net<attribute::Food, attribute::FoodUpkeep>(attributable);
    get<GrowthPerTurn>(block) = yield<attribute::Growth>(attributable);
    get<InfluencePerTurn>(block) = net<attribute::Influence, attribute::InfluenceUpkeep>(attributable);
    get<Loyalty>(block) = net<attribute::Loyalty, attribute::LoyaltyUpkeep>(attributable);
    get<OrePerTurn>(block) = net<attribute::Ore, attribute::OreUpkeep>(attributable);
    get<PopulationLimit>(block) = yield<attribute::PopulationLimit>(attributable);
    get<ProductionPerTurn>(block) = yield<attribute::Production>(attributable);
    get<RequisitionsPerTurn>(block) = net<attribute::Requisitions, attribute::RequisitionsUpkeep>(attributable);
    get<ResearchPerTurn>(block) = net<attribute::Research, attribute::ResearchUpkeep>(attributable);
    return block;
}

} // namespace brennix::world::resource
