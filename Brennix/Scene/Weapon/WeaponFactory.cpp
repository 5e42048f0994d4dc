#include "Brennix/Scene/Weapon/WeaponFactory.h"

#include "Brennix/Scene/Weapon/BeamWeapon.h"
#include "Brennix/Scene/Weapon/ExplosiveWeapon.h"
#include "Brennix/Scene/Weapon/FlamerWeapon.h"
#include "Brennix/Scene/Weapon/GrenadeWeapon.h"
#include "Brennix/Scene/Weapon/MissileWeapon.h"
#include "Brennix/Scene/Weapon/PowerWeapon.h"
#include "Brennix/Scene/Weapon/ProjectileWeapon.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/Exception.h"

namespace brennix::scene::weapon {

std::unique_ptr<Weapon> WeaponFactory::build(unit::Unit& member, const world::Weapon& weapon)
{
    const world::WeaponModel* model = weapon.getModel();
    FERUN_ASSERT(model);
    parent = &member;
    object = &weapon;
    model->accept(*this);
    parent = nullptr;
    object = nullptr;
    return std::move(result);
}

const world::Weapon& WeaponFactory::getObject() const
{
    FERUN_ASSERT(object);
    return *object;
}

void WeaponFactory::create(const world::WeaponModel& model)
{
    result = std::make_unique<Weapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::ProjectileWeaponModel& model)
{
    result = std::make_unique<ProjectileWeapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::PowerWeaponModel& model)
{
    result = std::make_unique<PowerWeapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::MissileWeaponModel& model)
{
    result = std::make_unique<MissileWeapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::GrenadeWeaponModel& model)
{
    result = std::make_unique<GrenadeWeapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::FlamerWeaponModel& model)
{
    result = std::make_unique<FlamerWeapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::ExplosiveWeaponModel& model)
{
    result = std::make_unique<ExplosiveWeapon>(*parent, getObject(), model);
}

void WeaponFactory::create(const world::BeamWeaponModel& model)
{
    result = std::make_unique<BeamWeapon>(*parent, getObject(), model);
}

} // namespace brennix::scene::weapon
