#pragma once

#include "Brennix/Scene/Player/State/OrbitalBombardment.h"

namespace brennix::scene::player::state {

// The gate's shelling of a tile: the bombardment with its own beam and weapon type.
class LumveyArtillery : public OrbitalBombardment {
public:
    LumveyArtillery(Player& player, const world::action::Action& action);
};

} // namespace brennix::scene::player::state
