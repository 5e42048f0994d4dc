#include "Brennix/Network/Network.h"

#include "Brennix/Network/Client.h"
#include "Brennix/Network/Factory.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/StatsReporter.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/UPnPGateway.h"

namespace brennix::network {

Network::Network(ferun::core::Core& core, world::World& world)
    : ferun::network::Network(core, std::make_unique<Factory>(world, core.getProject().getName())), world(world)
{
    keepSeatKeysIn(core);
    statsReporter = std::make_unique<StatsReporter>(*this, &world);
}

Network::Network(ferun::core::Core& core, world::World& world, std::unique_ptr<ferun::network::UPnPGateway> gateway,
                 const ferun::network::tcp::TCPSettings& settings)
    : ferun::network::Network(core, std::make_unique<Factory>(world, core.getProject().getName()), std::move(gateway),
                              settings),
      world(world)
{
    keepSeatKeysIn(core);
    statsReporter = std::make_unique<StatsReporter>(*this, &world);
}

Network::~Network() = default;

void Network::keepSeatKeysIn(const ferun::core::Core& core)
{
    // A restarted game finds the seats it held in the user's data.
    getGameClient().getSeatKeys().setFolder(core.getProject().getUserDataPath() / "SeatKeys");
}

Server& Network::getGameServer() const
{
    // The game's factory made it.
    return static_cast<Server&>(getServer());
}

Client& Network::getGameClient() const
{
    // The game's factory made it.
    return static_cast<Client&>(getClient());
}

ferun::core::Listeners<CommunicatorListener>& Network::getClientListeners()
{
    return getGameClient().getGameListeners();
}

ferun::core::Listeners<CommunicatorListener>& Network::getServerListeners()
{
    return getGameServer().getSessionListeners();
}

} // namespace brennix::network
