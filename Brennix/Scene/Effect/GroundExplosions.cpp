#include "Brennix/Scene/Effect/GroundExplosions.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Scene/Scene.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace brennix::scene::effect {

namespace {

// A sound's variants are cached sounds by number; a mod's count past this names no file.
constexpr std::int32_t maxExplosionSoundCount = 64;

} // namespace

GroundExplosions::GroundExplosions(const unit::UnitScene& scene, const world::Tile& tile, const world::WeaponType* type,
                                   const world::WeaponModel* model)
    : ferun::scene::AnimatedParticleSystem(&scene.getComponentScene()),
      scene(scene),
      tile(tile),
      engine(EffectBlueprints::makeEngine())
{
    if (model != nullptr) {
        if (!model->getExplosionsBlueprint().empty()) {
            EffectBlueprints::apply(scene.getComponentScene(), *this, model->getExplosionsBlueprint());
        }
        if (!model->getExplosionSound().empty()) {
            explosionSound = model->getExplosionSound();
            explosionSoundCount = std::clamp(model->getExplosionSoundCount(), 0, maxExplosionSoundCount);
        } else {
            const float effectScale = type != nullptr ? getEffectScale(*type, *model) : std::max(model->getEffectScale(0.0f), 0.0f);
            explosionSound += getSizeName(effectScale);
            explosionSoundCount = 3;
        }
    }
    // Explosions a weapon makes run on its queue; those a strike or a bombing run makes, on the
    // explosions' own queue after every weapon, whatever their blueprint left out.
    if (getUpdateQueues().empty()) {
        addUpdateQueue(scene.getComponentScene().getUpdateQueueManager().get("Parallel4"));
    }
    scene.addComponent(tile, *this, 3, false);
}

GroundExplosions::GroundExplosions(const unit::UnitScene& scene, const world::Tile& tile, const world::Weapon& weapon)
    : GroundExplosions(scene, tile, &weapon.getType(), weapon.getModel())
{
}

GroundExplosions::GroundExplosions(const unit::UnitScene& scene, const world::Tile& tile, const world::WeaponType& type)
    : GroundExplosions(scene, tile, &type, type.getModel())
{
}

float GroundExplosions::getEffectScale(const world::WeaponType& type, const world::WeaponModel& model)
{
    const double ranged = type.getAttributeValue<world::attribute::RangedDamage>();
    const double melee = type.getAttributeValue<world::attribute::MeleeDamage>();
    return model.getEffectScale(static_cast<float>(std::max(ranged, melee)));
}

const char* GroundExplosions::getSizeName(float effectScale)
{
    if (effectScale < 0.5625f) {
        return "Small";
    }
    if (effectScale < 1.125f) {
        return "Medium";
    }
    return effectScale < 2.25f ? "Large" : "Huge";
}

void GroundExplosions::deserializeNode(const Node& node)
{
    if (node.first == "explosionSound") {
        explosionSound = node.second.data();
    } else if (node.first == "explosionSoundCount") {
        // Below 0 would draw from an empty range (nothing plays); past the cap names no sound.
        explosionSoundCount = std::clamp(node.second.get_value<std::int32_t>(), 0, maxExplosionSoundCount);
    } else {
        ferun::scene::AnimatedParticleSystem::deserializeNode(node);
    }
}

void GroundExplosions::onParticlesEmitted(double frameTime)
{
    ferun::scene::AnimatedParticleSystem::onParticlesEmitted(frameTime);
    if (explosionSound.empty() || explosionSoundCount <= 0) {
        return;
    }
    const ferun::core::Vector still(0.0f, 0.0f, 0.0f, 0.0f);
    for (const ferun::scene::Particle& particle : getParticles()) {
        if (particle.age != 0.0f) {
            continue;
        }
        const std::int32_t variant = ferun::core::Random::getInt(engine, 0, explosionSoundCount - 1);
        const float pitch = ferun::core::Random::getReal(engine, 0.9f, 1.1f);
        scene.playSound(tile, explosionSound + std::to_string(variant), particle.position, still, pitch, true);
    }
}

void GroundExplosions::update(double frameTime)
{
    ferun::scene::AnimatedParticleSystem::update(frameTime);
    if (!removeFinishedEmitters) {
        return;
    }
    dropFinishedEmitters();
}

} // namespace brennix::scene::effect
