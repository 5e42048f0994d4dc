#include "Brennix/World/WorldMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Timer.h"

namespace brennix::world {

WorldProcessingMessage::WorldProcessingMessage(Player& player) : WorldMessage(player.getWorld()), player(&player) {}

void WorldProcessingMessage::serialize(ferun::core::Packet& packet) const
{
    // One byte on the wire: a higher id would name another player on the other side.
    if (getPlayer().getID() > 0xFF) {
        FERUN_THROW("Player ID " + std::to_string(getPlayer().getID()) + " does not fit into a world message.");
    }
    packet.encode(static_cast<std::uint8_t>(getPlayer().getID()));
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

void TurnTimerUpdatedMessage::serialize(ferun::core::Packet& packet) const { getWorld().getTurnTimer().serialize(packet); }

void TurnTimerUpdatedMessage::deserialize(ferun::core::Packet& packet) { getWorld().getTurnTimer().deserialize(packet); }

void WorldParametersUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    getWorld().getSerializer().serialize(packet, getWorld().getWorldParameters());
}

void WorldParametersUpdatedMessage::deserialize(ferun::core::Packet& packet)
{
    getWorld().getSerializer().deserialize(packet, getWorld().getWorldParameters());
}

} // namespace brennix::world
