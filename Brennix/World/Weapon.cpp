#include "Brennix/World/Weapon.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/WeaponModel.h"
#include "Brennix/World/WeaponModelFactory.h"
#include "Brennix/World/WeaponType.h"
#include "Brennix/World/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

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

Weapon::Weapon(World& world) : Entity(world), Traitable(world), data(std::make_shared<Data>()) {}

Weapon::Weapon(const WeaponType& type, std::uint32_t count) : Weapon(type.getWorld())
{
    data->count = count;
    data->type = &type;
    data->model = copyModel(type.getModel());
}

Weapon::Weapon(const Weapon& other)
    : Entity(other), Attributable(other), Traitable(other.getWorld()), ferun::core::Serializable(other), action(other.action), data(other.data),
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
    if (unit != nullptr && (data->type == nullptr || data->type->isAttributesModifiedByUnit())) {
        unit->modify(attribute, parameters);
    }
    if (data->type != nullptr) {
        data->type->modify(attribute, parameters);
    }
    if (action != nullptr) {
        action->modify(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
}

namespace {

std::uint32_t toCount(double value) { return value <= 0.0 || std::isnan(value) ? 0 : static_cast<std::uint32_t>(value); }

} // namespace

std::uint32_t Weapon::getRangeMax() const { return toCount(getAttributeValue<attribute::RangeMax>(1.0)); }
std::uint32_t Weapon::getRangeMin() const { return toCount(getAttributeValue<attribute::RangeMin>(1.0)); }

bool Weapon::isMelee() const { return getTraits().get(trait::melee) != nullptr; }

bool Weapon::canAttack(const Tile& from, const Unit* target, const Tile& targetTile, bool requireVisible) const
{
    if (!enabled || unit == nullptr) {
        return false;
    }
    const std::uint32_t distance = from.getDistance(targetTile);
    if (distance < getRangeMin() || distance > getRangeMax()) {
        return false;
    }
    if (target != nullptr && requireVisible && !target->isKnownTo(unit->getPlayer())) {
        return false;
    }
    if (isMelee()) {
        return from.isInMeleeReach(targetTile, *unit, target);
    }
    bool visible = false;
    bool explored = false;
    from.traceLineOfSight(targetTile, getRangeMax(), visible, explored, unit, target);
    return visible;
}

double Weapon::getExpectedDamage(const Tile& from, const Unit& target, const Tile& targetTile) const
{
    if (!canAttack(from, &target, targetTile, false)) {
        return 0.0;
    }
    return getAttributeValue<attribute::Damage>(0.0) * getAttributeValue<attribute::Attacks>(1.0);
}

} // namespace brennix::world
