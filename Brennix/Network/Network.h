#pragma once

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

private:
    world::World* world;
};

} // namespace brennix::network
