#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Core/MersenneTwister.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferun::core {
class Matrix;
}
namespace ferun::scene {
class Component;
class ParticleSystem;
} // namespace ferun::scene
namespace brennix::scene::unit {
class Unit;
}

namespace brennix::scene::unit::effect {

// The permanent effects of one squad member and the hub through which the member and its states
// reach them: blood on organic units, dust under ground units, explosion bursts on vehicles,
// sparks on armoured hulls and the particle systems the unit model lists. Each call goes to every
// effect in the order they were made. Impacts from other units' weapons are throttled by a load
// that every accepted hit raises by one and that decays by four a second: a hit is accepted with
// probability 0.5 to the power of the load, so a burst of hits shows a handful of effects.
//
// The effects' particle systems are children of the member but run in no update queue of their
// own: the hub advances them in the member's update, under the member's lock, so an impact that
// another unit's weapon delivers never meets a system half-way. A system with nothing to show or
// emit is neither placed nor advanced: a thousand members mostly wait for a hit.
class Effects : public Effect {
public:
    // Blood, dust, explosions, sparks, then the unit model's systems in list order; the missing
    // bones the model names fail with "boneID != -1".
    explicit Effects(Unit& member);
    ~Effects() override;

    void onUnitTransformed() override;
    void onDieBegin() override;
    void onHeatImpact() override;
    void onKineticImpact() override;
    void onMovementBegin() override;
    void onMovementEnd() override;

    // The member's update: the load decays, then every system advances by the step.
    void update(double frameTime);

    // 1 unarmoured, 2 armoured: by the last accepted hit; 0 before the first. The effects read
    // it while they hear of the hit, under the hub's lock.
    std::int32_t getImpactClass() const { return impactClass; }
    double getImpactLoad() const;
    Unit& getMember() const { return member; }
    const std::vector<Effect*>& getEffects() const { return effects; }
    // A unit model system by the name its entry gives; null for none.
    Effect* find(const std::string& name) const;
    // The hub's own engine; the effects draw from it while they hear of a hit.
    ferun::core::MersenneTwister& getEngine() { return engine; }

    // A burst of the blueprint's size for a member of 96 units a side: scaled by the volume of
    // the mesh's first box (each side times the model's scale x), at least 1, at most the
    // engine's burst limit (a mod's giant box would ask for millions).
    std::uint32_t scaleSpawns(std::uint32_t spawns) const;
    // The radius of the member mesh's first bounding sphere; 0 without one.
    float getMeshRadius() const;
    // The component's rotation and position become the transformation's.
    static void place(ferun::scene::Component& component, const ferun::core::Matrix& transformation);

private:
    // A draw below 0.5 to the power of the load.
    bool acceptImpact();
    // Accepted hits only: the load, the class, the sound, then every effect hears of the hit.
    void impact(bool heat);
    template <typename T>
    T& addEffect(std::unique_ptr<T> effect);
    // The effect's particle system has no particle left and nothing to emit.
    bool isIdle(std::size_t index) const;

    Unit& member;
    std::int32_t impactClass = 0;
    std::vector<Effect*> effects;
    // Each effect's particle system (the sparks' stripes for the sparks), beside the effects.
    std::vector<ferun::scene::ParticleSystem*> systems;
    // Owned here; their components are children of the member.
    std::vector<std::unique_ptr<Effect>> owned;
    std::map<std::string, Effect*> names;
    double impactLoad = 0.0;
    ferun::core::MersenneTwister engine;
    mutable std::mutex mutex;
};

} // namespace brennix::scene::unit::effect
