#include "Brennix/Network/TurnTimerSwitchMessage.h"

#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::network {

void TurnTimerSwitchMessage::deserialize(ferun::core::Packet& packet)
{
    world::Player* player = findApplyingSender(packet);
    if (player == nullptr) {
        return;
    }
    if (pausing) {
        getWorld().pauseTurnTimer();
    } else {
        getWorld().unpauseTurnTimer();
    }
    const std::string key = pausing ? "Messages/TurnTimerPaused" : "Messages/TurnTimerUnpaused";
    Server& server = getServer();
    server.getSessionListeners().send(AnnounceMessage(&server, -1, key, {player->getName()}));
}

} // namespace brennix::network
