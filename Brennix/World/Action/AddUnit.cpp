#include "Brennix/World/Action/AddUnit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/UnitType.h"

namespace brennix::world::action {

AddUnit::AddUnit(const UnitType& type)
    : Action(type.getWorld()), typeData(std::make_shared<Data>(Data{&type}))
{
    data->executeImmediately = true;
    data->variantName = type.getName();
    data->selectableTarget = true;
    data->baseName = brennix::action::addUnit;
    updateTypeName();
    data->visible = false;
}

AddUnit::AddUnit(const AddUnit& other) = default;

AddUnit::~AddUnit() = default;

} // namespace brennix::world::action
