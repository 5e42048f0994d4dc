#include "Brennix/World/Action/Unit/WeaponAction.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

WeaponAction::WeaponAction(World& world) : UnitAction(world), weaponData(std::make_shared<Data>()) {}

WeaponAction::WeaponAction(const WeaponAction& other) = default;

WeaponAction::~WeaponAction() = default;

void WeaponAction::deserializeNode(const Node& node)
{
    if (node.first == "weaponSlotName") {
        weaponData->weaponSlotName = node.second.data();
    } else {
        UnitAction::deserializeNode(node);
    }
}

void WeaponAction::deserialize(const Node& node)
{
    UnitAction::deserialize(node);
    data->variantName = weaponData->weaponSlotName;
    updateTypeName();
}

void WeaponAction::setActor(Actor* next)
{
    UnitAction::setActor(next);
    const Unit* unit = findUnit();
    weapon = unit != nullptr ? unit->getWeapon(weaponData->weaponSlotName) : nullptr;
    setEnabled(isEnabled());
}

Weapon* WeaponAction::getWeapon() const
{
    FERUN_ASSERT(weapon);
    return weapon;
}

std::string WeaponAction::getDefaultIcon() const
{
    if (weapon == nullptr) {
        return UnitAction::getDefaultIcon();
    }
    return weapon->getType().getIcon();
}

std::string WeaponAction::getName() const
{
    if (usesOwnTexts() || weapon == nullptr) {
        return UnitAction::getName();
    }
    return decorateName(weapon->getName());
}

std::string WeaponAction::getDescription() const
{
    if (usesOwnTexts() || weapon == nullptr) {
        return UnitAction::getDescription();
    }
    return weapon->getDescription();
}

std::string WeaponAction::getFlavor() const
{
    if (usesOwnTexts() || weapon == nullptr) {
        return UnitAction::getFlavor();
    }
    return weapon->getType().getFlavor();
}

std::string WeaponAction::getProperties() const
{
    std::string text = UnitAction::getProperties();
    if (!text.empty()) {
        text += "<br/><br/>";
    }
    if (weapon != nullptr) {
        // The weapon answers as the action's: objects made meanwhile wait for the scope's end.
        TemporaryScope scope(getWorld());
        action::Action* previous = weapon->getAction();
        weapon->setAction(const_cast<WeaponAction*>(this));
        text += weapon->getProperties();
        weapon->setAction(previous);
    }
    return text;
}

} // namespace brennix::world::action
