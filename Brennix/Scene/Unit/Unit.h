#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/AnimatedModel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ferun::scene {
class SphereParticleEmitter;
}
namespace ferun::video {
class Material;
class UniformBuffer;
class Video;
} // namespace ferun::video

namespace brennix::world {
class Unit;
class UnitModel;
} // namespace brennix::world

namespace brennix::scene::weapon {
class Weapon;
}

namespace brennix::scene::unit {

namespace effect {
class Effects;
}
namespace state {
class StateMachine;
}

class UnitGroup;
class UnitScene;
struct UVAnimatedUnitUniforms;

// The animated model of one squad member. It owns what moves with the member, first of all its
// visual state machine, and offers the states what they need: animation, bones, placement on the
// ground and the weapon firing flags. Its update runs on an update-queue worker under its own
// lock; the group's message handling touches it only while no queue runs.
class Unit : public ferun::scene::AnimatedModel {
public:
    // Locks a member for as long as it lives; a null member locks nothing.
    class Lock {
    public:
        explicit Lock(const Unit* unit);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        Lock(Lock&& other) noexcept : unit(other.unit) { other.unit = nullptr; }
        ~Lock();

    private:
        const Unit* unit;
    };

    // The world unit must have a player (asserts "player"); the mesh and material come from the
    // model's names, with the managers' fallbacks.
    Unit(UnitScene& scene, world::Unit& unit, const world::UnitModel& model);
    ~Unit() override;

    // The animation step, whether its sounds may play, then the state machine.
    void update(double frameTime) override;
    // A UV-animated model's block carries its texture offset; any other the animated model's.
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    // The UV-animated block: the animated model's matrices and colours, then the offset.
    void fillUniforms(UVAnimatedUnitUniforms& uniforms) const;

    // Queues the animation (0 once, 1 loop, 2 hold its last frame) at the speed, and on each
    // unlocked weapon whose model names an animation suffix the clip of the name with the suffix,
    // when the data has one.
    void playAnimation(ferun::video::Animation* animation, std::int32_t mode, double speed);
    // The member's queue and those of the weapons that follow its clips; all return to their
    // bind pose.
    void clearAnimations();
    void advanceUVOffset(double timeStep);

    // The bone of the name in the mesh, -1 when the mesh has no such bone.
    std::uint32_t findBone(const std::string& name) const;
    // The bone of the model's "bloodBone", else of its "explosionsBone"; asserts "id != -1".
    std::uint32_t getCenterBoneID() const;
    ferun::core::Vector getBoundingCentre() const;
    float getSizeFactor() const;
    // What the portrait's camera looks at: above the member by its bounding sphere's centre and
    // the model's "portraitFocusHeightModifier".
    ferun::core::Vector getPortraitFocus() const;
    // Where the portrait's camera stands: along (0, -1, 0.5) from the member, as far as the
    // bounding sphere's radius and the model's "portraitZoomModifier" ask, at the focus height.
    ferun::core::Vector getPortraitCameraPosition() const;

    // The formation offset turned to the direction: x along it, y across it.
    ferun::core::Vector rotateOffset(const ferun::core::Vector& direction) const;
    void mirrorOffset();
    // Puts the member at the position facing the direction: mode 0 on the ground and upright,
    // 1 on the smoothed ground tilted with it (walkers), 2 chosen from the unit's traits.
    void placeAt(const ferun::core::Vector& position, const ferun::core::Vector& direction, std::int32_t mode);
    // The forward axis of the local rotation, normalised.
    ferun::core::Vector getForward() const;
    ferun::core::Vector getWorldForward() const;
    ferun::core::Vector getWorldPosition() const;

    // False stops every weapon; true starts the visuals of the weapons the world unit fires in
    // its current attack (its enabled, unlocked weapons in range), melee ones only when asked.
    void setWeaponsFiring(bool firing, bool includeMelee, bool charge);
    // True starts the current attack's melee weapons; false stops every weapon.
    void setMeleeWeaponsFiring(bool firing);

    // The member's own member operation for a player change (gates re-tint themselves).
    virtual void onPlayerChanged() {}
    // Each weapon as its world weapon stands: an unlocked one shows its own mesh and material; a
    // locked one the model's "unavailableMesh" and "unavailableMaterial" where it names them, and
    // is hidden without an unavailable mesh. A weapon that comes into view is placed at its bone.
    void refreshWeapons();
    // A visible weapon on a bone takes the bone's place, turned by the turret orientation; one
    // without a bone keeps its own slot.
    void placeWeapon(scene::weapon::Weapon& weapon);
    // How a structure's turrets are turned (placeAt sets it); the identity for a unit that turns
    // as a whole.
    const ferun::core::Matrix& getTurretOrientation() const { return turretOrientation; }

    // The material of the name; the manager's fallback when it has one (after its warning), else
    // null after one warning that the models (such as "Units") drawn with it are left out.
    static ferun::video::Material* findMaterial(ferun::video::Video& video, const std::string& name,
                                                const std::string& models);

    // Grows the emitter with the member's size s (its bounding sphere's radius over 55 times the
    // model's scale z, within [1, 2]): the volume's height and the speeds by s, the sizes by s².
    void scaleEmitter(ferun::scene::SphereParticleEmitter& emitter) const;
    // Puts the emitter at the centre bone (getCenterBoneID), in the member's model space or, when
    // asked, where that bone stands in the world now, and scales it to the member's size.
    void attachToCenterBone(ferun::scene::SphereParticleEmitter& emitter, bool worldSpace) const;

    // The update reads the world unit's hover traits and group each frame.
    world::Unit& getUnit() const { return unit; }
    const world::UnitModel& getModel() const { return model; }
    UnitScene& getUnitScene() const { return scene; }
    state::StateMachine& getStateMachine() const { return *stateMachine; }
    effect::Effects& getEffects() const { return *effects; }
    const std::vector<std::unique_ptr<scene::weapon::Weapon>>& getWeapons() const { return weapons; }
    UnitGroup* getGroup() const { return group; }
    void setGroup(UnitGroup* next) { group = next; }

    bool isAlive() const { return alive; }
    void setAlive(bool next) { alive = next; }
    bool isAudible() const { return audible; }
    void setAudible(bool next) { audible = next; }
    bool isDying() const { return dying; }
    void setDying(bool next) { dying = next; }
    bool isFinished() const { return finished; }
    void setFinished(bool next) { finished = next; }
    bool isWeaponsFiring() const { return weaponsFiring; }
    bool isMeleeWeaponsFiring() const { return meleeWeaponsFiring; }
    double getIdleDelay() const { return idleDelay; }
    void setIdleDelay(double next) { idleDelay = next; }
    const ferun::core::Vector& getFormationOffset() const { return formationOffset; }
    void setFormationOffset(const ferun::core::Vector& next) { formationOffset = next; }
    const ferun::core::Vector& getModelPosition() const { return modelPosition; }
    float getNormalWeight() const { return normalWeight; }
    float getUVOffset() const { return uvOffset; }

    std::mutex& getMutex() const { return mutex; }

private:
    // The update's work; what it throws drops the member's visual.
    void step(double frameTime);
    // Weapons on a bone take its place; the others follow the member's bones with their muzzles.
    void attachWeapons();

    bool audible = false;
    ferun::core::Vector modelPosition;
    bool dying = false;
    bool weaponsFiring = false;
    UnitGroup* group = nullptr;
    double idleDelay = 0.0;
    const world::UnitModel& model;
    mutable std::mutex mutex;
    float normalWeight;
    ferun::core::Vector formationOffset{0.0f, 0.0f, 0.0f, 1.0f};
    bool finished = true;
    UnitScene& scene;
    std::unique_ptr<state::StateMachine> stateMachine;
    std::unique_ptr<effect::Effects> effects;
    std::vector<std::unique_ptr<scene::weapon::Weapon>> weapons;
    bool meleeWeaponsFiring = false;
    world::Unit& unit;
    float uvOffset = 0.0f;
    ferun::core::Matrix turretOrientation;
    // Read by the group's update every frame, on whichever thread takes the group: kept away
    // from the animation clock just before the member's own fields, which every update writes.
    bool alive = true;
};

} // namespace brennix::scene::unit
