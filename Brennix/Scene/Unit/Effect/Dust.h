#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>

namespace brennix::scene::unit::effect {

class Effects;

// Dust under a moving ground unit, at its ".Dust" bone when it has one: on while the member
// moves over land, off over deep water (at or below -16) and while it stands.
class Dust : public ferun::scene::SimpleParticleSystem, public Effect {
public:
    // "Effects/Dust" (asserts "!getEmitters().empty()"), its volume and sizes fitted to the
    // member's bounding sphere; without the bone it trails behind the member.
    explicit Dust(Effects& effects);

    ferun::scene::Component* getComponent() override { return this; }
    void onUnitTransformed() override;
    void onMovementBegin() override;
    void onMovementEnd() override;
    // While active, enabled only over land; then the particles' step.
    void update(double frameTime) override;

    bool isActive() const { return active; }

private:
    Effects& effects;
    bool active = false;
    std::uint32_t bone;
};

} // namespace brennix::scene::unit::effect
