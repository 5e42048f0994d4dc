#include "Brennix/World/Action/AddBuilding.h"

#include "Brennix/Constants.h"
#include "Brennix/World/BuildingType.h"

namespace brennix::world::action {

AddBuilding::AddBuilding(const BuildingType& type)
    : Action(type.getWorld()), typeData(std::make_shared<Data>(Data{&type}))
{
    data->executeImmediately = true;
    data->variantName = type.getName();
    data->selectableTarget = true;
    data->baseName = brennix::action::addBuilding;
    updateTypeName();
    data->visible = false;
}

AddBuilding::AddBuilding(const AddBuilding& other) = default;

AddBuilding::~AddBuilding() = default;

} // namespace brennix::world::action
