#pragma once

#include "Brennix/Scene/Effect/MemberWork.h"

#include <cstdint>

namespace ferun::core {
class Blueprint;
}

namespace brennix::scene::effect {

// The visible result of a buff, debuff or blessing on the unit standing on a tile: one particle
// system (two with a secondary pair) on every member, each emitting from the member's centre and
// following it as its child until its particles are gone.
class Cast : public MemberWork {
public:
    // A missing blueprint (null: its lookup warned) leaves that system out. Asserts
    // "!secondaryBlueprint || secondaryEmitterBlueprint", and "tile.getUnit()" with the tile.
    Cast(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
         ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondaryBlueprint,
         ferun::core::Blueprint* secondaryEmitterBlueprint);

    // The systems put on the members, for the callers that count them.
    std::uint32_t getSystemCount() const { return systems; }

protected:
    void work(unit::Unit& member) override;

private:
    void show(unit::Unit& member, ferun::core::Blueprint* system, ferun::core::Blueprint* emitter);

    ferun::core::Blueprint* blueprint;
    ferun::core::Blueprint* emitterBlueprint;
    ferun::core::Blueprint* secondaryBlueprint;
    ferun::core::Blueprint* secondaryEmitterBlueprint;
    std::uint32_t systems = 0;
};

} // namespace brennix::scene::effect
