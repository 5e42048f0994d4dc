#include "Brennix/Scene/Player/State/PowerSurge.h"

#include <utility>

namespace brennix::scene::player::state {

PowerSurge::PowerSurge(Player& player, const world::action::Action& action, std::string blueprint)
    : OrbitalScan(player, action, std::move(blueprint))
{
}

} // namespace brennix::scene::player::state
