#include "Brennix/World/Model/WeaponModel.h"

#include "Brennix/World/Model/GenericModel.h"
#include "Brennix/World/Model/WeaponModelFactory.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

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
        return;
    }
    Model::deserializeNode(node);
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

ExplosiveWeaponModel::ExplosiveWeaponModel() { fireInterval = 10.0f; }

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
}

void PowerWeaponModel::deserializeNode(const Node& node)
{
    if (!readField(node, "effectBlueprint", effectBlueprint) && !readField(node, "effectBone", effectBone) &&
        !readField(node, "effectBoundingVolume", effectBoundingVolume) &&
        !readField(node, "effectEmitterBlueprint", effectEmitterBlueprint)) {
        WeaponModel::deserializeNode(node);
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
