#include "Brennix/Scene/Weapon/ExplosiveWeapon.h"

#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Ferun/Core/Exception.h"

namespace brennix::scene::weapon {

ExplosiveWeapon::Effects::Effects(ExplosiveWeapon& weapon, const world::ExplosiveWeaponModel& model)
    : Weapon::Effects(weapon), position(weapon.getUnit().getWorldPosition())
{
    FERUN_ASSERT(!model.getExplosionsBlueprint().empty());
    FERUN_ASSERT(!model.getExplosionsEmitterBlueprint().empty());
}

void ExplosiveWeapon::Effects::fireMuzzle(std::uint32_t muzzle)
{
    static_cast<void>(muzzle);
    addExplosion(position);
}

ExplosiveWeapon::ExplosiveWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::ExplosiveWeaponModel& model)
    : Weapon(unit, weapon, model), explosiveModel(model)
{
}

std::unique_ptr<Weapon::Effects> ExplosiveWeapon::createEffects()
{
    return std::make_unique<Effects>(*this, explosiveModel);
}

} // namespace brennix::scene::weapon
