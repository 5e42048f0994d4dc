#include "Brennix/World/Model/WeaponModel.h"

#include "Brennix/World/Model/GenericModel.h"
#include "Brennix/World/Model/WeaponModelFactory.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"

#include <boost/property_tree/ptree.hpp>

#include <string>
#include <type_traits>

namespace brennix::world {

namespace {

// One key of a kind: the field of that name takes the value, read as the field's type.
template <typename T>
bool readField(const ferun::core::Serializable::Node& node, const char* key, T& field)
{
    if (node.first != key) {
        return false;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        field = node.second.data();
    } else if constexpr (std::is_same_v<T, ferun::core::Vector>) {
        field = node.second.data();
    } else {
        field = readValue<T>(node.second);
    }
    return true;
}

} // namespace

void WeaponModel::deserializeNode(const Node& node)
{
    if (readField(node, "animationSuffix", animationSuffix) || readField(node, "bone", bone) ||
        readField(node, "chargeFireDelay", chargeFireDelay) || readField(node, "cycleMuzzles", cycleMuzzles) ||
        readField(node, "displaceExplosions", displaceExplosions) ||
        readField(node, "effectFaceWeight", effectFaceWeight) || readField(node, "effectScale", effectScale) ||
        readField(node, "emitterShots", emitterShots) || readField(node, "explosionSound", explosionSound) ||
        readField(node, "explosionSoundCount", explosionSoundCount) ||
        readField(node, "explosionsBlueprint", explosionsBlueprint) ||
        readField(node, "explosionsEmitterBlueprint", explosionsEmitterBlueprint) ||
        readField(node, "fireDelay", fireDelay) || readField(node, "fireInterval", fireInterval) ||
        readField(node, "fireSound", fireSound) || readField(node, "fireSoundCount", fireSoundCount) ||
        readField(node, "impactDelay", impactDelay) || readField(node, "muzzleBone", muzzleBone) ||
        readField(node, "muzzleCount", muzzleCount) || readField(node, "unavailableMaterial", unavailableMaterial) ||
        readField(node, "unavailableMesh", unavailableMesh)) {
        checkCounts();
        return;
    }
    Model::deserializeNode(node);
}

void WeaponModel::deserialize(const Node& node)
{
    Model::deserialize(node);
    requireBlueprints();
}

void WeaponModel::requireBlueprint(const char* key, const std::string& blueprint)
{
    if (blueprint.empty()) {
        FERUN_THROW("The weapon model's \"" + std::string(key) +
                    "\" names no blueprint: the weapon could not be shown.");
    }
}

void WeaponModel::checkCounts()
{
    // Mods give these: a muzzle count names bones (and divides the interval), the sound counts
    // name files, and an interval of none would fire a volley every frame.
    const auto bound = [](const char* name, std::int32_t& value, std::int32_t low, std::int32_t high) {
        if (value < low || value > high) {
            const std::int32_t used = value < low ? low : high;
            FERUN_LOG_WARNING(std::string(name) + " " + std::to_string(value) + " is not between " + std::to_string(low)
                              + " and " + std::to_string(high) + "; " + std::to_string(used) + " is used.");
            value = used;
        }
    };
    bound("Muzzle count", muzzleCount, 1, maxMuzzleCount);
    bound("Fire sound count", fireSoundCount, 0, maxSoundVariants);
    bound("Explosion sound count", explosionSoundCount, 0, maxSoundVariants);
    bound("Emitter shots", emitterShots, 0, maxSoundVariants);
    if (!(fireInterval > 0.0f)) {
        FERUN_LOG_WARNING("Fire interval " + std::to_string(fireInterval) + " is not above 0; 0.1 is used.");
        fireInterval = 0.1f;
    }
}

BeamWeaponModel::BeamWeaponModel() { fireInterval = 0.5f; }

void BeamWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "beamsBlueprint", beamsBlueprint) &&
        !readField(node, "beamsEmitterBlueprint", beamsEmitterBlueprint) &&
        !readField(node, "muzzleFlashesBlueprint", muzzleFlashesBlueprint) &&
        !readField(node, "muzzleFlashesEmitterBlueprint", muzzleFlashesEmitterBlueprint)) {
        WeaponModel::deserializeNode(node);
    }
}

void BeamWeaponModel::requireBlueprints() const
{
    requireBlueprint("beamsBlueprint", beamsBlueprint);
    requireBlueprint("beamsEmitterBlueprint", beamsEmitterBlueprint);
    // The flashes are optional, but flashes without their emitter are not.
    if (!muzzleFlashesBlueprint.empty()) {
        requireBlueprint("muzzleFlashesEmitterBlueprint", muzzleFlashesEmitterBlueprint);
    }
}

ExplosiveWeaponModel::ExplosiveWeaponModel() { fireInterval = 10.0f; }

// The kind shows nothing but its explosions.
void ExplosiveWeaponModel::requireBlueprints() const
{
    requireBlueprint("explosionsBlueprint", explosionsBlueprint);
    requireBlueprint("explosionsEmitterBlueprint", explosionsEmitterBlueprint);
}

FlamerWeaponModel::FlamerWeaponModel()
{
    effectFaceWeight = 0.0f;
    fireInterval = 3.0f;
}

void FlamerWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "flamesBlueprint", flamesBlueprint) &&
        !readField(node, "flamesEmitterBlueprint", flamesEmitterBlueprint)) {
        WeaponModel::deserializeNode(node);
    }
}

void FlamerWeaponModel::requireBlueprints() const
{
    requireBlueprint("flamesBlueprint", flamesBlueprint);
    requireBlueprint("flamesEmitterBlueprint", flamesEmitterBlueprint);
}

GrenadeWeaponModel::GrenadeWeaponModel()
{
    effectFaceWeight = 1.0f;
    explosionsBlueprint = "Effects/MissileExplosions";
    explosionsEmitterBlueprint = "Effects/MissileExplosionsEmitter";
    fireInterval = 10.0f;
}

void GrenadeWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "grenadeBlueprint", grenadeBlueprint) && !readField(node, "grenadeScale", grenadeScale)) {
        WeaponModel::deserializeNode(node);
    }
}

MissileWeaponModel::MissileWeaponModel()
{
    effectFaceWeight = 0.0f;
    explosionsBlueprint = "Effects/MissileExplosions";
    explosionsEmitterBlueprint = "Effects/MissileExplosionsEmitter";
    fireInterval = 0.75f;
}

void MissileWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "exhaustBlueprint", exhaustBlueprint) &&
        !readField(node, "missileBlueprint", missileBlueprint) && !readField(node, "missileScale", missileScale) &&
        !readField(node, "smokeBlueprint", smokeBlueprint) &&
        !readField(node, "smokeEmitterBlueprint", smokeEmitterBlueprint)) {
        WeaponModel::deserializeNode(node);
    }
    // A flight lasts the distance over the scale: none would never land.
    if (!(missileScale > 0.0f)) {
        FERUN_LOG_WARNING("Missile scale " + std::to_string(missileScale) + " is not above 0; 1 is used.");
        missileScale = 1.0f;
    }
}

void MissileWeaponModel::requireBlueprints() const
{
    requireBlueprint("smokeBlueprint", smokeBlueprint);
    requireBlueprint("smokeEmitterBlueprint", smokeEmitterBlueprint);
}

void PowerWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "effectBlueprint", effectBlueprint) && !readField(node, "effectBone", effectBone) &&
        !readField(node, "effectBoundingVolume", effectBoundingVolume) &&
        !readField(node, "effectEmitterBlueprint", effectEmitterBlueprint)) {
        WeaponModel::deserializeNode(node);
    }
}

// The glow is optional, but a glow without its emitter is not.
void PowerWeaponModel::requireBlueprints() const
{
    if (!effectBlueprint.empty()) {
        requireBlueprint("effectEmitterBlueprint", effectEmitterBlueprint);
    }
}

ProjectileWeaponModel::ProjectileWeaponModel()
{
    explosionsBlueprint = "Effects/MissileExplosions";
    explosionsEmitterBlueprint = "Effects/MissileExplosionsEmitter";
}

void ProjectileWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "directionalMuzzleFlashesBlueprint", directionalMuzzleFlashesBlueprint) &&
        !readField(node, "directionalMuzzleFlashesEmitterBlueprint", directionalMuzzleFlashesEmitterBlueprint) &&
        !readField(node, "muzzleFlashesBlueprint", muzzleFlashesBlueprint) &&
        !readField(node, "muzzleFlashesEmitterBlueprint", muzzleFlashesEmitterBlueprint) &&
        !readField(node, "projectilesBlueprint", projectilesBlueprint) &&
        !readField(node, "projectilesEmitterBlueprint", projectilesEmitterBlueprint) &&
        !readField(node, "smokeBlueprint", smokeBlueprint) &&
        !readField(node, "smokeEmitterBlueprint", smokeEmitterBlueprint)) {
        WeaponModel::deserializeNode(node);
    }
}

void ProjectileWeaponModel::requireBlueprints() const
{
    requireBlueprint("projectilesBlueprint", projectilesBlueprint);
    requireBlueprint("projectilesEmitterBlueprint", projectilesEmitterBlueprint);
}

std::unique_ptr<WeaponModel> WeaponModelFactory::create(const ferun::core::Serializable::Node& node)
{
    std::unique_ptr<WeaponModel> model;
    const std::string& kind = node.first;
    if (kind == "beamWeapon") {
        model = std::make_unique<GenericModel<BeamWeaponModel, WeaponModelFactory>>();
    } else if (kind == "explosiveWeapon") {
        model = std::make_unique<GenericModel<ExplosiveWeaponModel, WeaponModelFactory>>();
    } else if (kind == "flamerWeapon") {
        model = std::make_unique<GenericModel<FlamerWeaponModel, WeaponModelFactory>>();
    } else if (kind == "grenadeWeapon") {
        model = std::make_unique<GenericModel<GrenadeWeaponModel, WeaponModelFactory>>();
    } else if (kind == "missileWeapon") {
        model = std::make_unique<GenericModel<MissileWeaponModel, WeaponModelFactory>>();
    } else if (kind == "powerWeapon") {
        model = std::make_unique<GenericModel<PowerWeaponModel, WeaponModelFactory>>();
    } else if (kind == "projectileWeapon") {
        model = std::make_unique<GenericModel<ProjectileWeaponModel, WeaponModelFactory>>();
    } else if (kind == "weapon") {
        model = std::make_unique<GenericModel<WeaponModel, WeaponModelFactory>>();
    } else {
        FERUN_THROW("Invalid weapon model \"" + kind + "\".");
    }
    model->deserialize(node);
    return model;
}

} // namespace brennix::world
