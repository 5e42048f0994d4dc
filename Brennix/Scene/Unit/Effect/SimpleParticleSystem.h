#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>

namespace brennix::world {
class UnitEffectModel;
}

namespace brennix::scene::unit::effect {

class Effects;

// One particle system the unit model lists (engine glows, eyes, banners): at its bone, moved by
// the entry's offset, drawn in the entry's render queue (the portrait's in the portrait).
class SimpleParticleSystem : public ferun::scene::SimpleParticleSystem, public Effect {
public:
    // Asserts "boneID != -1" for a bone the member's mesh lacks.
    SimpleParticleSystem(Effects& effects, const world::UnitEffectModel& model);

    ferun::scene::Component* getComponent() override { return this; }
    void onUnitTransformed() override;

private:
    Effects& effects;
    std::uint32_t bone = 0;
    // The bone's rest transformation, then the entry's position, rotation and scale.
    ferun::core::Matrix offset;
};

} // namespace brennix::scene::unit::effect
