#pragma once

#include <memory>

namespace ferun::network {

namespace tcp {
class Client;
class Server;
class TCP;
} // namespace tcp

// Makes the client and server communicators of the TCP layer. The engine's factory makes the
// plain ones; a game derives its own to make its game client and game server.
class Factory {
public:
    virtual ~Factory() = default;
    virtual std::unique_ptr<tcp::Client> createClient(tcp::TCP& tcp);
    virtual std::unique_ptr<tcp::Server> createServer(tcp::TCP& tcp);
};

} // namespace ferun::network
