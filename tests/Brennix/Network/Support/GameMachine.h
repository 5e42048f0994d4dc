#pragma once

#include "Brennix/Network/Client.h"
#include "Brennix/Network/Factory.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/TCP/TCPSettings.h"

#include <chrono>
#include <memory>

namespace brennix::test {

// One game program's TCP layer, made by the game's factory over its world and driven frame by
// frame from the calling thread as the main loop drives it. It hosts on 127.0.0.1 on a port the
// system picks, takes up to eight clients, sends no pings and never prefers the relay.
class GameMachine {
public:
    explicit GameMachine(world::World& world) : factory(world, "Brennix")
    {
        ferun::core::Configuration& configuration = world.getConfiguration();
        configuration.set("Network/ListenAddress", "127.0.0.1");
        configuration.set("Network/ListenPort", "0");
        configuration.set("Network/ListenMaxClients", "8");
        configuration.set("Network/PreferRelayedData", "0");
        ferun::network::tcp::TCPSettings settings;
        settings.pingInterval = std::chrono::hours(1);
        tcp = std::make_unique<ferun::network::tcp::TCP>(factory, budget, settings);
    }

    network::Server& server() { return static_cast<network::Server&>(tcp->getServer()); }
    network::Client& client() { return static_cast<network::Client&>(tcp->getClient()); }

    // One frame of the main loop: the budget starts anew, received packets are handed over,
    // queued ones are written.
    void frame()
    {
        budget.reset();
        tcp->update();
        tcp->flush();
    }

    network::Factory factory;
    ferun::core::Timer budget{0.033};
    std::unique_ptr<ferun::network::tcp::TCP> tcp;
};

} // namespace brennix::test
