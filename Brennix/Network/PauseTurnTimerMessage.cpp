#include "Brennix/Network/PauseTurnTimerMessage.h"

#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

namespace {

void announce(const CommunicatorMessage& message, const std::string& key, const world::Player& sender)
{
    Server& server = message.getServer();
    server.getSessionListeners().send(AnnounceMessage(&server, -1, key, {sender.getName()}));
}

} // namespace

void PauseTurnTimerMessage::deserialize(ferun::core::Packet& packet)
{
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    world::Player* player = getSenderPlayer();
    if (player == nullptr) {
        return;
    }
    getWorld().pauseTurnTimer();
    announce(*this, "Messages/TurnTimerPaused", *player);
}

} // namespace brennix::network
