#include "Brennix/World/Action/Player/DeployUnit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

namespace {

// Units of types with this trait gather resources from the features around them.
const std::string harvesterTrait = "HarvestResourceFeatures";

} // namespace

DeployUnit::DeployUnit(World& world) : Action(world), typeData(std::make_shared<Data>())
{
    data->durationInSeconds = 60.0;
    data->selectableTarget = true;
}

DeployUnit::DeployUnit(const DeployUnit& other) = default;

DeployUnit::~DeployUnit() = default;

void DeployUnit::deserializeNode(const Node& node)
{
    if (node.first == "unit") {
        typeData->unitType = &unitTypeManagerOf(getWorld()).get(node.second.data(), true);
        data->variantName = typeData->unitType->getName();
        updateTypeName();
        return;
    }
    Action::deserializeNode(node);
}

const UnitType& DeployUnit::getUnitType() const
{
    if (typeData->unitType == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->unitType"));
    }
    return *typeData->unitType;
}

std::string DeployUnit::getDefaultIcon() const { return getUnitType().getIcon(); }

std::string DeployUnit::getName() const
{
    const std::string& pattern = languageOf(getWorld()).get("Actions/" + data->baseName, true);
    const ResourceHintable& type = getUnitType();
    try {
        boost::format format(pattern);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        format % type.getName();
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText("Actions/" + data->baseName, "\"Actions/" + data->baseName + "\": " + error.what());
        return pattern;
    }
}

double DeployUnit::getInfluenceCost(const ModifierParameters& parameters) const
{
    double cost = Action::getInfluenceCost(parameters);
    if (data->scaleInfluenceCost) {
        const UnitType& type = getUnitType();
        double owned = 0.0;
        for (const Unit* unit : unitsOf(getPlayer())) {
            if (unit->findType() == &type) {
                owned += 1.0;
            }
        }
        cost *= owned;
    }
    return cost;
}

bool DeployUnit::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    if (!seesTile(player, *targetTile)) {
        return false;
    }
    const Conditions* conditions = getBeginTarget(0).getConditions();
    if (conditions == nullptr) {
        return true;
    }
    if (const Unit* unit = targetTile->getUnit()) {
        return conditions->matchesUnit(UnitConditionParameters(*unit), &player);
    }
    return conditions->matchesTile(TileConditionParameters(*targetTile), &player);
}

void DeployUnit::begin()
{
    Tile* target = getActor().getCurrentOrder().target;
    if (target == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("getActor().getOrder().getTargetTile()"));
    }
    tileOccupiedAtBegin = target->getUnit() != nullptr;
    addAffectedTile(*target);
}

void DeployUnit::end()
{
    Actor& actor = getActor();
    Tile* tile = actor.getCurrentOrder().target;
    FERUN_ASSERT(tile);
    Player& player = actor.getPlayer();
    // A unit that arrived on the tile during the order keeps it: nothing is deployed and the
    // player is paid back.
    if (!tileOccupiedAtBegin && tile->getUnit() != nullptr) {
        refundCost();
        actor.endOrder();
        return;
    }
    World& world = getWorld();
    UnitManager& units = unitManagerOf(world);
    Unit& unit = *units.add(std::make_unique<Unit>(getUnitType(), player, *tile, nullptr));
    unit.setActionPoints(0.0);
    unit.setMovement(0.0);
    units.getListeners().send(UnitAddedMessage(unit, world));
    unit.setOrderByActionName("Appear", nullptr);
    markResourcesChanged(player);
    invalidateVisibilityOfAllPlayers(player);
    actor.endOrder();
}

std::string DeployUnit::getHint(const HintParameters& parameters) const
{
    if (findActor() == nullptr) {
        return Action::getHint(parameters);
    }
    return ProduceUnit::getUnitHint(*this, getUnitType(), getPlayer(), nullptr, parameters);
}

double DeployUnit::getScore(const Tile* targetTile) const
{
    const UnitType& type = getUnitType();
    if (!type.hasTrait(harvesterTrait)) {
        return 0.0;
    }
    FERUN_ASSERT(targetTile);
    if (targetTile->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr) {
        return 0.0;
    }
    const Player& player = getPlayer();
    const bool seeing = isWorldLive(getWorld());
    double sum = 0.0;
    for (const Tile* neighbor : targetTile->getNeighborsInRangeCached(1)) {
        if (neighbor->getFeatureByCategory(FeatureCategory::Resource) == nullptr) {
            continue;
        }
        if (seeing && !seesTile(player, *neighbor)) {
            continue;
        }
        sum += neighbor->getResourceYield(player);
    }
    if (sum == 0.0) {
        return 0.0;
    }
    const std::vector<City*> cities = citiesOf(player);
    if (cities.empty()) {
        return 0.0;
    }
    const Tile& reference = cities.front()->getTile();
    const std::uint32_t distance = targetTile->getDistance(reference);
    if (targetTile == &reference || distance <= 2) {
        return 0.0;
    }
    return std::min(sum * std::pow(0.9, distance * 0.0625), 1.0);
}

DeployFortress::DeployFortress(World& world) : DeployUnit(world)
{
    // The fortress type is looked up by its name when the action is made.
    const UnitType* fortress = unitTypeManagerOf(world).find("Halvorenites/StrongholdOfVantrels");
    if (fortress != nullptr) {
        const Node node{"unit", boost::property_tree::ptree(fortress->getName())};
        DeployUnit::deserializeNode(node);
    }
}

} // namespace brennix::world::action
