#pragma once

#include "Ferun/Scene/Container.h"

#include <cstdint>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::unit {
class Unit;
class UnitScene;
} // namespace brennix::scene::unit

namespace brennix::scene::effect {

// Work that a member's state does on the members of another unit (or of its own): the state runs
// under its own member's lock, so it only remembers the unit on the tile, and the work is done in
// this component's first update on the one-thread "Serial" queue, which runs while no member
// updates, under each member's lock in turn in the group's order. So no member ever waits on
// another's lock while holding its own. A unit gone by then is skipped. It hangs in the tile's top
// layer; its maker hands it to the scene's deletion list, which drops it once the work is done.
class MemberWork : public ferun::scene::Container {
public:
    // Asserts "tile.getUnit()" with the tile.
    MemberWork(const unit::UnitScene& scene, const world::Tile& tile);

    void update(double frameTime) override;
    bool isDeletable() const override { return done; }

    bool isDone() const { return done; }

protected:
    // The work on one member, under its lock; what it throws leaves that member out.
    virtual void work(unit::Unit& member) = 0;

    const unit::UnitScene& scene;

private:
    bool done = false;
    std::uint32_t unitID;
};

} // namespace brennix::scene::effect
