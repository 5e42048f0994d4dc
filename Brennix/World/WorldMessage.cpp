#include "Brennix/World/WorldMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

WorldProcessingMessage::WorldProcessingMessage(Player& player) : WorldMessage(player.getWorld()), player(&player) {}

void WorldProcessingMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(static_cast<std::uint8_t>(getPlayer().getID() & 0xFF));
}

void WorldProcessingMessage::deserialize(ferun::core::Packet& packet)
{
    std::uint8_t id = 0;
    packet.decode(id);
    if (packet.isValid()) {
        player = &getWorld().getPlayerManager().get(id);
    }
}

void WorldProcessingStartedMessage::deserialize(ferun::core::Packet& packet)
{
    WorldProcessingMessage::deserialize(packet);
    if (packet.isValid()) {
        getWorld().getPlayerManager().setCurrentTurnGroup(getPlayer().getTurnGroup());
    }
}

void TurnStartedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(static_cast<std::uint32_t>(getWorld().getPlayerManager().getCurrentTurnGroup()));
}

void TurnStartedMessage::deserialize(ferun::core::Packet& packet)
{
    std::uint32_t group = 0;
    packet.decode(group);
    if (packet.isValid()) {
        getWorld().getPlayerManager().setCurrentTurnGroup(static_cast<std::int32_t>(group));
    }
}

} // namespace brennix::world
