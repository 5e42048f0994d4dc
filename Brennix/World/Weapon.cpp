#include "Brennix/World/Weapon.h"

#include "Brennix/World/Action/Action.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/WeaponModel.h"
#include "Brennix/World/WeaponModelFactory.h"
#include "Brennix/World/WeaponType.h"
#include "Brennix/World/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

std::unique_ptr<WeaponModel> copyModel(const WeaponModel* model)
{
    if (model == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Model> copy = model->clone();
    return std::unique_ptr<WeaponModel>(static_cast<WeaponModel*>(copy.release()));
}

} // namespace

Weapon::Data::Data() = default;

Weapon::Data::~Data() = default;

Weapon::Weapon(World& world) : Entity(world), data(std::make_shared<Data>()) {}

Weapon::Weapon(const WeaponType& type, std::uint32_t count) : Weapon(type.getWorld())
{
    data->count = count;
    data->type = &type;
    data->model = copyModel(type.getModel());
}

Weapon::Weapon(const Weapon& other)
    : Entity(other), Attributable(other), ferun::core::Serializable(other), action(other.action), data(other.data),
      enabled(other.enabled), slotIndex(other.slotIndex), unit(other.unit)
{
}

Weapon::~Weapon() = default;

const WeaponType& Weapon::getType() const
{
    FERUN_ASSERT(data->type);
    return *data->type;
}

void Weapon::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "count") {
        data->count = readValue<std::uint32_t>(value);
    } else if (key == "enabled") {
        enabled = readValue<bool>(value);
    } else if (key == "name") {
        data->type = &getWorld().getWeaponTypeManager().get(value.data(), true);
        if (data->type->getModel() != nullptr) {
            data->model = copyModel(data->type->getModel());
        }
    } else if (key == "requiredUpgrade") {
        data->requiredUpgrade = &getWorld().getUpgradeManager().get(value.data(), true);
    } else if (key == "slotName") {
        data->slotName = value.data();
    } else if (key == "model") {
        FERUN_ASSERT(data->type);
        for (const Node& child : value) {
            if (child.first == "<xmlattr>") {
                continue;
            }
            if (data->model == nullptr) {
                data->model = WeaponModelFactory::create(child);
            } else {
                data->model->deserialize(child);
                FERUN_ASSERT_MSG(data->model->getMesh().empty() || !data->model->getMaterial().empty(),
                                 "Weapon with mesh \"" + data->model->getMesh() + "\" needs a material.");
            }
            break;
        }
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

void Weapon::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (data->type != nullptr) {
        data->type->modify(attribute, parameters);
    }
    if (action != nullptr) {
        action->modify(attribute, parameters);
    }
}

} // namespace brennix::world
