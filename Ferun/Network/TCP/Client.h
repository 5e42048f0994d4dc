#pragma once

#include "Ferun/Network/TCP/Communicator.h"

namespace ferun::network::tcp {

// The communicator of a player who joins a game: slot 0 is the connection to the game's host,
// slot 1 the link to the master server. It accepts frames as long as the largest world.
class Client : public Communicator {
public:
    static constexpr std::int32_t masterServerSlot = 1;

    explicit Client(TCP& tcp);

    std::string getName() const override;
    // Connects the link to the master server in its slot, and again whenever it is lost. Its
    // socket allows its address to be shared, so that a hole punch can leave from its port; the
    // link becomes the master-server link once announced (announceToMasterServer) on its
    // Connected event.
    void connectToMasterServer(const std::string& host, std::uint16_t port);
};

} // namespace ferun::network::tcp
