#pragma once

#include "Ferun/Network/Factory.h"

#include <string>

namespace brennix::world {
class World;
}

namespace brennix::network {

// Makes the game's communicators for the engine's TCP layer: the game server, which serves the
// world, and the game client, which keeps the world as a replica of a host's.
class Factory : public ferun::network::Factory {
public:
    // The project's name goes into the record of a hosted game.
    explicit Factory(world::World& world, std::string projectName = {})
        : world(world), projectName(std::move(projectName))
    {
    }

    std::unique_ptr<ferun::network::tcp::Client> createClient(ferun::network::tcp::TCP& tcp) override;
    std::unique_ptr<ferun::network::tcp::Server> createServer(ferun::network::tcp::TCP& tcp) override;

private:
    world::World& world;
    std::string projectName;
};

} // namespace brennix::network
