#include "Brennix/World/Action/Unit/ToggleWeapon.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Entity/WorldQueries.h"

namespace brennix::world::action {

ToggleWeapon::ToggleWeapon(World& world) : WeaponAction(world) { data->passive = true; }

void ToggleWeapon::setActor(Actor* next)
{
    WeaponAction::setActor(next);
    if (Weapon* weapon = findWeapon()) {
        weapon->setAction(this);
    }
}

void ToggleWeapon::setEnabled(bool next)
{
    WeaponAction::setEnabled(next);
    Weapon* weapon = findWeapon();
    Unit* unit = findUnit();
    if (weapon == nullptr || unit == nullptr) {
        return;
    }
    const bool was = weapon->isEnabled();
    weapon->setEnabled(isEnabled() && isUnlocked());
    unit->updateEnabledWeapons();
    // A switch on a live world is announced, so clients arm the unit as the host does; a
    // preview's weapons (parked, without an id of their own) and records being read are not.
    World& world = getWorld();
    WeaponManager& manager = weaponManagerOf(world);
    if (weapon->isEnabled() != was && isWorldLive(world) && !isWorldTemporary(world) &&
        manager.find(weapon->getID()) == weapon) {
        manager.getListeners().send(WeaponUpdatedMessage(*weapon, world));
    }
}

void ToggleWeapon::setRank(std::int32_t next)
{
    WeaponAction::setRank(next);
    setEnabled(isEnabled());
}

void AttackBlorp::setRank(std::int32_t next)
{
    const std::int32_t before = getRank();
    ToggleWeapon::setRank(next);
    World& world = getWorld();
    if (isWorldAuthoritative(world) && !isWorldTemporary(world) && before == -1 && getRank() == 0) {
        setUpdated();
        if (Unit* unit = findUnit()) {
            unitManagerOf(world).getListeners().send(UnitUpgradeAddedMessage(*unit, world));
        }
    }
}

} // namespace brennix::world::action
