#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Ferun/Core/Listeners.h"

namespace brennix::world {
class World;
}

namespace brennix::network {

// The game's network session: client, server and the usage-statistics reporter.
class Network {
public:
    explicit Network(world::World* world);
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;
    ~Network();

    world::World* getWorld() const { return world; }
    // The game messages this machine's client sends towards the host, and those its server
    // sends to the joined machines. A game of one machine hears both on this machine.
    ferun::core::Listeners<CommunicatorListener>& getClientListeners() { return clientListeners; }
    ferun::core::Listeners<CommunicatorListener>& getServerListeners() { return serverListeners; }

private:
    ferun::core::Listeners<CommunicatorListener> clientListeners;
    ferun::core::Listeners<CommunicatorListener> serverListeners;
    world::World* world;
};

} // namespace brennix::network
