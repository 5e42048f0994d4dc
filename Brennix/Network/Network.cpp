#include "Brennix/Network/Network.h"

namespace brennix::network {

Network::Network(world::World* world) : world(world) {}

Network::~Network() = default;

} // namespace brennix::network
