#include "Brennix/World/Message/WorldMessage.h"

#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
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

void WorldCreatedMessage::serialize(ferun::core::Packet& packet) const
{
    SaveGame::Header(getWorld()).serialize(packet);
    getWorld().getSerializer().serialize(packet, getWorld());
}

void WorldCreatedMessage::deserialize(ferun::core::Packet& packet)
{
    // The host's world is the peer's word: what this program cannot read fails the message,
    // never the game that receives it.
    try {
        getWorld().loadFromPacket(packet);
        // Read whole, as a save is: the players' records count what the host's world did, and
        // the scene's replay of the entities is no news to count again.
        getWorld().setLoadedFromSave(true);
    } catch (const std::exception& exception) {
        packet.invalidate(exception.what());
        // Nothing half read stays: the client waits for the next world.
        getWorld().clear(true);
    }
}

void WorldParametersUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    getWorld().getSerializer().serialize(packet, getWorld().getWorldParameters());
}

void WorldParametersUpdatedMessage::deserialize(ferun::core::Packet& packet)
{
    getWorld().getSerializer().deserialize(packet, getWorld().getWorldParameters());
}

void PlayerPingUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    EntityMessage<Player, PlayerListener>::serialize(packet);
    packet.encode(getEntity().getPing());
}

void PlayerPingUpdatedMessage::deserialize(ferun::core::Packet& packet)
{
    const bool resolved = resolve(packet);
    double ping = 0.0;
    packet.decode(ping);
    if (resolved && packet.isValid()) {
        getEntity().setPing(ping);
    }
}

} // namespace brennix::world
