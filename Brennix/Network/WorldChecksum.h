#pragma once

#include <cstdint>

namespace brennix::world {
class World;
}

namespace brennix::network {

// The CRC-32 of a world's bytes as its save holds them, which a host and every machine joined to
// it share once their worlds have come to rest: what each machine keeps of its own is left out,
// the seat it controls, the last order id it handed out, the players' pings, which follow the
// connections rather than the game, the state of its random engine, which only the host's rules
// move the same way every run, and the progress of the wandering unit's event, which only the
// host's turns move (all fixed while the bytes are written, then put back), and the
// notifications, which a joined machine holds only for its own player and which end each of the
// serializer's passes.
class WorldChecksum {
public:
    // Throws std::logic_error when a pass does not end with the notifications' bytes.
    static std::uint32_t compute(world::World& world);
};

} // namespace brennix::network
