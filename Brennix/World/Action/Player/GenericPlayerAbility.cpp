#include "Brennix/World/Action/Player/GenericPlayerAbility.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

namespace {

// The unit a score reads; scores run on the computer players' workers, so a tile without one
// scores 0 instead of failing there.
const Unit* unitOn(const Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    return targetTile->getUnit();
}

} // namespace

// -- GenericPlayerAbility --

GenericPlayerAbility::GenericPlayerAbility(World& world) : Action(world) { data->durationInSeconds = 60.0; }

bool GenericPlayerAbility::isExhausted() const
{
    const Player* player = getActor().findPlayer();
    if (player != nullptr && (hasPlayerLost(*player) || hasPlayerWon(*player))) {
        return true;
    }
    return Action::isExhausted();
}

bool GenericPlayerAbility::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Target& target = getBeginTarget(0);
    const Player& player = getPlayer();
    const Unit* unit = targetTile->getUnit();
    if (seesTile(player, *targetTile)) {
        if (unit != nullptr && unit->isInvulnerable()) {
            return false;
        }
    } else if (target.isSighted()) {
        return false;
    }
    const Conditions* conditions = target.getConditions();
    if (conditions == nullptr) {
        return true;
    }
    if (unit != nullptr) {
        return conditions->matchesUnit(UnitConditionParameters(*unit), &player);
    }
    return conditions->matchesTile(TileConditionParameters(*targetTile), &player);
}

void GenericPlayerAbility::begin()
{
    ModifierParameters parameters = getModifierParameters();
    Actor& actor = getActor();
    const Tile* targetTile = actor.getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    if (const Areas* areas = getBeginTarget(0).getAreas()) {
        for (const auto& area : areas->getAreas()) {
            area->modify(*targetTile, parameters, this);
        }
    }
    actor.setUpdated();
}

void GenericPlayerAbility::end() { getActor().endOrder(); }

double OrbitalBombardment::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getSupportedStrikeScore(*targetTile);
}

double LitanyOfTheDizivuzuvaviv::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getSupportedStrikeScore(*targetTile);
}

double GenericPlayerAbility::getStrengthScore(const Unit& unit)
{
    return std::clamp(0.25 * unit.getCurrentValue(), 0.0, 1.0);
}

// -- PlayerAbilityWithTargetCost --

bool PlayerAbilityWithTargetCost::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return GenericPlayerAbility::isValid(targetTile) &&
           getTargetCost(*targetTile) <= resourcesOf(getPlayer()).getInfluence();
}

void PlayerAbilityWithTargetCost::begin()
{
    const Tile* targetTile = getActor().getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    Player& player = getPlayer();
    resource::PlayerResources& stock = resourcesOf(player);
    stock.setInfluence(stock.getInfluence() - getTargetCost(*targetTile), true);
    markResourcesChanged(player);
    GenericPlayerAbility::begin();
}

std::string PlayerAbilityWithTargetCost::getTileHint(const Tile* tile) const
{
    return tile != nullptr ? getTargetLabel(*tile) : std::string();
}

std::string PlayerAbilityWithTargetCost::getTargetLabel(const Tile& targetTile) const
{
    const double cost = std::round(getTargetCost(targetTile));
    std::string label = languageOf(getWorld()).get("Attributes/InfluenceIcon", true) + " ";
    if (cost > resourcesOf(getPlayer()).getInfluence()) {
        label += "<style color='GUI/Red'/>";
    }
    const double shown = std::clamp(-cost, -2147483647.0, 2147483647.0);
    return label + ValueFormat(false, false, false, false, false).formatInt(static_cast<int>(shown));
}

double PlayerAbilityWithTargetCost::evaluateInfluenceCost(double base) const
{
    GenericAttribute<attribute::InfluenceCost> cost(base);
    modify(cost);
    return cost.getValue();
}

// -- Scores of the plain abilities --

double ZevurovInspection::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (holdsInfluenceBack()) {
        return 0.0;
    }
    double score = 0.0;
    for (const Building* building : targetTile->getBuildings()) {
        if (building->isConstructed() && !building->getType().hasTrait("Headquarters")) {
            score += 0.25;
        }
    }
    return score;
}

double PurchasePopulation::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const City* city = targetTile->getCity();
    if (holdsInfluenceBack() || city == nullptr) {
        return 0.0;
    }
    return city->getResources().getPopulation() < city->getPopulationRequired() ? 1.0 : 0.0;
}

// -- LumveyRedoubt --

LumveyRedoubt::LumveyRedoubt(World& world) : GenericPlayerAbility(world), typeData(std::make_shared<Data>()) {}

LumveyRedoubt::LumveyRedoubt(const LumveyRedoubt& other) = default;

LumveyRedoubt::~LumveyRedoubt() = default;

void LumveyRedoubt::deserializeNode(const Node& node)
{
    if (node.first == "minCityDistance") {
        const auto distance = readValue<std::int32_t>(node.second);
        // The tiles' range lists reach 8 steps.
        if (distance < 1 || distance > 9) {
            FERUN_THROW("Invalid minCityDistance " + std::to_string(distance) + ": it must lie from 1 to 9.");
        }
        typeData->minCityDistance = distance;
        return;
    }
    GenericPlayerAbility::deserializeNode(node);
}

bool LumveyRedoubt::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const auto range = static_cast<std::uint32_t>(typeData->minCityDistance - 1);
    for (const Tile* near : targetTile->getTilesInRange(range, 0)) {
        const City* city = near->getCity();
        if (city != nullptr && &city->getTile() == near) {
            return false;
        }
    }
    return GenericPlayerAbility::isValid(targetTile);
}

double LumveyRedoubt::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return scoreSite(*targetTile);
}

// -- LitanyOfTheDizivuzuvaviv --

std::int32_t LitanyOfTheDizivuzuvaviv::getRank() const
{
    std::int32_t rank = -1;
    for (const Unit* unit : unitsOf(getPlayer())) {
        if (rank >= data->rankMax) {
            break;
        }
        if (unit->getTraits().find("Torvaskelandrites/CanticlesOfTheCorvandel") != nullptr) {
            ++rank;
        }
    }
    return rank;
}

bool LitanyOfTheDizivuzuvaviv::isUnlocked() const
{
    return data->requiredUpgrade == nullptr || upgradesOf(getPlayer()).contains(*data->requiredUpgrade);
}

bool LitanyOfTheDizivuzuvaviv::hasValidTarget() const { return getRank() >= 0 && Action::hasValidTarget(); }

// -- The target-cost abilities --

double ConvertWildlife::getTargetCost(const Tile& targetTile) const
{
    Unit* unit = targetTile.getUnit();
    if (unit == nullptr) {
        return 0.0;
    }
    const UnitType& type = unit->getType();
    const ModifierParameters parameters(*unit);
    const double costs = type.getBiomassCost(parameters) + type.getEnergyCost(parameters) + type.getFoodCost(parameters) +
                         type.getInfluenceCost(parameters) + type.getOreCost(parameters) +
                         type.getPopulationCost(parameters) + type.getRequisitionsCost(parameters);
    return 3.0 * (1.0 + 0.1 * unit->getLevel()) * costs;
}

double ConvertWildlife::getScore(const Tile* targetTile) const
{
    const Unit* unit = unitOn(targetTile);
    return unit == nullptr || holdsInfluenceBack() ? 0.0 : getStrengthScore(*unit);
}

double ForTheKethravelon::getTargetCost(const Tile& targetTile) const
{
    const Unit* unit = targetTile.getUnit();
    if (unit == nullptr) {
        return 0.0;
    }
    return evaluateInfluenceCost(unit->getMorale() * unit->getCurrentValue() / (1.0 + 2.0 * 0.05 * unit->getLevel()) *
                                 10.0);
}

double ForTheKethravelon::getScore(const Tile* targetTile) const
{
    const Unit* unit = unitOn(targetTile);
    return unit == nullptr || holdsInfluenceBack() ? 0.0 : getStrengthScore(*unit);
}

double InstallSupportSystem::getTargetCost(const Tile& targetTile) const
{
    const Unit* unit = targetTile.getUnit();
    return unit != nullptr ? evaluateInfluenceCost(12.0 * unit->getType().getValue()) : 0.0;
}

double Icon::getTargetCost(const Tile& targetTile) const
{
    const Unit* unit = targetTile.getUnit();
    return unit != nullptr ? evaluateInfluenceCost(12.0 * unit->getType().getValue()) : 0.0;
}

double Icon::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* unit = targetTile->getUnit();
    return unit != nullptr ? getStrengthScore(*unit) : 0.0;
}

double Mark::getTargetCost(const Tile& targetTile) const
{
    const Unit* unit = targetTile.getUnit();
    return unit != nullptr ? evaluateInfluenceCost(12.0 * unit->getType().getValue()) : 0.0;
}

double Mark::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* unit = targetTile->getUnit();
    return unit != nullptr ? getStrengthScore(*unit) : 0.0;
}

double SubvertCity::getTargetCost(const Tile& targetTile) const
{
    const City* city = targetTile.getCity();
    return city != nullptr ? 10.0 * city->getResources().getPopulation() : 0.0;
}

double SubvertCity::getScore(const Tile* targetTile) const
{
    const City* city = targetTile->getCity();
    if (unitOn(targetTile) == nullptr || holdsInfluenceBack() || city == nullptr) {
        return 0.0;
    }
    return city->getResources().getPopulation() / 12.0 + 0.5;
}

} // namespace brennix::world::action
