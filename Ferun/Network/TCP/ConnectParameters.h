#pragma once

#include "Ferun/Network/RelayID.h"

#include <cstdint>
#include <string>

namespace ferun::network::tcp {

// What a communicator's connect is asked to do; the fields are copied into the new connection.
struct ConnectParameters {
    // Reconnect after every loss, with a growing wait.
    bool autoReconnect = false;
    // Ask the master server for a relay session instead of connecting directly (only when the
    // connection has a relay id and the master-server link is up).
    bool preferRelay = false;
    std::string host;
    std::uint16_t port = 0;
    bool reuseAddress = false;
    // The socket takes a port of its own by binding before every connect (ignored when a local
    // port is given). A port the system picks at connect time may be shared with other programs'
    // outgoing connections, and then nothing else can bind or listen on it.
    bool reserveLocalPort = false;
    // The slot to use: 0 or more; connect does not choose one.
    std::int32_t connectionID = 0;
    std::int32_t connectionIDOnRelay = noRelayID;
    // The socket is bound to these before connecting when both are given.
    std::string localHost;
    std::uint16_t localPort = 0;
};

} // namespace ferun::network::tcp
