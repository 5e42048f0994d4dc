#include "Brennix/World/Action/AddFeature.h"

#include "Brennix/Constants.h"
#include "Brennix/World/FeatureType.h"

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

} // namespace brennix::world::action
