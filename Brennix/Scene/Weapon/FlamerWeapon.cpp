#include "Brennix/Scene/Weapon/FlamerWeapon.h"

#include "Brennix/World/Model/WeaponModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

namespace brennix::scene::weapon {

FlamerWeapon::Effects::Effects(FlamerWeapon& weapon, const world::FlamerWeaponModel& model) : Weapon::Effects(weapon)
{
    FERUN_ASSERT(!model.getFlamesBlueprint().empty());
    FERUN_ASSERT(!model.getFlamesEmitterBlueprint().empty());
    flames = makeSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getFlamesBlueprint());
    // The emitters take the system's flag as they join it.
    flames->setEnabled(false);
    ferun::scene::Scene& scene = *weapon.getScene();
    for (std::size_t muzzle = 0; muzzle < weapon.getMuzzles().size(); ++muzzle) {
        flames->addEmitter(makeEmitter(scene, model.getFlamesEmitterBlueprint(), false));
    }
}

FlamerWeapon::Effects::~Effects() { flames.reset(); }

void FlamerWeapon::Effects::begin() { flames->setEnabled(true); }

void FlamerWeapon::Effects::end() { flames->setEnabled(false); }

void FlamerWeapon::Effects::setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation)
{
    placeEmitter(flames.get(), muzzle, transformation);
}

bool FlamerWeapon::Effects::isDeletable() const { return flames->isDeletable() && Weapon::Effects::isDeletable(); }

FlamerWeapon::FlamerWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::FlamerWeaponModel& model)
    : Weapon(unit, weapon, model), flamerModel(model)
{
}

std::unique_ptr<Weapon::Effects> FlamerWeapon::createEffects()
{
    return std::make_unique<Effects>(*this, flamerModel);
}

} // namespace brennix::scene::weapon
