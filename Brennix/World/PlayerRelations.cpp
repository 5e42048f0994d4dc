#include "Brennix/World/Entity/PlayerRelations.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

PlayerRelations::PlayerRelations(Player& player) : player(&player), world(&player.getWorld()) {}

bool PlayerRelations::isAlly(const Player* other) const
{
    FERUN_ASSERT(other);
    if (other == player || (player->isNeutral() && other->isNeutral())) {
        return true;
    }
    return player->getTeam() != 0 && player->getTeam() == other->getTeam();
}

} // namespace brennix::world
