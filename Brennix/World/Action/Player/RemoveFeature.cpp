#include "Brennix/World/Action/Player/RemoveFeature.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

RemoveFeature::RemoveFeature(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->baseName = brennix::action::removeFeature;
    updateTypeName();
    data->visible = false;
}

void RemoveFeature::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    Feature& newest = *target.getFeatures().back();
    World& world = getWorld();
    FeatureManager& manager = featureManagerOf(world);
    std::unique_ptr<Feature> owned = manager.take(newest.getID());
    if (owned != nullptr) {
        manager.getListeners().send(FeatureRemovedMessage(*owned, world));
    }
    // Destroying the feature takes it off the tile.
    owned.reset();
    target.setUpdated();
}

bool RemoveFeature::isValid(const Tile* target) const { return !target->getFeatures().empty(); }

} // namespace brennix::world::action
