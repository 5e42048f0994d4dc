#include "Brennix/World/Effect/WinEffect.h"

#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

#include <memory>

namespace brennix::world {

void WinEffect::affect(Player& player, const ModifierParameters&) const
{
    player.win(false);
    announcePlayerWonElimination(getWorld().getNotificationManager(), player);
}

} // namespace brennix::world
