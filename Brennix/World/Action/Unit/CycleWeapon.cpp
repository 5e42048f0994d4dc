#include "Brennix/World/Action/Unit/CycleWeapon.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::action {

CycleWeapon::CycleWeapon(World& world) : UnitAction(world), cycleData(std::make_shared<Data>())
{
    getUnitData().consumedActionPoints = 0.0;
    getUnitData().requiredActionPoints = 0.0;
    getUnitData().consumedMovement = 0.0;
    data->disableable = true;
    data->executeImmediately = true;
}

CycleWeapon::CycleWeapon(const CycleWeapon& other) = default;

CycleWeapon::~CycleWeapon() = default;

void CycleWeapon::deserializeNode(const Node& node)
{
    if (node.first != "weaponSlotNames") {
        UnitAction::deserializeNode(node);
        return;
    }
    std::vector<std::string> names;
    const std::string& value = node.second.data();
    std::size_t position = 0;
    while (position < value.size()) {
        const std::size_t start = value.find_first_not_of(" \t\r\n", position);
        if (start == std::string::npos) {
            break;
        }
        const std::size_t end = std::min(value.find_first_of(" \t\r\n", start), value.size());
        names.push_back(value.substr(start, end - start));
        position = end;
    }
    cycleData->weaponSlotNames = std::move(names);
}

void CycleWeapon::deserialize(const Node& node)
{
    UnitAction::deserialize(node);
    // Cycling steps through the list modulo its size: a list without a name cannot cycle.
    if (cycleData->weaponSlotNames.empty()) {
        FERUN_THROW("Invalid node \"weaponSlotNames\".");
    }
}

void CycleWeapon::serialize(ferun::core::Packet& packet) const
{
    UnitAction::serialize(packet);
    if (serializerPassOf(getWorld()) == 1) {
        packet.encode(static_cast<std::uint8_t>(activeWeaponIndex));
    }
}

void CycleWeapon::deserialize(ferun::core::Packet& packet)
{
    UnitAction::deserialize(packet);
    if (serializerPassOf(getWorld()) != 1 || !packet.isValid()) {
        return;
    }
    std::uint8_t index = 0;
    packet.decode(index);
    if (!packet.isValid()) {
        return;
    }
    activeWeaponIndex = index < cycleData->weaponSlotNames.size() ? index : 0;
}

void CycleWeapon::execute(Tile*) { cycleWeapon(); }

void CycleWeapon::cycleWeapon()
{
    const std::vector<std::string>& names = cycleData->weaponSlotNames;
    FERUN_ASSERT(!names.empty());
    activeWeaponIndex = static_cast<std::uint32_t>((activeWeaponIndex + 1) % names.size());
    Unit& unit = getUnit();
    World& world = getWorld();
    WeaponManager& manager = weaponManagerOf(world);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Weapon* weapon = unit.getWeapon(names[i]);
        FERUN_ASSERT(weapon);
        weapon->setEnabled(i == activeWeaponIndex);
        // Each switch is announced at once, in the order of the names; a preview's weapons
        // (parked, without an id of their own) are not.
        if (!isWorldTemporary(world) && manager.find(weapon->getID()) == weapon) {
            manager.getListeners().send(WeaponUpdatedMessage(*weapon, world));
        }
    }
    unit.updateEnabledWeapons();
    setUpdated();
}

Weapon& CycleWeapon::getActiveWeapon() const
{
    FERUN_ASSERT(activeWeaponIndex < cycleData->weaponSlotNames.size());
    Weapon* weapon = getUnit().getWeapon(cycleData->weaponSlotNames[activeWeaponIndex]);
    FERUN_ASSERT(weapon);
    return *weapon;
}

std::string CycleWeapon::getDefaultIcon() const
{
    if (findActor() == nullptr) {
        return UnitAction::getDefaultIcon();
    }
    return getActiveWeapon().getType().getIcon();
}

std::string CycleWeapon::getFlavor() const
{
    if (findActor() == nullptr) {
        return UnitAction::getFlavor();
    }
    return getActiveWeapon().getFlavor();
}

std::string CycleWeapon::getProperties() const
{
    std::string text = UnitAction::getProperties();
    if (!text.empty()) {
        text += "<br/><br/>";
    }
    const Unit* unit = findUnit();
    const std::vector<std::string>& names = cycleData->weaponSlotNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Weapon* weapon = unit != nullptr ? unit->getWeapon(names[i]) : nullptr;
        text += "<icon texture='GUI/Bullet'/>";
        if (i != activeWeaponIndex) {
            text += "<style color='GUI/Disabled'/>";
        }
        text += (weapon != nullptr ? weapon->getName() : names[i]) + "<style color='Default'/><br/>";
    }
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

CycleWeaponOnUse::CycleWeaponOnUse(World& world) : CycleWeapon(world)
{
    data->disableable = false;
    data->passive = true;
}

void CycleWeaponOnUse::onWeaponsUsed(const std::vector<Weapon*>& weapons)
{
    if (!isEnabled()) {
        return;
    }
    const Weapon* active = &getActiveWeapon();
    if (std::find(weapons.begin(), weapons.end(), active) != weapons.end()) {
        cycleWeapon();
    }
}

} // namespace brennix::world::action
