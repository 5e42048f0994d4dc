#include "Brennix/World/WinEffect.h"

#include "Brennix/World/GenericNotification.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerWonEliminationNotification.h"
#include "Brennix/World/World.h"

#include <memory>

namespace brennix::world {

void WinEffect::affect(Player& player, const ModifierParameters&) const
{
    player.win(false);
    getWorld().getNotificationManager().enqueue(
        std::make_unique<GenericNotification<PlayerWonEliminationNotification>>(player));
}

} // namespace brennix::world
