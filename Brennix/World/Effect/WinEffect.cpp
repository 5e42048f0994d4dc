#include "Brennix/World/Effect/WinEffect.h"

#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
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
