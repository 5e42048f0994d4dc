#pragma once

#include "Brennix/World/Model/Model.h"

#include <cstdint>
#include <string>

namespace brennix::world {

// How a weapon looks and sounds when it fires: the scene blueprints of its flashes, shots and
// explosions, the bones they leave from, its rate of fire and when its shots land. The world
// only keeps the names and numbers; the scene's weapon factory builds the visible weapon of the
// model's kind. A unit type's weapon starts from a copy of its weapon type's model.
class WeaponModel : public Model {
public:
    void deserializeNode(const Node& node) override;
    // The element's keys, then the refusal of a model that leaves a blueprint its kind's
    // visible weapon cannot do without empty: the scene would fail the member's visuals in the
    // middle of a battle instead of the mod's file failing as it loads.
    void deserialize(const Node& node) override;
    using Model::deserialize;

    // The scale of the model's effects: its own when given, else a quarter of the size the
    // scene measures.
    float getEffectScale(float size) const { return effectScale >= 0.0f ? effectScale : size * 0.25f; }

    const std::string& getAnimationSuffix() const { return animationSuffix; }
    const std::string& getBone() const { return bone; }
    float getChargeFireDelay() const { return chargeFireDelay; }
    bool isCycleMuzzles() const { return cycleMuzzles; }
    bool isDisplaceExplosions() const { return displaceExplosions; }
    float getEffectFaceWeight() const { return effectFaceWeight; }
    std::int32_t getEmitterShots() const { return emitterShots; }
    const std::string& getExplosionSound() const { return explosionSound; }
    std::int32_t getExplosionSoundCount() const { return explosionSoundCount; }
    const std::string& getExplosionsBlueprint() const { return explosionsBlueprint; }
    const std::string& getExplosionsEmitterBlueprint() const { return explosionsEmitterBlueprint; }
    float getFireDelay() const { return fireDelay; }
    float getFireInterval() const { return fireInterval; }
    const std::string& getFireSound() const { return fireSound; }
    std::int32_t getFireSoundCount() const { return fireSoundCount; }
    float getImpactDelay() const { return impactDelay; }
    const std::string& getMuzzleBone() const { return muzzleBone; }
    std::int32_t getMuzzleCount() const { return muzzleCount; }
    const std::string& getUnavailableMaterial() const { return unavailableMaterial; }
    const std::string& getUnavailableMesh() const { return unavailableMesh; }

    // A weapon's muzzles are bones of a mesh, which draws at most 128 of them.
    static constexpr std::int32_t maxMuzzleCount = 64;
    // Variants are files by number; more than this is a slip of the keyboard.
    static constexpr std::int32_t maxSoundVariants = 64;

protected:
    // Keeps the counts and the interval read so far within their bounds, after a warning.
    void checkCounts();
    // Throws, naming the key, for each blueprint the kind needs that the model leaves empty.
    virtual void requireBlueprints() const {}
    static void requireBlueprint(const char* key, const std::string& blueprint);

    std::string animationSuffix;
    std::string bone;
    float chargeFireDelay = 0.0f;
    bool cycleMuzzles = true;
    bool displaceExplosions = true;
    float effectFaceWeight = 0.5f;
    // Below 0: a quarter of the size the scene gives.
    float effectScale = -1.0f;
    std::int32_t emitterShots = 1;
    std::string explosionSound;
    std::int32_t explosionSoundCount = 0;
    std::string explosionsBlueprint;
    std::string explosionsEmitterBlueprint;
    float fireDelay = 0.0f;
    float fireInterval = 0.1f;
    std::string fireSound;
    std::int32_t fireSoundCount = 0;
    float impactDelay = 0.1f;
    std::string muzzleBone;
    std::int32_t muzzleCount = 1;
    std::string unavailableMaterial;
    std::string unavailableMesh;
};

class BeamWeaponModel : public WeaponModel {
public:
    BeamWeaponModel();
    void deserializeNode(const Node& node) override;

    const std::string& getBeamsBlueprint() const { return beamsBlueprint; }
    const std::string& getBeamsEmitterBlueprint() const { return beamsEmitterBlueprint; }
    const std::string& getMuzzleFlashesBlueprint() const { return muzzleFlashesBlueprint; }
    const std::string& getMuzzleFlashesEmitterBlueprint() const { return muzzleFlashesEmitterBlueprint; }

protected:
    void requireBlueprints() const override;

private:
    std::string beamsBlueprint = "Effects/TeshBeams";
    std::string beamsEmitterBlueprint = "Effects/TeshBeamsEmitter";
    std::string muzzleFlashesBlueprint = "Effects/TeshMuzzleFlashes";
    std::string muzzleFlashesEmitterBlueprint = "Effects/TeshMuzzleFlashesEmitter";
};

class ExplosiveWeaponModel : public WeaponModel {
public:
    ExplosiveWeaponModel();

protected:
    void requireBlueprints() const override;
};

class FlamerWeaponModel : public WeaponModel {
public:
    FlamerWeaponModel();
    void deserializeNode(const Node& node) override;

    const std::string& getFlamesBlueprint() const { return flamesBlueprint; }
    const std::string& getFlamesEmitterBlueprint() const { return flamesEmitterBlueprint; }

protected:
    void requireBlueprints() const override;

private:
    std::string flamesBlueprint = "Effects/Flames";
    std::string flamesEmitterBlueprint = "Effects/FlamesEmitter";
};

class GrenadeWeaponModel : public WeaponModel {
public:
    GrenadeWeaponModel();
    void deserializeNode(const Node& node) override;

    const std::string& getGrenadeBlueprint() const { return grenadeBlueprint; }
    const ferun::core::Vector& getGrenadeScale() const { return grenadeScale; }

private:
    std::string grenadeBlueprint = "Weapons/Grenade";
    ferun::core::Vector grenadeScale{1.0f, 1.0f, 1.0f, 1.0f};
};

class MissileWeaponModel : public WeaponModel {
public:
    MissileWeaponModel();
    void deserializeNode(const Node& node) override;

    const std::string& getExhaustBlueprint() const { return exhaustBlueprint; }
    const std::string& getMissileBlueprint() const { return missileBlueprint; }
    float getMissileScale() const { return missileScale; }
    const std::string& getSmokeBlueprint() const { return smokeBlueprint; }
    const std::string& getSmokeEmitterBlueprint() const { return smokeEmitterBlueprint; }

protected:
    void requireBlueprints() const override;

private:
    std::string exhaustBlueprint = "Effects/MissileExhaust";
    std::string missileBlueprint = "Weapons/Missile";
    float missileScale = 1.0f;
    std::string smokeBlueprint = "Effects/MissileSmoke";
    std::string smokeEmitterBlueprint = "Effects/MissileSmokeEmitter";
};

class PowerWeaponModel : public WeaponModel {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getEffectBlueprint() const { return effectBlueprint; }
    const std::string& getEffectBone() const { return effectBone; }
    const std::string& getEffectBoundingVolume() const { return effectBoundingVolume; }
    const std::string& getEffectEmitterBlueprint() const { return effectEmitterBlueprint; }

protected:
    void requireBlueprints() const override;

private:
    std::string effectBlueprint;
    std::string effectBone;
    std::string effectBoundingVolume;
    std::string effectEmitterBlueprint;
};

class ProjectileWeaponModel : public WeaponModel {
public:
    ProjectileWeaponModel();
    void deserializeNode(const Node& node) override;

    const std::string& getDirectionalMuzzleFlashesBlueprint() const { return directionalMuzzleFlashesBlueprint; }
    const std::string& getDirectionalMuzzleFlashesEmitterBlueprint() const
    {
        return directionalMuzzleFlashesEmitterBlueprint;
    }
    const std::string& getMuzzleFlashesBlueprint() const { return muzzleFlashesBlueprint; }
    const std::string& getMuzzleFlashesEmitterBlueprint() const { return muzzleFlashesEmitterBlueprint; }
    const std::string& getProjectilesBlueprint() const { return projectilesBlueprint; }
    const std::string& getProjectilesEmitterBlueprint() const { return projectilesEmitterBlueprint; }
    const std::string& getSmokeBlueprint() const { return smokeBlueprint; }
    const std::string& getSmokeEmitterBlueprint() const { return smokeEmitterBlueprint; }

protected:
    void requireBlueprints() const override;

private:
    std::string directionalMuzzleFlashesBlueprint = "Effects/HeavyPelterDirectionalMuzzleFlashes";
    std::string directionalMuzzleFlashesEmitterBlueprint = "Effects/HeavyPelterDirectionalMuzzleFlashesEmitter";
    std::string muzzleFlashesBlueprint = "Effects/HeavyPelterMuzzleFlashes";
    std::string muzzleFlashesEmitterBlueprint = "Effects/HeavyPelterMuzzleFlashesEmitter";
    std::string projectilesBlueprint = "Effects/HeavyPelterProjectiles";
    std::string projectilesEmitterBlueprint = "Effects/HeavyPelterProjectilesEmitter";
    std::string smokeBlueprint = "Effects/HeavyPelterSmoke";
    std::string smokeEmitterBlueprint = "Effects/HeavyPelterSmokeEmitter";
};

} // namespace brennix::world
