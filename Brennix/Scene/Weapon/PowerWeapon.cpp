#include "Brennix/Scene/Weapon/PowerWeapon.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/PortraitMaterial.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <filesystem>
#include <string>
#include <vector>

namespace brennix::scene::weapon {

namespace {

const ferun::video::OrientedBoundingBox* findBox(const ferun::scene::AnimatedModel& skeleton, const std::string& name)
{
    const ferun::video::Mesh* mesh = skeleton.getMesh();
    const ferun::video::BoundingVolumes* volumes = mesh != nullptr ? mesh->getBoundingVolumes() : nullptr;
    if (volumes == nullptr) {
        return nullptr;
    }
    // The first of that name, in the order the mesh file stores them.
    for (const ferun::video::OrientedBoundingBox& box : volumes->getOrientedBoundingBoxes()) {
        if (box.getName() == name) {
            return &box;
        }
    }
    return nullptr;
}

} // namespace

PowerWeapon::PowerWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::PowerWeaponModel& model)
    : Weapon(unit, weapon, model)
{
    if (model.getEffectBlueprint().empty()) {
        return;
    }
    FERUN_ASSERT(!model.getEffectEmitterBlueprint().empty());
    ferun::scene::Scene& scene = *getScene();
    effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    add(*effect);
    effect::EffectBlueprints::apply(scene, *effect, model.getEffectBlueprint());
    // The glow runs with the weapon, which its member updates.
    effect->clearUpdateQueues();
    effect->addUpdateQueue(scene.getUpdateQueueManager().get("Parallel3"));
    effect->clearRenderQueues();
    const unit::UnitScene& unitScene = unit.getUnitScene();
    if (unitScene.isBuildingPortrait()) {
        ferun::video::Video& video = getVideo();
        if (ferun::video::Material* shared = effect->getMaterial()) {
            // The portrait draws over a depth of its own.
            portraitMaterial = effect::PortraitMaterial::copy(video, *shared);
            effect->setMaterial(portraitMaterial.get());
        }
        effect->addRenderQueue("PortraitGlowingSimpleParticleSystems", nullptr);
        if (unitScene.getPortraitView() != nullptr) {
            effect->setView(unitScene.getPortraitView());
        }
    } else {
        effect->addRenderQueue("GlowingSimpleParticleSystems", nullptr);
    }
    const ferun::video::OrientedBoundingBox* box = nullptr;
    if (!model.getEffectBoundingVolume().empty()) {
        box = findBox(getSkeleton(), model.getEffectBoundingVolume());
        FERUN_ASSERT(box);
    }
    if (!model.getEffectBone().empty()) {
        effectBoneID = findBone(getSkeleton(), model.getEffectBone());
        FERUN_ASSERT(effectBoneID != -1);
        unit::effect::Effects::place(*effect, getSkeleton().getBoneTransformation(static_cast<std::uint32_t>(effectBoneID)));
    } else if (box != nullptr) {
        effect->setRotation(ferun::scene::Component::getRotationMatrix(box->rotation));
        effect->setPosition({box->position.x, box->position.y, box->position.z, 1.0f});
        effect->updateTransformation();
    }
    effect->setRelativeParticles(true);
    auto emitter = std::make_unique<ferun::scene::BoxParticleEmitter>(&scene);
    if (ferun::core::Blueprint* found = effect::EffectBlueprints::find(scene, model.getEffectEmitterBlueprint())) {
        emitter->applyBlueprint(*found);
    }
    emitter->clearUpdateQueues();
    if (box != nullptr) {
        // Length, width and height, as the mesh stores them: the glow fills the box.
        emitter->setEmissionVolumeMax({box->length / 2, box->width / 2, box->height / 2, 1.0f});
        emitter->setEmissionVolumeMin({-box->length / 2, -box->width / 2, -box->height / 2, 1.0f});
    }
    effect->addEmitter(std::move(emitter));
}

PowerWeapon::~PowerWeapon()
{
    if (portraitMaterial) {
        getVideo().getDeletionQueue().add(std::move(portraitMaterial));
    }
    effect.reset();
}

void PowerWeapon::updateMuzzles()
{
    Weapon::updateMuzzles();
    if (effectBoneID == -1 || !effect) {
        return;
    }
    unit::effect::Effects::place(*effect, getSkeleton().getBoneTransformation(static_cast<std::uint32_t>(effectBoneID)));
}

} // namespace brennix::scene::weapon
