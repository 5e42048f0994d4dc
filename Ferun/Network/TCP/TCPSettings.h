#pragma once

#include "Ferun/Core/Limits.h"

#include <chrono>
#include <cstdint>

namespace ferun::network::tcp {

// The fixed waits of the TCP layer. The game uses the defaults; tests shorten them so that a
// silent peer or a lost connection shows its effect in milliseconds.
struct TCPSettings {
    // A connected peer that sends nothing for this long is dropped.
    std::chrono::steady_clock::duration silenceTimeout = std::chrono::seconds(120);
    // A peer of the game server that has not taken a seat this long after it connected is dropped.
    // A connection counts against the server's client limit from its first byte, and one that
    // answers pings but never joins would otherwise hold its slot for good; a real client sends
    // its version and its join as soon as its connection stands.
    std::chrono::steady_clock::duration joinTimeout = std::chrono::seconds(30);
    // A connect that has not completed this long after its address was resolved fails.
    std::chrono::steady_clock::duration connectTimeout = std::chrono::seconds(6);
    // The wait before an automatic reconnect grows by this much with every failed attempt.
    std::chrono::steady_clock::duration reconnectStep = std::chrono::seconds(1);
    // Every connection of the game client and the game server is pinged this often.
    std::chrono::steady_clock::duration pingInterval = std::chrono::seconds(1);
    // The longest the main thread waits in flushAndWait for writes to reach the system.
    std::chrono::steady_clock::duration writeWaitLimit = std::chrono::seconds(2);
    // A write that has not moved for this long (the peer stopped reading) ends its connection.
    std::chrono::steady_clock::duration writeStallTimeout = std::chrono::seconds(120);
    // A connection with more bytes than this waiting to be written is ended at the send step.
    std::uint64_t writeQueueLimit = core::limits::maxQueuedBytesPerConnection;
    // A hole punch: how long the joining side waits for the master server's introduction, and
    // how long both sides punch before the joining side asks for a relay session instead.
    std::chrono::steady_clock::duration punchRequestTimeout = std::chrono::seconds(6);
    std::chrono::steady_clock::duration punchTimeout = std::chrono::seconds(12);
    // A punching connect that fails is tried again after this wait.
    std::chrono::steady_clock::duration punchRetryInterval = std::chrono::milliseconds(500);
    // The "simulateHighNetworkLatency" option: receive and send steps pause at random.
    bool simulateHighNetworkLatency = false;
};

} // namespace ferun::network::tcp
