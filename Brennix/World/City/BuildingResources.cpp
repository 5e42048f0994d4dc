#include "Brennix/World/City/BuildingResources.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Payable.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/ResourceYields.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

#include <type_traits>

namespace brennix::world::resource {

void BuildingResources::reset()
{
    block<Resources>(*this).clear();
    block<ResourcesFromAdjacentBuildings>(*this).clear();
    block<ResourcesFromBuildings>(*this).clear();
    block<ResourcesFromDestruction>(*this).clear();
    block<ResourcesFromFeatures>(*this).clear();
    block<ResourcesFromShortage>(*this).clear();
    monolithicFactor = 0.0;
    adjacentBuildings = 0;
}

namespace {

// No attribute: the quantity has no upkeep or no adjacency bonus.
struct None {};

template <typename A>
double eval(const Attributable& attributable)
{
    if constexpr (std::is_same_v<A, None>) {
        return 0.0;
    } else {
        return finiteOrZero(attributable.getAttributeValue<A>());
    }
}

// One quantity: its block entry, its attribute, its upkeep and its adjacency attribute.
template <typename Q, typename A, typename Upkeep, typename Adjacent>
struct Quantity {
    using Block = Q;
    using Kind = A;
    using UpkeepKind = Upkeep;
    using AdjacentKind = Adjacent;
};

using Energy = Quantity<EnergyPerTurn, attribute::Energy, attribute::EnergyUpkeep, attribute::EnergyFromAdjacentBuildings>;
using Food = Quantity<FoodPerTurn, attribute::Food, attribute::FoodUpkeep, attribute::FoodFromAdjacentBuildings>;
using Influence = Quantity<InfluencePerTurn, attribute::Influence, attribute::InfluenceUpkeep,
                           attribute::InfluenceFromAdjacentBuildings>;
using LoyaltyQ = Quantity<Loyalty, attribute::Loyalty, attribute::LoyaltyUpkeep, attribute::LoyaltyFromAdjacentBuildings>;
using Ore = Quantity<OrePerTurn, attribute::Ore, attribute::OreUpkeep, attribute::OreFromAdjacentBuildings>;
using Production = Quantity<ProductionPerTurn, attribute::Production, None, attribute::ProductionFromAdjacentBuildings>;
using Research =
    Quantity<ResearchPerTurn, attribute::Research, attribute::ResearchUpkeep, attribute::ResearchFromAdjacentBuildings>;
using Biomass = Quantity<BiomassPerTurn, attribute::Biomass, attribute::BiomassUpkeep, None>;
using CityRadiusQ = Quantity<CityRadius, attribute::CityRadius, None, None>;
using Growth = Quantity<GrowthPerTurn, attribute::Growth, None, None>;
using PopulationLimitQ = Quantity<PopulationLimit, attribute::PopulationLimit, None, None>;
using Requisitions = Quantity<RequisitionsPerTurn, attribute::Requisitions, attribute::RequisitionsUpkeep, None>;

// The steps of one update; every step reads and writes only its quantity, but for the shortage.
class Update {
public:
    Update(BuildingResources& record, const Building& building, double upkeepFactor)
        : record(record), building(building), upkeepFactor(upkeepFactor)
    {
    }

    template <typename R>
    void own()
    {
        double value = eval<typename R::Kind>(building);
        value -= eval<typename R::UpkeepKind>(building) * upkeepFactor;
        get<typename R::Block>(block<ResourcesFromBuildings>(record)) = value;
        get<typename R::Block>(block<Resources>(record)) = value;
    }

    template <typename R>
    void adjacency(double monolithic, std::uint32_t adjacent)
    {
        double& total = get<typename R::Block>(block<Resources>(record));
        if (!(total > 0.0)) {
            return;
        }
        const double factor = eval<typename R::AdjacentKind>(building);
        const double bonus = finiteOrZero((adjacent * factor + monolithic) * total);
        get<typename R::Block>(block<ResourcesFromAdjacentBuildings>(record)) = bonus;
        total += bonus;
    }

    template <typename R>
    void features(const City* city)
    {
        double& total = get<typename R::Block>(block<Resources>(record));
        if (!(total > 0.0) || building.getTile() == nullptr) {
            return;
        }
        const ModifierParameters parameters(building);
        GenericAttribute<typename R::Kind> accumulator(total);
        building.getTile()->modify(accumulator, parameters);
        if (city != nullptr) {
            // The city's resource tiles (its own with a resource feature, then those its player
            // harvests, as the city's computation listed them before its groups' jobs) change only
            // the multiplier, the bounds and the base.
            const double add = accumulator.add;
            for (const Tile* tile : city->getResources().getResourceFeatureTiles()) {
                tile->modify(accumulator, parameters);
            }
            accumulator.add = add;
            if (accumulator.mult > 1.0) {
                if (const Building* headquarters = city->findHeadquartersBuilding()) {
                    accumulator.mult =
                        1.0 + finiteOrZero(headquarters->getAttributeValue<attribute::ResourcesFromFeatures>(
                                  accumulator.mult - 1.0));
                }
            }
        }
        const double value = finiteOrZero(accumulator.getValue());
        get<typename R::Block>(block<ResourcesFromFeatures>(record)) = value - total;
        total = value;
    }

private:
    BuildingResources& record;
    const Building& building;
    double upkeepFactor;
};

} // namespace

void BuildingResources::update()
{
    reset();
    building.setUpdated();
    if (!building.isActive()) {
        return;
    }
    // Every supply-scaled quantity below asks what the city's buildings require; a building's
    // update writes only its own record, which that does not read, so the group's job keeps one
    // memo open over all its buildings.
    Update step(*this, building, Payable::getUpkeepFactor(building.getWorld()));
    const City* city = building.findCity();
    const Faction* faction = findFactionOf(building.getPlayer());
    const bool monolithic = faction != nullptr && faction->isMonolithicBuildings();
    if (monolithic) {
        computeNeighbourhood(city);
    }
    const auto primary = [&](auto quantity) {
        using R = decltype(quantity);
        step.own<R>();
        if (monolithic) {
            step.adjacency<R>(monolithicFactor, adjacentBuildings);
        }
        step.features<R>(city);
    };
    primary(Energy{});
    primary(Food{});
    primary(Influence{});
    primary(LoyaltyQ{});
    primary(Ore{});
    primary(Production{});
    primary(Research{});
    const auto secondary = [&](auto quantity) {
        using R = decltype(quantity);
        step.own<R>();
        step.features<R>(city);
    };
    secondary(Biomass{});
    secondary(CityRadiusQ{});
    secondary(Growth{});
    secondary(PopulationLimitQ{});
    secondary(Requisitions{});

    Resources& totals = block<Resources>(*this);
    const double destruction = city != nullptr ? finiteOrZero(city->getResources().getDestruction()) : 0.0;
    if (destruction != 0.0) {
        ResourcesFromDestruction& destroyed = block<ResourcesFromDestruction>(*this);
        const auto destroy = [&](auto quantity) {
            using Q = decltype(quantity);
            if (get<Q>(totals) > 0.0) {
                get<Q>(destroyed) = get<Q>(totals) * destruction;
                get<Q>(totals) += get<Q>(destroyed);
            }
        };
        destroy(BiomassPerTurn{});
        destroy(EnergyPerTurn{});
        destroy(FoodPerTurn{});
        destroy(InfluencePerTurn{});
        destroy(Loyalty{});
        destroy(OrePerTurn{});
        destroy(ProductionPerTurn{});
        destroy(RequisitionsPerTurn{});
        destroy(ResearchPerTurn{});
    }
    const double shortage =
        finiteOrZero(resourcesOf(building.getPlayer()).getShortageFactor(static_cast<const AllResources&>(totals))) -
        1.0;
    if (shortage != 0.0) {
        ResourcesFromShortage& lost = block<ResourcesFromShortage>(*this);
        forEachQuantity([&](auto quantity) {
            using Q = decltype(quantity);
            if constexpr (!std::is_same_v<Q, CityRadius>) {
                if (get<Q>(totals) > 0.0) {
                    get<Q>(lost) = get<Q>(totals) * shortage;
                    get<Q>(totals) += get<Q>(lost);
                }
            }
        });
    }
}

void BuildingResources::computeNeighbourhood(const City* city)
{
    const Tile* tile = building.getTile();
    if (tile == nullptr) {
        return;
    }
    const Building* headquarters = city != nullptr ? city->findHeadquartersBuilding() : nullptr;
    if (city != nullptr && headquarters != &building) {
        std::uint32_t same = 0;
        std::uint32_t other = 0;
        for (const Building* standing : tile->getBuildings()) {
            if (standing == nullptr || !standing->isConstructed() || standing == headquarters) {
                continue;
            }
            if (&standing->getType() == &building.getType()) {
                ++same;
            } else {
                ++other;
            }
        }
        monolithicFactor = finiteOrZero(same * city->getAttributeValue<attribute::MonolithicBuildingsBonus>() +
                                        other * city->getAttributeValue<attribute::MonolithicBuildingsPenalty>());
    }
    for (const Tile* neighbor : tile->getNeighbors()) {
        if (neighbor == nullptr || city == nullptr || neighbor->getCity() != city) {
            continue;
        }
        for (const Building* standing : neighbor->getBuildings()) {
            if (standing != nullptr && standing->isConstructed()) {
                ++adjacentBuildings;
            }
        }
    }
}

} // namespace brennix::world::resource
