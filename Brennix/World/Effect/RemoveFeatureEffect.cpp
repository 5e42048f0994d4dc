#include "Brennix/World/Effect/RemoveFeatureEffect.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void RemoveFeatureEffect::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "name") {
        featureType = &featureTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        TileEffect::deserializeNode(node);
    }
}

const FeatureType& RemoveFeatureEffect::getFeatureType() const
{
    FERUN_ASSERT(featureType);
    return *featureType;
}

void RemoveFeatureEffect::affect(Tile& tile, const ModifierParameters&) const
{
    Feature* feature = tile.getFeature(getFeatureType());
    if (feature == nullptr) {
        return;
    }
    World& world = getWorld();
    FeatureManager& manager = featureManagerOf(world);
    // Destroying the feature takes it off its tile.
    std::unique_ptr<Feature> owned = manager.take(feature->getID());
    if (owned != nullptr && isWorldLive(world)) {
        manager.getListeners().send(FeatureRemovedMessage(*owned, world));
    }
}

} // namespace brennix::world
