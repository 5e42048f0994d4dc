#include "Brennix/Scene/Player/State/OrbitalScan.h"

#include <utility>

namespace brennix::scene::player::state {

OrbitalScan::OrbitalScan(Player& player, const world::action::Action& action)
    : OrbitalScan(player, action, "Effects/Scout")
{
}

OrbitalScan::OrbitalScan(Player& player, const world::action::Action& action, std::string blueprintName)
    : State(player, action), blueprintName(std::move(blueprintName))
{
}

void OrbitalScan::begin()
{
    const world::Tile& target = getTargetTile();
    placeSystem(blueprintName, target, getGroundPoint(target));
    beginSounds();
}

} // namespace brennix::scene::player::state
