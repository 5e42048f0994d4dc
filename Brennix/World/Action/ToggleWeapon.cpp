#include "Brennix/World/Action/ToggleWeapon.h"

#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitListener.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/Weapon.h"
#include "Brennix/World/World.h"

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
    weapon->setEnabled(isEnabled() && isUnlocked());
    unit->updateEnabledWeapons();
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
    if (world.isAuthoritative() && !world.isTemporary() && before == -1 && getRank() == 0) {
        setUpdated();
        if (Unit* unit = findUnit()) {
            world.getUnitManager().getListeners().send(UnitUpgradeAddedMessage(*unit, world));
        }
    }
}

} // namespace brennix::world::action
