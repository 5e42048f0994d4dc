#pragma once

#include "Brennix/World/Effect/PlayerEffect.h"

namespace brennix::world {

// Ends the game with a victory for the player it acts on (and its allies), announced to the player at
// the notification manager's next update, also when the player had already won or lost.
class WinEffect : public PlayerEffect {
public:
    using PlayerEffect::PlayerEffect;

    void affect(Player& player, const ModifierParameters& parameters) const override;
    using PlayerEffect::affect;
};

} // namespace brennix::world
