#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Scene/AnimatedParticleSystem.h"

#include <cstdint>

namespace brennix::scene::unit::effect {

class Effects;

// Explosion bursts over a vehicle's hull while it dies: a box emitter filling the mesh's box,
// placed at the model's "explosionsBone". Without its blueprint (a warning) it shows nothing.
class Explosions : public ferun::scene::AnimatedParticleSystem, public Effect {
public:
    // "Effects/Explosions" at the model's "explosionsBone" (asserts "boneID != -1").
    explicit Explosions(Effects& effects);

    ferun::scene::Component* getComponent() override { return this; }
    // Asserts "!getEmitters().empty()" and a box first emitter ("emitter").
    void onBlueprintBuilt() override;
    void onUnitTransformed() override;
    void onDieBegin() override;

private:
    Effects& effects;
    std::uint32_t bone = 0;
    bool built = false;
};

} // namespace brennix::scene::unit::effect
