#pragma once

#include "Ferun/Network/Factory.h"

namespace brennix::world {
class World;
}

namespace brennix::network {

// Makes the game's communicators for the engine's TCP layer: the game server, which serves the
// world. The client stays the engine's own until the game has a client of its own.
class Factory : public ferun::network::Factory {
public:
    explicit Factory(world::World& world) : world(world) {}

    std::unique_ptr<ferun::network::tcp::Server> createServer(ferun::network::tcp::TCP& tcp) override;

private:
    world::World& world;
};

} // namespace brennix::network
