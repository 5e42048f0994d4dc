#include "Brennix/Scene/Weapon/GrenadeWeapon.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"

#include <algorithm>

namespace brennix::scene::weapon {

GrenadeWeapon::Effects::Effects(GrenadeWeapon& weapon, const world::GrenadeWeaponModel& model)
    : Weapon::Effects(weapon),
      muzzleTransformations(weapon.getMuzzles().size()),
      weapon(weapon),
      model(model)
{
    addUpdateQueue(weapon.getScene()->getUpdateQueueManager().get("Parallel1"));
}

GrenadeWeapon::Effects::~Effects() = default;

float GrenadeWeapon::Effects::getDuration(float distance) { return std::clamp(distance / 256.0f, 0.5f, 0.75f); }

void GrenadeWeapon::Effects::end() { scene.addComponent(opponentTile, *this, 3, false); }

void GrenadeWeapon::Effects::fireMuzzle(std::uint32_t muzzle)
{
    if (muzzle >= muzzleTransformations.size()) {
        return;
    }
    const ferun::core::Matrix world = weapon.getWorldTransformation() * muzzleTransformations[muzzle];
    const ferun::core::Vector start(world[12], world[13], world[14], 1.0f);
    const ferun::core::Vector end = drawLandingPoint();
    // The apex sits at one and a half times the start's height, halfway there.
    const ferun::core::Vector apex((start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f, 1.5f * start.z, start.w);
    Grenade grenade;
    grenade.duration = getDuration((end - start).getLength());
    grenade.path = {start, apex, end};
    ferun::scene::Scene& components = *getScene();
    grenade.model = std::make_unique<ferun::scene::AnimatedModel>(&components);
    effect::EffectBlueprints::apply(components, *grenade.model, model.getGrenadeBlueprint());
    ferun::core::Vector size = grenade.model->getScale();
    const ferun::core::Vector& factor = model.getGrenadeScale();
    size = ferun::core::Vector(size.x * factor.x, size.y * factor.y, size.z * factor.z, size.w * factor.w);
    grenade.model->setScale(size);
    grenade.model->setPosition(start);
    grenade.model->updateTransformation();
    scene.addComponent(opponentTile, *grenade.model, 3, false);
    grenades.push_back(std::move(grenade));
}

void GrenadeWeapon::Effects::setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation)
{
    if (muzzle < muzzleTransformations.size()) {
        muzzleTransformations[muzzle] = transformation;
    }
}

void GrenadeWeapon::Effects::update(double frameTime)
{
    for (std::size_t index = 0; index < grenades.size();) {
        Grenade& grenade = grenades[index];
        grenade.elapsed += static_cast<float>(frameTime);
        if (grenade.elapsed > grenade.duration) {
            const ferun::core::Vector where = grenade.model->getPosition();
            addExplosion(where);
            impactNearest(where, true);
            // Hidden now, unhooked from its tile when the scene deletes it after this frame's
            // updates: the tile's other workers may be adding to the same layer meanwhile.
            grenade.model->setVisible(false);
            getScene()->addToDeletionQueue(std::move(grenade.model));
            grenades.erase(grenades.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        grenade.model->setPosition(
            ferun::core::Math::catmullRomInterpolation(grenade.path, grenade.elapsed / grenade.duration));
        grenade.model->updateTransformation();
        ++index;
    }
}

bool GrenadeWeapon::Effects::isDeletable() const { return grenades.empty() && Weapon::Effects::isDeletable(); }

GrenadeWeapon::GrenadeWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::GrenadeWeaponModel& model)
    : Weapon(unit, weapon, model), grenadeModel(model)
{
}

std::unique_ptr<Weapon::Effects> GrenadeWeapon::createEffects()
{
    return std::make_unique<Effects>(*this, grenadeModel);
}

} // namespace brennix::scene::weapon
