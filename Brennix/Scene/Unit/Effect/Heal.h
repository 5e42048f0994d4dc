#pragma once

#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>

namespace brennix::scene::unit {
class Unit;
}

namespace brennix::scene::unit::effect {

// Healing particles around a member, following its centre bone; their particles move with the
// system. The state that makes it hands it to the scene's deletion list at once, which deletes
// it when its particles are gone. It runs after the members ("Parallel2"), so the bone it reads
// is no longer moving.
class Heal : public ferun::scene::SimpleParticleSystem {
public:
    // "Effects/Heal" with its balls and bands, scaled by the member's size; a member without a
    // centre bone cannot be healed visibly ("boneID != -1u").
    explicit Heal(Unit& member);

    void update(double frameTime) override;

private:
    Unit& member;
    std::uint32_t bone;
};

} // namespace brennix::scene::unit::effect
