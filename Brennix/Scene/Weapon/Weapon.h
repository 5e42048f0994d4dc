#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/Container.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Tile;
class Weapon;
class WeaponModel;
class WeaponType;
} // namespace brennix::world

namespace brennix::scene::effect {
class GroundExplosions;
}

namespace ferun::scene {
class ParticleSystem;
class SphereParticleEmitter;
} // namespace ferun::scene

namespace ferun::video {
class Material;
class Mesh;
class UniformBuffer;
} // namespace ferun::video

namespace brennix::scene::unit {
class Unit;
class UnitScene;
struct UVAnimatedUnitUniforms;
} // namespace brennix::scene::unit

namespace brennix::scene::weapon {

// The visual of one world weapon on a squad member: a model hung on a bone of the member (or
// drawn as part of its mesh), muzzle bones, an aim point on the opponent's tile and a firing
// cycle. While the member fires it, the weapon waits its start delay, then fires a volley each
// interval through its kind's effects, plays its fire sound and, for a melee weapon, lands a
// kinetic hit on the nearest member of the opponent. When firing stops the effects go to the
// scene's deletion list, so that shots in flight still land.
class Weapon : public ferun::scene::AnimatedModel {
public:
    // What a kind shows while it fires: its particle systems at the muzzles and the explosions
    // where its shots land on the opponent's tile. Lives from the start of firing until its shots
    // are over.
    class Effects : public ferun::scene::Container {
    public:
        explicit Effects(Weapon& weapon);
        ~Effects() override;

        virtual void begin() {}
        virtual void end() {}
        virtual void fireMuzzle(std::uint32_t muzzle) = 0;
        // Local to the weapon: rotation rows and position of the muzzle.
        virtual void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) = 0;
        // The ground explosions are over (none waiting to go off either), or there are none.
        bool isDeletable() const override;

        // One explosion at the point (the ground finds its height), when the model has explosions.
        void addExplosion(const ferun::core::Vector& position);
        // One explosion within 64 of the aim point.
        void addExplosionNearTarget();
        // The nearest member of the unit on the opponent's tile hears of the hit, under its lock.
        void impactNearest(const ferun::core::Vector& position, bool heat);

        float getEffectScale() const { return effectScale; }
        const world::Tile& getOpponentTile() const { return opponentTile; }
        const ferun::core::Vector& getTarget() const { return target; }
        effect::GroundExplosions* getGroundExplosions() const { return groundExplosions.get(); }

    protected:
        // Builds the system from the blueprint as a child of the weapon. The systems run after
        // the weapons ("Parallel3"), which give them their shots and places.
        static void attachSystem(Weapon& weapon, ferun::scene::ParticleSystem& system, const std::string& blueprint);
        // A system of the blueprint as a child of the weapon, or none when the model names none.
        template <typename T, typename... A>
        static std::unique_ptr<T> makeSystem(Weapon& weapon, const std::string& blueprint, A&... arguments)
        {
            if (blueprint.empty()) {
                return nullptr;
            }
            auto system = std::make_unique<T>(weapon.getScene(), arguments...);
            attachSystem(weapon, *system, blueprint);
            return system;
        }
        // An emitter of the blueprint (its defaults when the blueprint is missing) that its
        // system's update runs; a burst emitter waits with no shots until its muzzle fires.
        static std::unique_ptr<ferun::scene::SphereParticleEmitter> makeEmitter(ferun::scene::Scene& scene,
                                                                                const std::string& blueprint, bool burst);
        static ferun::core::Vector scaleSize(ferun::core::Vector size, float x, float y, float z);
        // The system's emitter of the muzzle takes the matrix's rotation rows and position.
        static void placeEmitter(ferun::scene::ParticleSystem* system, std::uint32_t muzzle,
                                 const ferun::core::Matrix& transformation);
        // Between the member's world tile and the opponent's (a tile when the member stands on none).
        float getTileDistance(const Weapon& weapon) const;
        // Where a thrown shot comes down: the aim point moved up to 32 along each axis, on the ground.
        ferun::core::Vector drawLandingPoint();

        float effectScale;
        std::unique_ptr<effect::GroundExplosions> groundExplosions;
        const world::Tile& opponentTile;
        const unit::UnitScene& scene;
        ferun::core::Vector target;
        const world::WeaponType& weaponType;
        // A copy of the weapon's model: shots that fly on after firing stops may land once the
        // world's weapon is gone with its unit.
        std::unique_ptr<const world::WeaponModel> weaponModel;
        // The effects' own draws; never the thread's engine.
        ferun::core::MersenneTwister engine;
    };

    // The mesh and material of the model's names (none without a mesh name: the weapon is part
    // of the member's mesh, and still fires).
    Weapon(unit::Unit& unit, const world::Weapon& weapon, const world::WeaponModel& model);
    ~Weapon() override;

    // The muzzle bones: the model's "muzzleBone", numbered from 0 when it has more than one. A
    // bone the skeleton lacks fails the member with "boneID != -1" and the names.
    void addMuzzles();
    // Starts or stops firing; the same value again does nothing.
    void setFiring(bool firing, bool charge);
    // The weapon's own animation, then the start delay, the melee hit and the volleys.
    void update(double frameTime) override;
    void onBonesUpdated() override { updateMuzzles(); }
    // Each muzzle's transformation, turned towards the aim point by the model's face weight,
    // handed to the effects.
    virtual void updateMuzzles();
    // The kind's effects for one firing; none for a weapon that only shows its mesh.
    virtual std::unique_ptr<Effects> createEffects() { return nullptr; }

    // The member of the unit on the tile nearest to the point hears of the hit; a tile without
    // a unit shown takes none. Each candidate is locked while its place is read, the nearest for
    // the whole impact.
    static void impactNearest(const unit::UnitScene& scene, const world::Tile& tile, const ferun::core::Vector& position,
                              bool heat);

    // The bone of the name in the model's mesh, -1 when it has none of that name.
    static std::int32_t findBone(const ferun::scene::AnimatedModel& model, const std::string& name);

    // Asserts "opponentWorldTile".
    const world::Tile& getOpponentWorldTile() const;
    const world::WeaponModel& getModel() const { return model; }
    const world::Weapon& getWeapon() const { return weapon; }
    unit::Unit& getUnit() const { return unit; }
    const std::vector<std::uint32_t>& getMuzzles() const { return muzzles; }
    const ferun::core::Vector& getTarget() const { return target; }
    Effects* getEffects() const { return effects.get(); }
    bool isFiring() const { return firing; }
    double getStartDelay() const { return startDelay; }
    double getShotCountdown() const { return shotCountdown; }
    std::uint32_t getMuzzleIndex() const { return muzzleIndex; }
    std::int32_t getAttachmentBoneID() const { return attachmentBoneID; }
    void setAttachmentBoneID(std::int32_t value) { attachmentBoneID = value; }
    // The mesh whose bones carry the muzzles: the weapon's own, else the member's.
    const ferun::scene::AnimatedModel& getSkeleton() const;
    // The model's own mesh and material, which an unlocked weapon shows (none without a mesh
    // name or material).
    ferun::video::Mesh* getAvailableMesh() const { return availableMesh; }
    ferun::video::Material* getAvailableMaterial() const { return availableMaterial; }
    bool isUVAnimated() const { return uvAnimated; }
    // Queued as UV-animated: the member's block with an offset that never scrolls; else the
    // animated model's.
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    void fillUniforms(unit::UVAnimatedUnitUniforms& uniforms) const;

private:
    void playFireSound();

    std::int32_t attachmentBoneID = -1;
    std::unique_ptr<Effects> effects;
    double startDelay = 0.0;
    double shotCountdown = 0.0;
    bool firing = false;
    std::uint32_t muzzleIndex = 0;
    const world::WeaponModel& model;
    std::vector<std::uint32_t> muzzles;
    const world::Tile* opponentWorldTile = nullptr;
    ferun::core::Vector target{0.0f, 0.0f, 0.0f, 1.0f};
    unit::Unit& unit;
    const world::Weapon& weapon;
    ferun::core::MersenneTwister engine;
    ferun::video::Mesh* availableMesh = nullptr;
    ferun::video::Material* availableMaterial = nullptr;
    bool uvAnimated = false;
};

} // namespace brennix::scene::weapon
