#pragma once

#include "Ferun/Network/TCP/TCPSettings.h"

#include <memory>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace ferun::core {
class Timer;
}

namespace ferun::network {
class Factory;
}

namespace ferun::network::tcp {

class Client;
class Facilitator;
class PortMapper;
class Server;
struct ConnectionSummary;

// All TCP networking of a program: one I/O context run by two I/O threads, and three
// communicators on it: the game client (which also holds the link to the master server), the
// game server, and the facilitator.
//
// The main loop calls update early in every frame (received packets are handed to the
// communicators' process: client, then server, then facilitator, within the frame's time
// budget; then the client and the server check their own time limits) and flush near its end
// (what the frame queued is framed and written). Every second the client and the server ping
// all their connections.
class TCP {
public:
    // The factory makes the client and the server. The budget timer is the frame's time budget
    // for handing over received packets; its owner resets it at the start of every frame.
    TCP(Factory& factory, core::Timer& budgetTimer, TCPSettings settings = {});
    TCP(const TCP&) = delete;
    TCP& operator=(const TCP&) = delete;
    // Stops every communicator (closing their connections), then the I/O threads.
    ~TCP();

    Client& getClient() { return *client; }
    Server& getServer() { return *server; }
    Facilitator& getFacilitator() { return *facilitator; }
    // Null while the layer is being built or torn down.
    Facilitator* getFacilitatorIfAny() { return facilitatorAvailable ? facilitator.get() : nullptr; }

    // The receive step.
    void update();
    // The send step.
    void flush();

    // The open connections of the client, then of the server, each taken under its own
    // communicator's lock (one lock at a time). The facilitator's hole punches are not listed:
    // a punched connection is listed once the client or the server has taken it over.
    std::vector<ConnectionSummary> listConnections();

    boost::asio::io_context& getIOContext();
    core::Timer& getBudgetTimer() { return budgetTimer; }
    const TCPSettings& getSettings() const { return settings; }

    // The router mapping of the listening port; none by default.
    void setPortMapper(PortMapper* mapper) { portMapper = mapper; }
    PortMapper* getPortMapper() const { return portMapper; }

private:
    struct IO;

    // Called with the ping lock held.
    void armPing(std::chrono::steady_clock::time_point expiry);

    // Declared first, destroyed last: the communicators' sockets and timers belong to it.
    std::unique_ptr<IO> io;
    core::Timer& budgetTimer;
    TCPSettings settings;
    PortMapper* portMapper = nullptr;
    std::unique_ptr<Client> client;
    std::unique_ptr<Server> server;
    std::unique_ptr<Facilitator> facilitator;
    bool facilitatorAvailable = false;
    std::unique_ptr<core::Timer> receiveTimer;
    std::unique_ptr<core::Timer> sendTimer;
};

} // namespace ferun::network::tcp
