#include "Brennix/World/Action/City/ClearTile.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world::action {

ClearTile::ClearTile(World& world) : BuildingGroupAction(world)
{
    data->costScalesWithPace = true;
    data->selectableTarget = true;
}

void ClearTile::end()
{
    BuildingGroup& group = getBuildingGroup();
    Tile* target = group.getCurrentOrder().target;
    Feature* feature = target != nullptr ? getClearableFeature(*target, getPlayer()) : nullptr;
    if (feature != nullptr) {
        announceTileCleared(notificationManagerOf(getWorld()), group.getCity(), feature->getType(), *target);
        clearFeature(*feature);
    }
    group.endOrder();
}

double ClearTile::getScore(const Tile* target) const
{
    FERUN_ASSERT(target);
    if (target->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr) {
        return 1.0;
    }
    if (const City* city = target->getCity(); city != nullptr && city->getBuildingSlotsRemaining() == 0) {
        return 0.25;
    }
    return 0.0;
}

bool ClearTile::isValid(const Tile* target) const
{
    FERUN_ASSERT(target);
    return target->getCity() == &getCity() && getClearableFeature(*target, getPlayer()) != nullptr;
}

void ClearTile::advanceProduction() { addProgress(getProductionPerTurn()); }

double ClearTile::getRequiredProduction() const { return std::min(getProductionCost(getModifierParameters()), 64.0); }

Feature* ClearTile::getClearableFeature(const Tile& tile, const Player& player)
{
    FeatureTypeManager& types = featureTypeManagerOf(tile.getWorld());
    if (Feature* mines = tile.getFeature(types.get("ClusterMines", true))) {
        return mines;
    }
    if (!factionOf(player).usesBiomass()) {
        if (Feature* bedrock = tile.getFeatureByCategory(FeatureCategory::Bedrock)) {
            return bedrock;
        }
    }
    if (Feature* weed = tile.getFeatureByCategory(FeatureCategory::WireWeed)) {
        return weed;
    }
    if (Feature* site = tile.getFeature(types.get("HolySite", true))) {
        return site;
    }
    if (Feature* ruins = tile.getFeatureByCategory(FeatureCategory::HegemonRuins)) {
        return ruins;
    }
    return tile.getFeatureByCategory(FeatureCategory::Forest);
}

void ClearTile::clearFeature(Feature& feature)
{
    Tile& tile = feature.getTile();
    World& world = tile.getWorld();
    FeatureManager& manager = featureManagerOf(world);
    tile.setUpdated();
    if (feature.getType().getCategory() == FeatureCategory::Forest) {
        const FeatureType& brush = featureTypeManagerOf(world).get("LightBrush", true);
        Feature& left = *manager.add(std::make_unique<Feature>(tile, brush, &neutralPlayerOf(world)));
        manager.getListeners().send(FeatureAddedMessage(left, world));
    }
    std::unique_ptr<Feature> owned = manager.take(feature.getID());
    if (owned != nullptr) {
        manager.getListeners().send(FeatureRemovedMessage(*owned, world));
    }
}

} // namespace brennix::world::action
