#pragma once

#include "Brennix/World/Quest/Objective/Unit/KeepUnitAlive.h"

namespace brennix::world::quest::objective {

// The player's avatar (its first unit of the avatar type, in id order) must live.
class KeepAvatarOfSarnekAlive : public KeepUnitAlive {
public:
    using KeepUnitAlive::KeepUnitAlive;

    // Finds the avatar (asserts "unit" when the player has none), then starts listening. The
    // token plays no part and no name is recorded.
    void start() override;
};

} // namespace brennix::world::quest::objective
