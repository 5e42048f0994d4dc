#pragma once

#include "Brennix/World/Effect/PlayerEffect.h"

namespace brennix::world {

// Ends the game with a defeat for the player it acts on; the defeat announces itself.
class LoseEffect : public PlayerEffect {
public:
    using PlayerEffect::PlayerEffect;

    void affect(Player& player, const ModifierParameters& parameters) const override;
    using PlayerEffect::affect;
};

} // namespace brennix::world
