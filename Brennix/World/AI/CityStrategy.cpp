#include "Brennix/World/AI/CityStrategy.h"

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <array>
#include <optional>

namespace brennix::world::ai {

namespace {

// The six stockpiles a building may eat into, with the yield and upkeep that decide it.
enum Stock : std::size_t { biomass, energy, food, influence, ore, requisitions, stockCount };

// A building's net yield of one stockpile per turn. Each yield asks what the city's buildings
// require: the caller keeps a memo of it open while no building is switched.
double getYield(const Building& building, const ModifierParameters& parameters, std::size_t stock)
{
    const auto net = [&](auto yield, auto upkeep) {
        using Yield = decltype(yield);
        using Upkeep = decltype(upkeep);
        return building.getAttributeValue<Yield>(0.0, parameters) - building.getAttributeValue<Upkeep>(0.0, parameters);
    };
    switch (stock) {
    case biomass:
        return net(attribute::Biomass{}, attribute::BiomassUpkeep{});
    case energy:
        return net(attribute::Energy{}, attribute::EnergyUpkeep{});
    case food:
        return net(attribute::Food{}, attribute::FoodUpkeep{});
    case influence:
        return net(attribute::Influence{}, attribute::InfluenceUpkeep{});
    case ore:
        return net(attribute::Ore{}, attribute::OreUpkeep{});
    default:
        return net(attribute::Requisitions{}, attribute::RequisitionsUpkeep{});
    }
}

std::array<double, stockCount> getYields(const Building& building)
{
    const ModifierParameters parameters(building);
    std::array<double, stockCount> yields{};
    for (std::size_t stock = 0; stock < stockCount; ++stock) {
        yields[stock] = getYield(building, parameters, stock);
    }
    return yields;
}

} // namespace

Player& CityStrategy::getPlayer() const { return city.getPlayer(); }

void CityStrategy::setWeight(std::size_t number, double value)
{
    switch (number) {
    case tileAcquisitionNumber:
        buildingSlotsWeight = value;
        break;
    case constructionNumber:
        constructionWeight = value;
        break;
    case influenceRadiusNumber:
        influenceRadiusWeight = value;
        break;
    case loyaltyNumber:
        loyaltyWeight = value;
        break;
    case populationLimitNumber:
        populationLimitWeight = value;
        break;
    default:
        FERUN_ASSERT_MSG(false, "a city sets only its own weights");
    }
}

void CityStrategy::updateBuildings()
{
    Player& player = getPlayer();
    const resource::PlayerResources& resources = player.getResources();
    const auto& income = resource::block<resource::Resources>(resources);
    // What the player would have after a turn: the stockpile plus the income.
    std::array<double, stockCount> projected{
        resources.getBiomass() + resource::get<resource::BiomassPerTurn>(income),
        resources.getEnergy() + resource::get<resource::EnergyPerTurn>(income),
        resources.getFood() + resource::get<resource::FoodPerTurn>(income),
        resources.getInfluence() + resource::get<resource::InfluencePerTurn>(income),
        resources.getOre() + resource::get<resource::OrePerTurn>(income),
        resources.getRequisitions() + resource::get<resource::RequisitionsPerTurn>(income),
    };
    // What the city's buildings require is worked out once for every building read until the
    // next one is switched.
    std::optional<City::PopulationRequiredMemo> memo;
    memo.emplace();
    const auto switchBuilding = [&](Building& building, bool enabled) {
        memo.reset();
        building.setEnabled(enabled);
        player.setResourcesChanged();
        memo.emplace();
    };
    // The income leaves out what switched-off buildings would take: switch them all on first.
    for (Building* building : city.getBuildings()) {
        if (!building->isEnabled()) {
            switchBuilding(*building, true);
            const std::array<double, stockCount> yields = getYields(*building);
            for (std::size_t stock = 0; stock < stockCount; ++stock) {
                projected[stock] += yields[stock];
            }
        }
    }
    // Only a building that eats into a stockpile the player would run short of is switched off;
    // with none short, every building stays as it is.
    if (std::none_of(projected.begin(), projected.end(), [](double value) { return value < 1.0; })) {
        return;
    }
    const BuildingGroup* construction = city.getConstructionBuildingGroup();
    for (Building* building : city.getBuildings()) {
        if (!building->getType().isDisablable() || !building->isEnabled() ||
            (construction != nullptr && building->getGroup() == construction)) {
            continue;
        }
        // Only what a building eats of a stockpile the player would run short of can starve it:
        // one that eats into none of those stays on, whatever else it yields.
        const ModifierParameters parameters(*building);
        bool eatsShortStock = false;
        for (std::size_t stock = 0; stock < stockCount && !eatsShortStock; ++stock) {
            eatsShortStock = projected[stock] < 1.0 && getYield(*building, parameters, stock) < 0.0;
        }
        if (!eatsShortStock) {
            continue;
        }
        // A building that keeps its people loyal stays on whatever it costs.
        if (building->getAttributeValue<attribute::Loyalty>(0.0, parameters) >= 5.0) {
            continue;
        }
        const std::array<double, stockCount> yields = getYields(*building);
        // Switched off, a building gives up what it makes as well as what it eats: one that makes
        // a resource the player would then run short of stays on, as a shortage only thins its
        // output where switching it off loses the whole of it.
        bool needed = false;
        bool starved = false;
        for (std::size_t stock = 0; stock < stockCount; ++stock) {
            needed = needed || (yields[stock] > 0.0 && projected[stock] - yields[stock] < 1.0);
            starved = starved || (yields[stock] < 0.0 && projected[stock] < 1.0);
        }
        if (starved && !needed) {
            switchBuilding(*building, false);
            for (std::size_t stock = 0; stock < stockCount; ++stock) {
                projected[stock] -= yields[stock];
            }
        }
    }
}

void CityStrategy::update()
{
    updateBuildings();
    buildingSlotsWeight = 0.75 - 0.25 * static_cast<double>(std::min<std::uint32_t>(city.getBuildingSlotsRemaining(), 3));

    const Tile& tile = city.getTile();
    std::uint32_t acquirable = tile.isAcquirableBy(city) ? 1 : 0;
    for (const Tile* near : tile.getNeighborsInRangeCached(5)) {
        acquirable += near->isAcquirableBy(city) ? 1 : 0;
    }
    influenceRadiusWeight = acquirable > 3 ? 0.0 : 0.75;

    const auto& totals = resource::block<resource::Resources>(city.getResources());
    const double loyalty = resource::get<resource::Loyalty>(totals);
    loyaltyWeight = loyalty - PlayerStrategy::getDifficultyLoyaltyModifier(getPlayer()) < -1.0 ? 0.75 : 0.0;

    const double limit = resource::get<resource::PopulationLimit>(totals);
    populationLimitWeight = static_cast<double>(city.getPopulationRequired()) + 1.0 >= limit ? 0.75 : 0.0;
}

void CityStrategy::updateTiles()
{
    freeSlotTiles.clear();
    plantableTiles.clear();
    Player& player = getPlayer();
    for (Tile* tile : city.getTiles()) {
        // A tile that holds more than its slots (they shrank under its buildings) has none left.
        if (tile->getBuildingSlots(&player) > tile->getUsedBuildingSlots()) {
            freeSlotTiles.push_back(tile);
        }
        if (tile->getFeatureByCategory(FeatureCategory::ZuboidFungus) == nullptr) {
            plantableTiles.push_back(tile);
        }
    }
}

} // namespace brennix::world::ai
