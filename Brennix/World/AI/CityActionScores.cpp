// How the computer players weigh the city actions and tactics: the targets each action offers the
// order agent and their scores, read from the player's and the city's strategies. Every score
// runs on the order agent's workers and only reads the world.

#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/AI/ModifiersScore.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/Action/City/AcquireTile.h"
#include "Brennix/World/Action/City/Canticle.h"
#include "Brennix/World/Action/City/ClearTile.h"
#include "Brennix/World/Action/City/ConstructBuilding.h"
#include "Brennix/World/Action/City/ConstructFeature.h"
#include "Brennix/World/Action/City/IthmereiArrivals.h"
#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Action/City/PurchaseEnergy.h"
#include "Brennix/World/Action/City/PurchaseFood.h"
#include "Brennix/World/Action/City/PurchaseOre.h"
#include "Brennix/World/Action/City/PurchaseResearch.h"
#include "Brennix/World/Action/City/SoulHunger.h"
#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/Action/City/TranscendentBliss.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace brennix::world::action {

double TranscendentBliss::getScore(const Tile*) const
{
    const ai::CityStrategy& strategy = getCity().getStrategy();
    const double loyalty = strategy.getLoyaltyWeight();
    if (strategy.getWeight(16) > loyalty) {
        return 0.0;
    }
    return loyalty;
}

double PurchaseResearch::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getResearchWeight() - strategy.getInfluenceWeight();
}

double IthmereiArrivals::getScore(const Tile*) const
{
    const City& city = getCity();
    const ai::CityStrategy& strategy = city.getStrategy();
    if (strategy.getWeight(16) > 0.0) {
        return 0.0;
    }
    const std::uint32_t required = city.getPopulationRequired();
    if (required + 1 < city.getResources().getPopulation()) {
        return 0.0;
    }
    return strategy.getPopulationLimitWeight() == 0.0 ? 1.0 : 0.0;
}

double SoulHunger::getScore(const Tile*) const
{
    // A weight that is no number is not greater than anything either.
    return getPlayer().getStrategy().getInfluenceWeight() > 0.25 ? 0.0 : 1.0;
}

double PurchaseOre::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getOreWeight() - strategy.getInfluenceWeight();
}

double Canticle::getScore(const Tile*) const
{
    Player& player = getPlayer();
    const ai::PlayerStrategy& strategy = player.getStrategy();
    if (strategy.getInfluenceWeight() > 0.0) {
        return 0.0;
    }
    for (const Unit* unit : player.getUnits()) {
        if (unit->getTraits().find("Torvaskelandrites/CanticlesOfTheCorvandel") != nullptr &&
            unit->findTile() != nullptr && strategy.getTileData(*unit->findTile()).enemyStrengthNearby > 0.0) {
            return 1.0;
        }
    }
    return 0.0;
}

double PurchaseEnergy::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getEnergyWeight() - strategy.getInfluenceWeight();
}

double PurchaseFood::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getFoodWeight() - strategy.getInfluenceWeight();
}

void ConstructBuilding::addOrders(ai::OrderAgent& agent)
{
    for (Tile* tile : getCity().getStrategy().getFreeTileSlots()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

double ConstructBuilding::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    // A city's own wishes (slots, loyalty, room for people) stand in for its player's.
    const ai::Strategy& strategy =
        hasActor() ? static_cast<const ai::Strategy&>(getBuildingGroup().getCity().getStrategy()) : player.getStrategy();
    const BuildingType& type = getBuildingType();
    const double scoreHere = ai::scoreModifiers(strategy, type.getStrategyModifiers(), targetTile).score;
    const double scoreAnywhere = ai::scoreModifiers(strategy, type.getStrategyModifiers()).score;
    double score = scoreHere;
    if (scoreHere == scoreAnywhere) {
        // A building that gains nothing from this tile leaves the tiles that boost a wanted
        // resource to buildings that do.
        static const std::array<std::pair<AttributeKind, std::size_t>, 6> resources{{
            {AttributeKind::Biomass, 4},
            {AttributeKind::Energy, 9},
            {AttributeKind::Food, 10},
            {AttributeKind::Influence, 16},
            {AttributeKind::Ore, 18},
            {AttributeKind::Requisitions, 22},
        }};
        std::int64_t boosts = 0;
        const ModifierParameters parameters(const_cast<Player&>(player));
        for (const auto& [kind, weight] : resources) {
            Attribute yield(kind);
            targetTile->modify(yield, parameters);
            if (yield.mult > 1.0 && strategy.getWeight(weight) > 0.25) {
                boosts = static_cast<std::int64_t>(static_cast<double>(boosts) + yield.mult);
            }
        }
        score *= std::pow(0.99, static_cast<double>(boosts));
    }
    const double population = type.getAttributeValue<attribute::PopulationRequired>(0.0);
    if (hasActor() && population > 0.0) {
        const City& city = getBuildingGroup().getCity();
        const double people = city.getResources().getPopulation();
        if (population + city.getPopulationRequired() > people + 1.0 && score < 1.0) {
            return 0.0;
        }
    }
    return score;
}

void ConstructFeature::addOrders(ai::OrderAgent& agent)
{
    for (Tile* tile : getCity().getStrategy().getFungusFreeTiles()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

double ConstructFeature::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    Player& player = getPlayer();
    if (getFeatureType().getCategory() != FeatureCategory::ZuboidFungus || targetTile->getBuildingSlots(&player) == 0) {
        return 0.0;
    }
    for (const Building* building : targetTile->getBuildings()) {
        if (building->getAttributeValue<attribute::Food>(0.0, ModifierParameters(*building)) > 0.0) {
            return player.getStrategy().getWeight(10);
        }
    }
    return 0.1;
}

void Tactic::addOrders(ai::OrderAgent& agent)
{
    if (!isPassive()) {
        agent.addOrder(this, nullptr);
    }
}

double Tactic::getScore(const Tile*) const
{
    return std::max(0.0, ai::scoreModifiers(getPlayer().getStrategy(), *tacticData->strategyModifiers).score);
}

void ProduceUnit::addOrders(ai::OrderAgent& agent) { agent.addOrder(this, &getCity().getTile()); }

double ProduceUnit::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    const BuildingGroup& group = getBuildingGroup();
    const City& city = group.getCity();
    const Player& player = getPlayer();
    const ai::PlayerStrategy& playerStrategy = player.getStrategy();
    // A city's own wishes (slots, loyalty, room for people) stand in for its player's.
    const ai::Strategy& strategy = hasActor() ? static_cast<const ai::Strategy&>(city.getStrategy()) : playerStrategy;
    const resource::CityResources& cityResources = city.getResources();
    const double population = cityResources.getPopulation();

    if (const BuildingGroup* construction = city.getConstructionBuildingGroup()) {
        // Weights of biomass, energy, food, influence, loyalty, ore, requisitions, research.
        bool wantsResources = false;
        for (const std::size_t number : {4, 9, 10, 16, 17, 18, 22, 23}) {
            wantsResources = wantsResources || strategy.getWeight(number) > 0.0;
        }
        if (construction->needsOrders() && city.getPopulationRequired() < population + 1.0 &&
            city.getBuildingSlotsRemaining() != 0 && wantsResources) {
            return 0.0;
        }
    }
    if (city.getPopulationRequired() > resource::get<resource::PopulationLimit>(resource::block<resource::Resources>(cityResources)) + 1.0) {
        return 0.0;
    }
    // A player that wants cities and already has a colonist on the way, with sites to settle,
    // spends its production on the settling first.
    if (strategy.getCitiesWeight() > 0.0 && strategy.getColonizersWeight() == 0.0 && !playerStrategy.getCitySites().empty()) {
        return 0.0;
    }

    const UnitType& type = getUnitType();
    const ModifierParameters parameters = getModifierParameters();
    const resource::PlayerResources& stock = player.getResources();
    const resource::Resources& totals = resource::block<resource::Resources>(stock);
    struct Upkeep {
        double cost;
        double upkeep;
        double stock;
        double income;
    };
    const Upkeep upkeeps[] = {
        {type.getBiomassCost(parameters), type.getBiomassUpkeep(parameters), stock.getBiomass(),
         resource::get<resource::BiomassPerTurn>(totals)},
        {type.getEnergyCost(parameters), type.getEnergyUpkeep(parameters), stock.getEnergy(),
         resource::get<resource::EnergyPerTurn>(totals)},
        {type.getFoodCost(parameters), type.getFoodUpkeep(parameters), stock.getFood(),
         resource::get<resource::FoodPerTurn>(totals)},
        {type.getOreCost(parameters), type.getOreUpkeep(parameters), stock.getOre(),
         resource::get<resource::OrePerTurn>(totals)},
        {type.getRequisitionsCost(parameters), type.getRequisitionsUpkeep(parameters), stock.getRequisitions(),
         resource::get<resource::RequisitionsPerTurn>(totals)},
        {type.getInfluenceCost(parameters), type.getInfluenceUpkeep(parameters), stock.getInfluence(),
         resource::get<resource::InfluencePerTurn>(totals)},
    };
    for (const Upkeep& entry : upkeeps) {
        if (entry.upkeep > 0.0 && (entry.income - entry.upkeep) * 10.0 + entry.stock - entry.cost < 0.0) {
            return 0.0;
        }
    }
    const double value = ai::scoreModifiers(strategy, type.getStrategyModifiers()).score;
    const double product = value * playerStrategy.getUnitTypeFactor(type.getName());
    return product < 0.25 ? 0.0 : product;
}

void AcquireTile::addOrders(ai::OrderAgent& agent)
{
    constexpr std::uint32_t reach = 5;
    for (const Tile* tile : getCity().getTile().getTilesInRange(reach, 0)) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

double AcquireTile::getScore(const Tile* target) const
{
    FERUN_ASSERT(target);
    if (getCity().getStrategy().getTileAcquisitionWeight() <= 0.0) {
        return 0.0;
    }
    return std::clamp(target->getResourceYield(getPlayer()), 0.0, 1.0);
}

void ClearTile::addOrders(ai::OrderAgent& agent)
{
    for (const Tile* tile : getCity().getTiles()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

} // namespace brennix::world::action
