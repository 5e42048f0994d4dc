#pragma once

#include "Ferun/Network/TCP/Communicator.h"

namespace ferun::network::tcp {

// The communicator of a player who joins a game: slot 0 is the connection to the game's host,
// slot 1 the link to the master server. It accepts frames as long as the largest world.
class Client : public Communicator {
public:
    explicit Client(TCP& tcp);

    std::string getName() const override;
};

} // namespace ferun::network::tcp
