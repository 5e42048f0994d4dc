#pragma once

#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Scene/AnimatedParticleSystem.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Tile;
class Weapon;
class WeaponModel;
class WeaponType;
} // namespace brennix::world

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::effect {

// Explosions on the ground of one tile: flip-book sprites whose emitters put them on the
// terrain, each new one playing an explosion sound while the controlled player sees the tile.
// A weapon's explosions take their blueprint from its model and a sound named by their size.
// The system hangs in the tile's top layer; its owner hands it to the scene's deletion list
// when done. Emitters that have finished are let go after each update unless told otherwise.
class GroundExplosions : public ferun::scene::AnimatedParticleSystem {
public:
    // Without a model the blueprint is the caller's to give and the sound "Explosions/Default".
    GroundExplosions(const unit::UnitScene& scene, const world::Tile& tile, const world::WeaponType* type,
                     const world::WeaponModel* model);
    // The weapon's type (asserts "data->type") with the weapon's own model.
    GroundExplosions(const unit::UnitScene& scene, const world::Tile& tile, const world::Weapon& weapon);
    GroundExplosions(const unit::UnitScene& scene, const world::Tile& tile, const world::WeaponType& type);

    // The model's "effectScale" when it is 0 or more, else a quarter of the larger of the type's
    // ranged and melee damage.
    static float getEffectScale(const world::WeaponType& type, const world::WeaponModel& model);
    // "Small" below 0.5625, "Medium" below 1.125, "Large" below 2.25, else "Huge".
    static const char* getSizeName(float effectScale);

    // "explosionSound" and "explosionSoundCount"; the rest is the particle system's.
    void deserializeNode(const Node& node) override;
    // Each particle emitted this update plays the sound with a drawn variant.
    void onParticlesEmitted(double frameTime) override;
    void update(double frameTime) override;

    void setRemoveFinishedEmitters(bool value) { removeFinishedEmitters = value; }
    bool isRemovingFinishedEmitters() const { return removeFinishedEmitters; }
    const std::string& getExplosionSound() const { return explosionSound; }
    std::int32_t getExplosionSoundCount() const { return explosionSoundCount; }
    const world::Tile& getTile() const { return tile; }

private:
    bool removeFinishedEmitters = true;
    std::string explosionSound = "Explosions/Default";
    std::int32_t explosionSoundCount = 0;
    const unit::UnitScene& scene;
    const world::Tile& tile;
    // The sounds' variants and pitches; never the thread's engine.
    ferun::core::MersenneTwister engine;
};

} // namespace brennix::scene::effect
