#include "Brennix/Scene/Player/State/LumveyArtillery.h"

namespace brennix::scene::player::state {

LumveyArtillery::LumveyArtillery(Player& player, const world::action::Action& action)
    : OrbitalBombardment(player, action, "Effects/LumveyArtillery", "SoulShelling")
{
}

} // namespace brennix::scene::player::state
