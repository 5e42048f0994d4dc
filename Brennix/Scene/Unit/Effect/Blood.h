#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>

namespace brennix::scene::unit::effect {

class Effects;

// Bursts of blood at the model's "bloodBone": one when an unarmoured member is hit, five when it
// starts dying. Its first emitter must be a sphere, whose height and burst size follow the
// member's mesh. Without its blueprint (a warning) it shows nothing.
class Blood : public ferun::scene::SimpleParticleSystem, public Effect {
public:
    // "Effects/Blood" at the model's "bloodBone" (asserts "boneID != -1").
    explicit Blood(Effects& effects);

    ferun::scene::Component* getComponent() override { return this; }
    // Asserts "!getEmitters().empty()" and a sphere first emitter ("emitter").
    void onBlueprintBuilt() override;
    void onUnitTransformed() override;
    void onDieBegin() override;
    void onHeatImpact() override { generate(); }
    void onKineticImpact() override { generate(); }

private:
    // One more burst, for unarmoured hits only.
    void generate();

    Effects& effects;
    std::uint32_t bone = 0;
    bool built = false;
};

} // namespace brennix::scene::unit::effect
