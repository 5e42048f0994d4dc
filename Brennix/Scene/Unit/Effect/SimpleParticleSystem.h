#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class UnitEffectModel;
}

namespace ferun::video {
class Material;
}

namespace brennix::scene::unit::effect {

class Effects;

// One particle system the unit model lists (engine glows, eyes, banners): at its bone, moved by
// the entry's offset, drawn in the entry's render queue (the portrait's in the portrait).
class SimpleParticleSystem : public ferun::scene::SimpleParticleSystem, public Effect {
public:
    // Asserts "boneID != -1" for a bone the member's mesh lacks.
    // In the portrait the system draws with a copy of its material that samples the portrait's
    // depth instead of the display's, in the entry's portrait queue, with the portrait's view.
    SimpleParticleSystem(Effects& effects, const world::UnitEffectModel& model);
    // A portrait's copy of the material goes to the video's deletion queue.
    ~SimpleParticleSystem() override;

    ferun::scene::Component* getComponent() override { return this; }
    void onUnitTransformed() override;

    // The entry's placement on its bone: scaled, turned by its Euler angles (degrees about x, then
    // y, then z) and moved by its position.
    static ferun::core::Matrix getEntryTransformation(const world::UnitEffectModel& model);
    const ferun::core::Matrix& getOffset() const { return offset; }

private:
    Effects& effects;
    std::uint32_t bone = 0;
    // The bone's rest transformation, then the entry's position, rotation and scale.
    ferun::core::Matrix offset;
    std::unique_ptr<ferun::video::Material> portraitMaterial;
};

} // namespace brennix::scene::unit::effect
