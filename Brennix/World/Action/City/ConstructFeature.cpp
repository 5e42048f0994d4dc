#include "Brennix/World/Action/City/ConstructFeature.h"

#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

ConstructFeature::ConstructFeature(World& world) : Build(world), typeData(std::make_shared<Data>())
{
    data->selectableTarget = true;
}

ConstructFeature::ConstructFeature(const ConstructFeature& other) = default;

ConstructFeature::~ConstructFeature() = default;

void ConstructFeature::deserialize(const Node& node)
{
    Build::deserialize(node);
    registerUnlock(getFeatureType());
}

void ConstructFeature::deserializeNode(const Node& node)
{
    if (node.first == "duration") {
        typeData->duration = readValue<double>(node.second);
    } else if (node.first == "feature") {
        typeData->featureType = &featureTypeManagerOf(getWorld()).get(node.second.data(), true);
        data->variantName = typeData->featureType->getName();
        updateTypeName();
    } else {
        Build::deserializeNode(node);
    }
}

const FeatureType& ConstructFeature::getFeatureType() const
{
    if (typeData->featureType == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->featureType"));
    }
    return *typeData->featureType;
}

const Hintable& ConstructFeature::getBuildable() const { return getFeatureType(); }

const BuildableResource* ConstructFeature::findBuildableType() const { return &getFeatureType(); }

std::string ConstructFeature::getDefaultIcon() const { return getFeatureType().getIcon(); }

void ConstructFeature::end()
{
    BuildingGroup& group = getBuildingGroup();
    Tile* tile = group.getCurrentOrder().target;
    FERUN_ASSERT(tile);
    Player* player = group.findPlayer();
    FERUN_ASSERT(player);
    World& world = getWorld();
    FeatureManager& features = featureManagerOf(world);
    Feature& feature = *features.add(std::make_unique<Feature>(*tile, getFeatureType(), player));
    feature.setDuration(typeData->duration);
    features.getListeners().send(FeatureAddedMessage(feature, world));
    Build::end();
    tile->setUpdated();
    group.endOrder();
    features.getListeners().send(FeatureConstructedMessage(feature, world));
}

bool ConstructFeature::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return targetTile->getCity() == &getBuildingGroup().getCity() && targetTile->getFeature(getFeatureType()) == nullptr;
}

std::string ConstructFeature::getHint(const HintParameters& parameters) const
{
    // A feature is no hint of its own: its type speaks for it.
    return getFeatureType().getHint(ProduceUnit::withAction(*this, parameters));
}

} // namespace brennix::world::action
