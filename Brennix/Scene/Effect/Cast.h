#pragma once

#include "Ferun/Scene/Container.h"

#include <cstdint>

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

// The visible result of a buff, debuff or blessing on the unit standing on a tile: one particle
// system (two with a secondary pair) on every member, each emitting from the member's centre and
// following it as its child until its particles are gone. The caster's state makes it under the
// caster's lock, so it only remembers the unit; it puts the systems on the members in its first
// update on the one-thread "Serial" queue, which runs while no member updates, and takes each
// member's lock there in the group's order: no member waits on another's lock while holding its
// own. A unit that is gone by then is skipped. Its maker hands it to the scene's deletion list.
class Cast : public ferun::scene::Container {
public:
    // A missing blueprint (null: its lookup warned) leaves that system out. Asserts
    // "!secondaryBlueprint || secondaryEmitterBlueprint", and "tile.getUnit()" with the tile.
    Cast(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
         ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondaryBlueprint,
         ferun::core::Blueprint* secondaryEmitterBlueprint);

    void update(double frameTime) override;
    bool isDeletable() const override { return done; }

    bool isDone() const { return done; }
    // The systems put on the members, for the callers that count them.
    std::uint32_t getSystemCount() const { return systems; }

private:
    void show(unit::Unit& member, ferun::core::Blueprint* system, ferun::core::Blueprint* emitter);

    ferun::core::Blueprint* blueprint;
    bool done = false;
    ferun::core::Blueprint* emitterBlueprint;
    const unit::UnitScene& scene;
    ferun::core::Blueprint* secondaryBlueprint;
    ferun::core::Blueprint* secondaryEmitterBlueprint;
    std::uint32_t systems = 0;
    std::uint32_t unitID;
};

} // namespace brennix::scene::effect
