#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Ferun/Core/Listeners.h"
#include "Ferun/Network/Network.h"

#include <memory>

namespace ferun::core {
class Core;
}

namespace brennix::world {
class World;
}

namespace brennix::network {

class Client;
class Server;
class StatsReporter;

// The game's network object: the engine's, whose TCP layer holds the game's server (made by the
// game's factory), and the world the session serves. The application makes it after the world
// and destroys it before.
class Network : public ferun::network::Network {
public:
    Network(ferun::core::Core& core, world::World& world);
    // With the engine's parts of a test (the router's gateway, the layer's waits).
    Network(ferun::core::Core& core, world::World& world, std::unique_ptr<ferun::network::UPnPGateway> gateway,
            const ferun::network::tcp::TCPSettings& settings);
    ~Network();

    world::World& getWorld() const { return world; }
    StatsReporter& getStatsReporter() const { return *statsReporter; }
    Server& getGameServer() const;
    Client& getGameClient() const;

    // The game client's list: the requests this machine sends towards the host, and the host's
    // session messages the client republishes. The server's own list carries those it sends to
    // the joined machines. A game of one machine hears both here.
    ferun::core::Listeners<CommunicatorListener>& getClientListeners();
    ferun::core::Listeners<CommunicatorListener>& getServerListeners();

private:
    void keepSeatKeysIn(const ferun::core::Core& core);

    world::World& world;
    // Made last and destroyed first: its last records are sent while the rest still stands.
    std::unique_ptr<StatsReporter> statsReporter;
};

} // namespace brennix::network
