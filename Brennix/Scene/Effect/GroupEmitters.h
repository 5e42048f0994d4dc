#pragma once

#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::core {
class Blueprint;
}

namespace brennix::world {
class Tile;
}

namespace brennix::scene::unit {
class Unit;
class UnitScene;
} // namespace brennix::scene::unit

namespace brennix::scene::effect {

// One particle system on a tile that marks every member of some units with an emitter at the
// member's centre, where the member stands when the emitters are made. A member's state makes it
// under its own member's lock, so it only remembers the units; its first update, on the one-thread
// "Serial" queue while no member updates, makes the emitters under each member's lock in turn, in
// the units' and then the groups' order, so no member waits on another's lock while holding its
// own. A unit gone by then is skipped. It may not be deleted before that update.
class GroupEmitters : public ferun::scene::SimpleParticleSystem {
public:
    // Where each member's emitter goes: a sphere at its centre; a sphere grown as at its centre
    // but at its feet; a box at its bounding centre lowered to two thirds, its particles grown by
    // the member's size factor.
    enum class Placement { Centre, Feet, Box };

    // Hangs in the tile's top layer at the world's animation speed. A null blueprint (missing
    // from the data, warned about when it was looked up) makes no emitters; upward emitters look
    // up the z axis.
    GroupEmitters(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
                  ferun::core::Blueprint* emitterBlueprint, std::vector<std::uint32_t> unitIDs, bool upward,
                  Placement placement = Placement::Centre);

    void update(double frameTime) override;
    bool isDeletable() const override;

    bool isAttached() const { return attached; }

private:
    void attach();
    // The member's emitter, under its lock; throws without its centre bone.
    std::unique_ptr<ferun::scene::ParticleEmitter> makeEmitter(const unit::Unit& member) const;

    bool attached = false;
    ferun::core::Blueprint* emitterBlueprint;
    Placement placement;
    const unit::UnitScene& scene;
    std::vector<std::uint32_t> unitIDs;
    bool upward;
};

} // namespace brennix::scene::effect
