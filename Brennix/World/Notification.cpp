#include "Brennix/World/Notification.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

Notification::Notification(Player& player)
    : Entity(player.getWorld()), player(&player),
      turnGroup(player.getWorld().getPlayerManager().getCurrentTurnGroup()),
      turn(static_cast<std::int32_t>(player.getWorld().getWorldParameters().getTurn()))
{
}

Notification::Notification(World& world) : Entity(world) {}

Notification::~Notification() = default;

std::string Notification::getTitle() const { return getWorld().getLanguage().get("Notifications/" + getName(), true); }

std::string Notification::getSummary() const
{
    return getWorld().getLanguage().get("Notifications/" + getName() + "Summary", true);
}

bool Notification::isRecent() const
{
    const World& world = getWorld();
    const auto current = static_cast<std::int64_t>(world.getWorldParameters().getTurn());
    if (current == turn) {
        return true;
    }
    return current == static_cast<std::int64_t>(turn) + 1 &&
           world.getControlledPlayer().getTurnGroup() < turnGroup;
}

Player& Notification::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

void Notification::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(player);
    packet.encode(static_cast<std::uint8_t>(turnGroup & 0xFF));
    packet.encode(static_cast<std::uint16_t>(turn & 0xFFFF));
}

void Notification::deserialize(ferun::core::Packet& packet)
{
    packet.decodeEntity(player, getWorld().getPlayerManager());
    std::uint8_t group = 0;
    std::uint16_t lowTurn = 0;
    packet.decode(group);
    packet.decode(lowTurn);
    if (packet.isValid()) {
        turnGroup = group;
        turn = lowTurn;
    }
}

} // namespace brennix::world
