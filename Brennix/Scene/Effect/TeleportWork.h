#pragma once

#include "Brennix/Scene/Effect/MemberWork.h"

#include <string>

namespace brennix::scene::effect {

// One step of the teleport of the unit the world put on a tile, on each of its members: sparks or
// a flash (the effect's name and the suffix) where the member will arrive and where it stands,
// both only where the controlled player may see them; or the arrival itself, each member put on
// its slot on the tile.
class TeleportWork : public MemberWork {
public:
    enum class Step { Sparks, Flash, Arrive };

    // Asserts "tile.getUnit()" with the tile.
    TeleportWork(const unit::UnitScene& scene, const world::Tile& tile, std::string effectName, Step step);

    std::uint32_t getEffectCount() const { return effects; }

protected:
    // Asserts "player" for a member whose unit has none.
    void work(unit::Unit& member) override;

private:
    // The one-shot effect on the tile's bottom layer, its emitter at the member's centre.
    void show(unit::Unit& member, const world::Tile& where, const std::string& suffix);
    void placeOnSlot(unit::Unit& member) const;

    std::string effectName;
    std::uint32_t effects = 0;
    Step step;
    const world::Tile& tile;
};

} // namespace brennix::scene::effect
