#include "Brennix/Network/CommunicatorMessage.h"

#include "Brennix/Network/Server.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

namespace brennix::network {

Server& CommunicatorMessage::getServer() const
{
    FERUN_ASSERT(server);
    return *server;
}

world::World& CommunicatorMessage::getWorld() const { return getServer().getWorld(); }

std::int32_t CommunicatorMessage::getSenderConnectionID() const
{
    return getWorld().getSerializer().getSenderConnectionID();
}

std::int32_t CommunicatorMessage::getSenderPlayerID() const { return getWorld().getSerializer().getSenderPlayerID(); }

world::Player* CommunicatorMessage::getSenderPlayer() const
{
    const std::int32_t id = getSenderPlayerID();
    if (id < 0) {
        return nullptr;
    }
    return getWorld().getPlayerManager().find(static_cast<std::uint32_t>(id));
}

} // namespace brennix::network
