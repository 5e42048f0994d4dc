#pragma once

#include "Ferun/Network/TCP/Communicator.h"

namespace ferun::network::tcp {

// The communicator of a game's host: it listens for players. Players send small messages, so
// it accepts only small frames; each player hands over at most its share of packets a frame, and
// one whose packets wait unhandled up to the bound is not read until they are taken.
class Server : public Communicator {
public:
    explicit Server(TCP& tcp);

    std::string getName() const override;
};

} // namespace ferun::network::tcp
