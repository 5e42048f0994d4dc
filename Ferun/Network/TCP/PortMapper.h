#pragma once

#include <cstdint>

namespace ferun::network::tcp {

// Asked to open the game server's listening port on the local network's router while the server
// listens, and to close it again. The network object plugs its router mapping in here.
class PortMapper {
public:
    virtual ~PortMapper() = default;
    virtual void addPortMapping(std::uint16_t port) = 0;
    virtual void deletePortMapping(std::uint16_t port) = 0;
};

} // namespace ferun::network::tcp
