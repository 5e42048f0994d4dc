#include "Brennix/World/Effect/LoseEffect.h"

#include "Brennix/World/Player.h"

namespace brennix::world {

void LoseEffect::affect(Player& player, const ModifierParameters&) const { player.lose(); }

} // namespace brennix::world
