#include "Brennix/World/Effect/LoseEffect.h"

#include "Brennix/World/Entity/PlayerQueries.h"

namespace brennix::world {

void LoseEffect::affect(Player& player, const ModifierParameters&) const { defeatPlayer(player); }

} // namespace brennix::world
