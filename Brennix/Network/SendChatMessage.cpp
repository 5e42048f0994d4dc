#include "Brennix/Network/SendChatMessage.h"

#include "Brennix/Network/Server.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::network {

void SendChatMessage::deserialize(ferun::core::Packet& packet)
{
    if (!read(packet)) {
        return;
    }
    if (getText().size() > maxTextLength) {
        packet.invalidate("A chat line of " + std::to_string(getText().size()) + " bytes is longer than the " +
                          std::to_string(maxTextLength) + " allowed.");
        return;
    }
    if (findServer() != nullptr) {
        // The sender field is the peer's claim; the line goes out as the player its connection holds.
        const std::int32_t sender = getSenderPlayerID();
        if (sender >= 0) {
            deliver(static_cast<std::uint32_t>(sender));
        }
    }
}

void SendChatMessage::deliver(std::uint32_t sender) const
{
    const std::int32_t destination = getDestination();
    if (destination >= 0 && static_cast<std::uint32_t>(destination) == sender) {
        return;
    }
    world::World& world = getWorld();
    world::PlayerManager& players = world.getPlayerManager();
    if (players.find(sender) == nullptr) {
        return;
    }
    Server& server = getServer();
    ChatMessage line(&server, -1, sender, destination, getText());
    ferun::core::Listeners<CommunicatorListener>& listeners = server.getSessionListeners();
    if (destination == everyPlayer) {
        players.forEach([&](const world::Player& player) {
            if (player.getID() != sender) {
                line.setConnectionID(static_cast<std::int32_t>(player.getID()));
                listeners.send(line);
            }
        });
    } else if (destination >= 0) {
        if (players.find(static_cast<std::uint32_t>(destination)) != nullptr) {
            line.setConnectionID(destination);
            listeners.send(line);
        }
    } else {
        // Widened: the most negative destination would overflow in int arithmetic.
        const std::int64_t team = -(static_cast<std::int64_t>(destination) + 1);
        players.forEach([&](const world::Player& player) {
            if (player.getID() != sender && player.getTeam() == team) {
                line.setConnectionID(static_cast<std::int32_t>(player.getID()));
                listeners.send(line);
            }
        });
    }
}

} // namespace brennix::network
