#include "Brennix/World/Condition/TileConditions.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Condition/RangedDamageReductionCondition.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>

namespace brennix::world {

void TileConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "affiliatedCity") {
        addNew<AffiliatedCityCondition>(node);
    } else if (key == "buildingSlotsRemaining") {
        addNew<BuildingSlotsRemainingCondition>(node);
    } else if (key == "explorable") {
        addNew<ExplorableCondition>(node);
    } else if (key == "feature") {
        addNew<FeatureCondition>(node);
    } else if (key == "featureCategory") {
        addNew<FeatureCategoryCondition>(node);
    } else if (key == "food") {
        addNew<FoodCondition>(node);
    } else if (key == "land") {
        addNew<LandCondition>(node);
    } else if (key == "noEnemyCity") {
        addNew<NoEnemyCityCondition>(node);
    } else if (key == "noEnemyPlayer") {
        addNew<NoEnemyPlayerCondition>(node);
    } else if (key == "noEnemyUnit") {
        addNew<NoEnemyUnitCondition>(node);
    } else if (key == "noFeature") {
        addNew<NoFeatureCondition>(node);
    } else if (key == "noFeatureCategory") {
        addNew<NoFeatureCategoryCondition>(node);
    } else if (key == "noUnit") {
        addNew<NoUnitCondition>(node);
    } else if (key == "rangedDamageReduction") {
        addNew<RangedDamageReductionCondition>(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

bool TileConditions::matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const
{
    const Tile* tile = parameters.building->getTile();
    FERUN_ASSERT(tile);
    return matchesTile(TileConditionParameters(*tile), askingPlayer);
}

bool TileConditions::matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const
{
    const Tile* tile = parameters.unit->findTile();
    FERUN_ASSERT(tile);
    return matchesTile(TileConditionParameters(*tile), askingPlayer);
}

bool TileConditions::matchesPlayer(const PlayerConditionParameters&, const Player*) const { return true; }

bool TileConditions::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    return matchesTile(TileConditionParameters(parameters.getTile()), askingPlayer);
}

bool TileConditions::matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const
{
    const Unit* unit = parameters.weapon->findUnit();
    FERUN_ASSERT(unit);
    const Tile* tile = unit->findTile();
    FERUN_ASSERT(tile);
    return matchesTile(TileConditionParameters(*tile), askingPlayer);
}

namespace {

bool isEnemyOf(const Player& player, const Player* askingPlayer)
{
    return relationsOf(player).isEnemy(askingPlayer);
}

const FeatureType* readFeatureType(World& world, const ferun::core::Serializable::Node& node)
{
    const std::string& key = ferun::core::Serializable::getNodeName(node);
    if (key != "name") {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
    return &featureTypeManagerOf(world).get(ferun::core::Serializable::getNodeText(node), true);
}

FeatureCategory readCategory(const ferun::core::Serializable::Node& node)
{
    const std::string& key = ferun::core::Serializable::getNodeName(node);
    if (key != "name") {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
    return FeatureType::getCategory(ferun::core::Serializable::getNodeText(node));
}

} // namespace

bool TileConditions::AffiliatedCityCondition::matchesTile(const TileConditionParameters& parameters,
                                                          const Player* askingPlayer) const
{
    const City* city = parameters.tile->getCity();
    return askingPlayer != nullptr && city != nullptr && city->findPlayer() == askingPlayer;
}

bool TileConditions::BuildingSlotsRemainingCondition::matchesTile(const TileConditionParameters& parameters,
                                                                  const Player* askingPlayer) const
{
    if (askingPlayer == nullptr) {
        return false;
    }
    // A signed difference: a tile whose buildings take more slots than it now offers has none left.
    const std::int64_t offered = parameters.tile->getBuildingSlots(const_cast<Player*>(askingPlayer));
    const std::int64_t remaining = offered - static_cast<std::int64_t>(parameters.tile->getUsedBuildingSlots());
    return matchesValue(static_cast<double>(remaining > 0 ? remaining : 0));
}

bool TileConditions::ExplorableCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return parameters.tile->isExplorable();
}

void TileConditions::FeatureCondition::deserializeNode(const Node& node)
{
    featureType = readFeatureType(getWorld(), node);
}

const FeatureType& TileConditions::FeatureCondition::getFeatureType() const
{
    FERUN_ASSERT(featureType);
    return *featureType;
}

bool TileConditions::FeatureCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return parameters.tile->getFeature(getFeatureType()) != nullptr;
}

void TileConditions::NoFeatureCondition::deserializeNode(const Node& node)
{
    featureType = readFeatureType(getWorld(), node);
}

const FeatureType& TileConditions::NoFeatureCondition::getFeatureType() const
{
    FERUN_ASSERT(featureType);
    return *featureType;
}

bool TileConditions::NoFeatureCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return parameters.tile->getFeature(getFeatureType()) == nullptr;
}

void TileConditions::FeatureCategoryCondition::deserializeNode(const Node& node) { category = readCategory(node); }

bool TileConditions::FeatureCategoryCondition::matchesTile(const TileConditionParameters& parameters,
                                                           const Player*) const
{
    return parameters.tile->getFeatureByCategory(category) != nullptr;
}

void TileConditions::NoFeatureCategoryCondition::deserializeNode(const Node& node) { category = readCategory(node); }

bool TileConditions::NoFeatureCategoryCondition::matchesTile(const TileConditionParameters& parameters,
                                                             const Player*) const
{
    return parameters.tile->getFeatureByCategory(category) == nullptr;
}

bool TileConditions::FoodCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.tile->getAttributeValue<attribute::Food>(0.0));
}

bool TileConditions::LandCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return parameters.tile->getLevel() >= 2;
}

bool TileConditions::NoEnemyCityCondition::matchesTile(const TileConditionParameters& parameters,
                                                       const Player* askingPlayer) const
{
    if (askingPlayer == nullptr) {
        return false;
    }
    const City* city = parameters.tile->getCity();
    return city == nullptr || !isEnemyOf(city->getPlayer(), askingPlayer);
}

bool TileConditions::NoEnemyPlayerCondition::matchesTile(const TileConditionParameters& parameters,
                                                         const Player* askingPlayer) const
{
    if (askingPlayer == nullptr) {
        return false;
    }
    return parameters.outpostPlayer == nullptr || !isEnemyOf(*parameters.outpostPlayer, askingPlayer);
}

bool TileConditions::NoEnemyUnitCondition::matchesTile(const TileConditionParameters& parameters,
                                                       const Player* askingPlayer) const
{
    const Unit* unit = parameters.tile->getUnit();
    if (unit == nullptr) {
        return true;
    }
    // Like its siblings, it cannot vouch for anyone without an asking player.
    return askingPlayer != nullptr && !isEnemyOf(unit->getPlayer(), askingPlayer);
}

bool TileConditions::NoUnitCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return parameters.tile->getUnit() == nullptr;
}

} // namespace brennix::world
