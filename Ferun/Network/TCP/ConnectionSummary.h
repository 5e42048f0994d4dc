#pragma once

#include <cstdint>
#include <string>

namespace ferun::network::tcp {

// What the statistics read-out shows of one open connection, copied under its communicator's lock
// so that the reader never touches a connection the I/O threads may be changing.
struct ConnectionSummary {
    std::int32_t connectionID = -1;
    // The host the connection was asked for, else the socket's peer address.
    std::string address;
    std::uint16_t port = 0;
    // Its traffic goes through the master server's relay.
    bool relayed = false;
    // The smoothed round-trip time, in seconds.
    double ping = 0.0;
};

} // namespace ferun::network::tcp
