#include "Brennix/World/Effect/WinEffect.h"

#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Entity/WorldQueries.h"

#include <memory>

namespace brennix::world {

void WinEffect::affect(Player& player, const ModifierParameters&) const
{
    makePlayerWin(player, false);
    announcePlayerWonElimination(notificationManagerOf(getWorld()), player);
}

} // namespace brennix::world
