#include "Brennix/World/City/CityResources.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/ResourceJobs.h"
#include "Brennix/World/Unit/ResourceYields.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world::resource {

CityResources::~CityResources() = default;

void CityResources::reset()
{
    block<Resources>(*this).clear();
    block<ResourcesFromAdjacentBuildings>(*this).clear();
    block<ResourcesFromBuildings>(*this).clear();
    get<Loyalty>(block<ResourcesFromCities>(*this)) = 0.0;
    block<ResourcesFromDestruction>(*this).clear();
    get<Loyalty>(block<ResourcesFromDifficulty>(*this)) = 0.0;
    block<ResourcesFromFeatures>(*this).clear();
    block<ResourcesFromLoyalty>(*this).clear();
    block<ResourcesFromPopulation>(*this).clear();
    block<ResourcesFromShortage>(*this).clear();
    get<InfluencePerTurn>(block<ResourcesFromTiles>(*this)) = 0.0;
    get<Loyalty>(block<ResourcesFromTiles>(*this)) = 0.0;
    block<ResourcesFromUnits>(*this).clear();
    block<ResourcesFromUtopia>(*this).clear();
}

void CityResources::compute()
{
    World& world = city.getWorld();
    Player& player = city.getPlayer();
    const PlayerResources& playerResources = resourcesOf(player);
    const Faction& faction = factionOf(player);
    const double p = static_cast<double>(population);

    // 1. The headquarters' condition.
    destruction = 0.0;
    const Unit& headquartersUnit = city.getHeadquartersUnit();
    const double ratio = headquartersUnit.getHitpoints() / headquartersUnit.getHitpointsMax() - 1.0;
    destruction = std::isfinite(ratio) ? std::clamp(ratio, -1.0, 0.0) : 0.0;

    // 2. The tiles whose features yield for the city: its own, then those its player's units
    //    harvest (in tile id order).
    resourceFeatureTiles.clear();
    for (Tile* tile : city.getTiles()) {
        if (tile->getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
            resourceFeatureTiles.push_back(tile);
        }
    }
    for (Tile* tile : playerResources.getHarvestedTiles()) {
        resourceFeatureTiles.push_back(tile);
    }

    // 3.-5. The groups, each on the second pool.
    reset();
    const std::vector<BuildingGroup*>& groups = city.getBuildingGroups();
    std::vector<BuildingGroupResources*> records;
    records.reserve(groups.size());
    for (BuildingGroup* group : groups) {
        records.push_back(&group->getResources());
    }
    // What the city's buildings require, asked by every supply-scaled yield of every building,
    // is worked out once here: the groups' jobs change none of it.
    const std::uint32_t required = city.getPopulationRequired();
    runJobs(
        resourcePoolOf(world, 1), records,
        [required](BuildingGroupResources* record) { record->compute(required); }, "building group");
    for (const BuildingGroupResources* record : records) {
        block<Resources>(*this) += block<Resources>(*record);
        block<ResourcesFromAdjacentBuildings>(*this) += block<ResourcesFromAdjacentBuildings>(*record);
        block<ResourcesFromBuildings>(*this) += block<ResourcesFromBuildings>(*record);
        block<ResourcesFromDestruction>(*this) += block<ResourcesFromDestruction>(*record);
        block<ResourcesFromFeatures>(*this) += block<ResourcesFromFeatures>(*record);
        block<ResourcesFromLoyalty>(*this) += block<ResourcesFromLoyalty>(*record);
        block<ResourcesFromShortage>(*this) += block<ResourcesFromShortage>(*record);
    }

    // 6.-13. Loyalty and its factor.
    ResourcesFromPopulation& fromPopulation = block<ResourcesFromPopulation>(*this);
    Resources& totals = block<Resources>(*this);
    get<Loyalty>(fromPopulation) = -p;
    if (faction.isUtopia()) {
        const Building& headquarters = city.getHeadquartersBuilding();
        double sum = 0.0;
        for (const BuildingGroup* group : groups) {
            const std::size_t enabled = group->getEnabledBuildings().size();
            if (enabled >= 1) {
                sum += headquarters.getAttributeValue<attribute::LoyaltyFromUtopiaType>();
            }
            if (enabled >= 2) {
                sum += static_cast<double>(enabled - 1) *
                       headquarters.getAttributeValue<attribute::LoyaltyFromUtopiaDuplicate>();
            }
        }
        get<Loyalty>(block<ResourcesFromUtopia>(*this)) = finiteOrZero(sum);
    }
    get<Loyalty>(block<ResourcesFromUnits>(*this)) = get<Loyalty>(block<ResourcesFromUnits>(playerResources));
    const double cities = static_cast<double>(citiesOf(player).size());
    get<Loyalty>(block<ResourcesFromCities>(*this)) =
        finiteOrZero(std::max(cities - 1.0, 0.0) * city.getAttributeValue<attribute::LoyaltyPerCity>());
    const auto& difficulties = worldParametersOf(world).getDifficulties();
    get<Loyalty>(block<ResourcesFromDifficulty>(*this)) =
        difficulties.getByID(std::min<std::uint32_t>(difficultyOf(player), difficulties.getOptions().size() - 1))
            .getLoyaltyModifier();
    const double tileCount = static_cast<double>(city.getTiles().size());
    get<Loyalty>(block<ResourcesFromTiles>(*this)) =
        finiteOrZero(city.getAttributeValue<attribute::LoyaltyPerTile>() * tileCount);
    const double loyalty = get<Loyalty>(fromPopulation) + get<Loyalty>(totals) +
                           get<Loyalty>(block<ResourcesFromUtopia>(*this)) +
                           get<Loyalty>(block<ResourcesFromUnits>(*this)) +
                           get<Loyalty>(block<ResourcesFromCities>(*this)) +
                           get<Loyalty>(block<ResourcesFromDifficulty>(*this)) +
                           get<Loyalty>(block<ResourcesFromTiles>(*this));
    get<Loyalty>(totals) = loyalty;
    loyaltyFactor = loyalty > 0.0 ? 1.0 + 0.01 * loyalty : std::max(1.0 + 0.02 * loyalty, 0.5);

    // 14. Loyalty scales each group's positive outputs, and the city's with them.
    for (BuildingGroupResources* record : records) {
        record->applyLoyalty();
    }

    // 15.-20. Upkeep of the people, and what tiles and units add.
    get<FoodPerTurn>(fromPopulation) = -p;
    get<FoodPerTurn>(totals) += -p;
    get<BiomassPerTurn>(fromPopulation) = -p;
    get<BiomassPerTurn>(totals) += -p;
    get<InfluencePerTurn>(block<ResourcesFromTiles>(*this)) =
        finiteOrZero(city.getAttributeValue<attribute::InfluencePerTile>() * tileCount);
    get<InfluencePerTurn>(totals) += get<InfluencePerTurn>(block<ResourcesFromTiles>(*this));
    if (faction.isInfluencePopulationUpkeep()) {
        get<InfluencePerTurn>(fromPopulation) = -p;
        get<InfluencePerTurn>(totals) += -p;
    }
    if (faction.isOrePopulationUpkeep()) {
        get<OrePerTurn>(fromPopulation) = -p;
        get<OrePerTurn>(totals) += -p;
    }
    get<PopulationLimit>(block<ResourcesFromUnits>(*this)) =
        get<PopulationLimit>(block<ResourcesFromUnits>(playerResources));
    get<PopulationLimit>(totals) += get<PopulationLimit>(block<ResourcesFromUnits>(*this));
    get<RequisitionsPerTurn>(fromPopulation) = -p;
    get<RequisitionsPerTurn>(totals) += -p;

    // 21. Growth: toward the limit, faster the further away; shrinking above it.
    const double d = get<PopulationLimit>(totals) - p;
    const double shortage = populationShortageFactorOf(player);
    double& growth = get<GrowthPerTurn>(totals);
    if (d > 0.0) {
        const Building& headquarters = city.getHeadquartersBuilding();
        const double base = std::min(d + 3.0, 8.0) * worldParametersOf(world).getModifierOptions("growths").getActive().getModifier();
        const ModifierParameters parameters(player);
        get<GrowthPerTurn>(fromPopulation) =
            finiteOrZero(headquarters.getAttributeValue<attribute::Growth>(base, parameters));
        growth += get<GrowthPerTurn>(fromPopulation);
        GenericAttribute<attribute::Growth> fromFeatures(growth);
        for (const Tile* tile : resourceFeatureTiles) {
            tile->modify(fromFeatures, parameters);
        }
        if (fromFeatures.mult > 1.0) {
            fromFeatures.mult = 1.0 + headquarters.getAttributeValue<attribute::ResourcesFromFeatures>(fromFeatures.mult - 1.0);
        }
        get<GrowthPerTurn>(block<ResourcesFromFeatures>(*this)) = finiteOrZero(fromFeatures.getValue() - growth);
        get<GrowthPerTurn>(block<ResourcesFromUnits>(*this)) =
            get<GrowthPerTurn>(block<ResourcesFromUnits>(playerResources));
        growth += get<GrowthPerTurn>(block<ResourcesFromFeatures>(*this)) +
                  get<GrowthPerTurn>(block<ResourcesFromUnits>(*this));
        get<GrowthPerTurn>(block<ResourcesFromShortage>(*this)) = growth * (shortage - 1.0);
        growth += get<GrowthPerTurn>(block<ResourcesFromShortage>(*this));
    } else if (d < 0.0) {
        growth = shortage > 0.0 ? std::min(d, -6.0) / shortage : std::min(d, -6.0);
    } else {
        growth = 0.0;
    }
    const double pace = worldParametersOf(world).getPaceModifier();
    growth = finiteOrZero(pace > 0.0 ? growth / pace : growth);

    // 22.
    city.setUpdated();
}

void CityResources::grow()
{
    city.setUpdated();
    const std::uint32_t old = population;
    const double limit = get<PopulationLimit>(block<Resources>(*this));
    growthProgress += finiteOrZero(get<GrowthPerTurn>(block<Resources>(*this)));
    while (static_cast<double>(population) < limit && growthProgress >= growthPerStep) {
        growthProgress -= growthPerStep;
        ++population;
    }
    while (population > 1 && growthProgress < 0.0) {
        growthProgress += growthPerStep;
        --population;
    }
    if (static_cast<double>(population) >= limit) {
        growthProgress = std::min(growthProgress, growthPerStep);
    }
    if (population == 1) {
        growthProgress = std::max(growthProgress, 0.0);
    }
    if (population == old) {
        return;
    }
    World& world = city.getWorld();
    markResourcesChanged(city.getPlayer());
    city.onUpdated();
    cityManagerOf(world).getListeners().send(CityPopulationChangedMessage(city, world));
    if (population > old && population > 1) {
        announceCityGrown(notificationManagerOf(world), city,
                          ferun::core::toString(population) + " / " + ferun::core::toString(limit));
    }
}

std::int64_t CityResources::getTurnsToGrow() const
{
    const double growth = get<GrowthPerTurn>(block<Resources>(*this));
    double turns = 99.0;
    if (growth > 0.0) {
        turns = std::ceil((growthPerStep - growthProgress) / growth);
    } else if (growth < 0.0) {
        turns = std::ceil(growthProgress / -growth);
    }
    return std::isfinite(turns) ? static_cast<std::int64_t>(turns) : 99;
}

void CityResources::serialize(ferun::core::Packet& packet) const
{
    std::uint8_t saved = 255;
    if (population > 255) {
        FERUN_LOG_WARNING("City \"" + city.getName() + "\" has " + ferun::core::toString(population) +
                          " people; its record keeps 255.");
    } else {
        saved = static_cast<std::uint8_t>(population);
    }
    packet.encode(saved);
    packet.encode(growthProgress);
}

void CityResources::deserialize(ferun::core::Packet& packet)
{
    std::uint8_t readPopulation = 0;
    double readProgress = 0.0;
    packet.decode(readPopulation);
    packet.decode(readProgress);
    if (!packet.isValid()) {
        return;
    }
    if (!std::isfinite(readProgress)) {
        packet.invalidate("City growth progress is not a number.");
        return;
    }
    population = readPopulation;
    growthProgress = readProgress;
}

} // namespace brennix::world::resource
