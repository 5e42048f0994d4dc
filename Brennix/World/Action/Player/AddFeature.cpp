#include "Brennix/World/Action/Player/AddFeature.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

AddFeature::AddFeature(const FeatureType& type)
    : Action(type.getWorld()), typeData(std::make_shared<Data>(Data{&type}))
{
    data->executeImmediately = true;
    data->variantName = type.getName();
    data->selectableTarget = true;
    data->baseName = brennix::action::addFeature;
    updateTypeName();
    data->visible = false;
}

AddFeature::AddFeature(const AddFeature& other) = default;

AddFeature::~AddFeature() = default;

void AddFeature::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    World& world = getWorld();
    FeatureManager& manager = featureManagerOf(world);
    Feature& feature = *manager.add(std::make_unique<Feature>(target, getFeatureType(), &getPlayer()));
    manager.getListeners().send(FeatureAddedMessage(feature, world));
    target.setUpdated();
}

bool AddFeature::isValid(const Tile* target) const { return target->getFeature(getFeatureType()) == nullptr; }

} // namespace brennix::world::action
