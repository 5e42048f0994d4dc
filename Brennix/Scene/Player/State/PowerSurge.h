#pragma once

#include "Brennix/Scene/Player/State/OrbitalScan.h"

namespace brennix::scene::player::state {

// A surge or an inspection of the buildings on the order's target tile: the scan's placement with
// a system of its own.
class PowerSurge : public OrbitalScan {
public:
    PowerSurge(Player& player, const world::action::Action& action, std::string blueprint);
};

} // namespace brennix::scene::player::state
