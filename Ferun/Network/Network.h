#pragma once

#include <cstdint>
#include <memory>

namespace ferun::core {
class Core;
class Timer;
} // namespace ferun::core

namespace ferun::network {

class Factory;
class UPnP;
class UPnPGateway;

namespace tcp {
class Client;
class Server;
class TCP;
struct TCPSettings;
} // namespace tcp

// The root of the engine network layer, one per program: it owns the communicator factory, the
// TCP layer with its communicators and I/O threads, the router port mapping and the frame's time
// budget for handing received packets to the main thread, and keeps the HTTP library initialised
// for its lifetime. While the game server listens, its port is mapped on the router under the
// project's name, with a lease that is renewed until the server stops.
//
// Built, used and destroyed on the main thread. The main loop resets the budget timer at the
// start of every frame, before the TCP layer's receive step.
class Network {
public:
    // The lease of the listening port's mapping, in seconds; renewed at half of it.
    static constexpr std::uint32_t portMappingLease = 3600;

    // The game's: the gateway through miniupnpc and the TCP layer's standard waits.
    Network(core::Core& core, std::unique_ptr<Factory> factory);
    // Throws "Could not initialize curl" when the HTTP library cannot be initialised; nothing else
    // has been built then.
    Network(core::Core& core, std::unique_ptr<Factory> factory, std::unique_ptr<UPnPGateway> gateway,
            const tcp::TCPSettings& settings, std::uint32_t leaseDuration = portMappingLease);
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;
    // The TCP layer goes first (a listening server's mapping removal is queued), then the port
    // mapping (which carries out what is queued), then the HTTP library.
    ~Network();

    core::Core& getCore() const { return core; }
    Factory& getFactory() const { return *factory; }
    tcp::TCP& getTCP() const { return *tcp; }
    UPnP& getUPnP() const { return *upnp; }
    core::Timer& getBudgetTimer() const { return *budgetTimer; }
    tcp::Client& getClient() const;
    tcp::Server& getServer() const;

private:
    class PortMapping;

    core::Core& core;
    std::unique_ptr<Factory> factory;
    std::unique_ptr<core::Timer> budgetTimer;
    bool httpInitialized = false;
    std::unique_ptr<tcp::TCP> tcp;
    std::unique_ptr<UPnP> upnp;
    std::unique_ptr<PortMapping> portMapping;
};

} // namespace ferun::network
