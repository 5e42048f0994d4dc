#pragma once

#include "Brennix/Scene/Effect/MemberWork.h"

#include <cstdint>

namespace brennix::scene::effect {

// A heal shown on every member of the unit standing on a tile, each member its own.
class HealUnit : public MemberWork {
public:
    // Asserts "tile.getUnit()" with the tile.
    HealUnit(const unit::UnitScene& scene, const world::Tile& tile) : MemberWork(scene, tile) {}

    std::uint32_t getHealCount() const { return heals; }

protected:
    void work(unit::Unit& member) override;

private:
    std::uint32_t heals = 0;
};

} // namespace brennix::scene::effect
