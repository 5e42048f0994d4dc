#pragma once

#include "Brennix/Scene/Player/State/State.h"

namespace ferun::core {
class Blueprint;
}

namespace brennix::scene::player::state {

// A player's blessing or curse on the units of the tiles its action affected: one cast effect on
// the members of each such unit, with one pair of systems or two. The blueprints belong to the
// scene's manager; a null one (missing from the data, warned about when it was looked up) leaves
// its system out.
class Cast : public State {
public:
    Cast(Player& player, const world::action::Action& action, ferun::core::Blueprint* systemBlueprint,
         ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondSystemBlueprint = nullptr,
         ferun::core::Blueprint* secondEmitterBlueprint = nullptr);

    // The sounds, then the effects; a tile whose unit is gone is skipped, and a second system
    // without its emitter is left out.
    void begin() override;

    ferun::core::Blueprint* getSystemBlueprint() const { return systemBlueprint; }
    ferun::core::Blueprint* getEmitterBlueprint() const { return emitterBlueprint; }
    ferun::core::Blueprint* getSecondSystemBlueprint() const { return secondSystemBlueprint; }
    ferun::core::Blueprint* getSecondEmitterBlueprint() const { return secondEmitterBlueprint; }

private:
    ferun::core::Blueprint* systemBlueprint;
    ferun::core::Blueprint* emitterBlueprint;
    ferun::core::Blueprint* secondSystemBlueprint;
    ferun::core::Blueprint* secondEmitterBlueprint;
};

} // namespace brennix::scene::player::state
