#pragma once

#include <cstdint>

namespace ferun::network {

// The engine's part of the one numbering of network messages: the transport and the master
// server use 1 to 21, the game everything from firstGame on. An id travels as the first two
// bytes of a packet; the sender names it at the send call, so it is not a field of a message.
struct MessageID {
    // A peer's packets after this are held back until batchEnd, then handed over as one run.
    static constexpr std::uint16_t batchBegin = 1;
    // Local events, never on the wire.
    static constexpr std::uint16_t connected = 2;
    static constexpr std::uint16_t createMatchmakingLobby = 3;
    static constexpr std::uint16_t disconnected = 4;
    static constexpr std::uint16_t batchEnd = 5;
    static constexpr std::uint16_t getServers = 6;
    static constexpr std::uint16_t ping = 7;
    static constexpr std::uint16_t pingReply = 8;
    static constexpr std::uint16_t announce = 9;
    static constexpr std::uint16_t punchHoleRequest = 10;
    static constexpr std::uint16_t punchHoleAcknowledge = 11;
    static constexpr std::uint16_t punchHoleChallenge = 12;
    static constexpr std::uint16_t punchHoleStart = 13;
    static constexpr std::uint16_t punchHoleCancel = 14;
    static constexpr std::uint16_t serverInfo = 15;
    static constexpr std::uint16_t servers = 16;
    static constexpr std::uint16_t removeServerInfo = 17;
    static constexpr std::uint16_t relayData = 18;
    static constexpr std::uint16_t relaySessionEnd = 19;
    static constexpr std::uint16_t relaySessionEstablished = 20;
    static constexpr std::uint16_t relaySessionStart = 21;
    static constexpr std::uint16_t firstGame = 22;
};

} // namespace ferun::network
