#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferun::core {
class ThreadPool;
}

namespace ferun::network {

class UPnPGateway;

// Asks the local network's Internet gateway to forward the game server's listening port to this
// machine, and to stop again. Everything that talks to the gateway runs, in the order queued, on a
// worker thread of its own, so that the game never waits for the router: construction queues the
// discovery of the gateway; mappings and removals are queued as the server starts and stops
// listening. Until discovery has found a connected gateway (and for good when it has not), mapping
// requests are accepted and have no effect.
//
// A mapping with a finite lease is renewed at half its lease for as long as it is in place, so
// that a game that ends without removing it (a crash) leaves the router forwarding for at most
// one lease. Log lines begin with "[UPnP] ".
class UPnP {
public:
    explicit UPnP(std::unique_ptr<UPnPGateway> gateway);
    UPnP(const UPnP&) = delete;
    UPnP& operator=(const UPnP&) = delete;
    // Waits for every queued task (a removal queued at quitting still reaches the router).
    ~UPnP();

    // Queued; returns at once. An empty internal client stands for this machine's address on the
    // gateway's network; an empty remote host for any. A lease of 0 seconds asks for a mapping
    // without end.
    void addPortMapping(std::uint16_t externalPort, std::uint16_t internalPort, const std::string& internalClient,
                        const std::string& description, const std::string& protocol, const std::string& remoteHost,
                        std::uint32_t leaseDuration);
    void removePortMapping(std::uint16_t externalPort, const std::string& protocol, const std::string& remoteHost);

    // This machine's address on the gateway's network once discovery has succeeded; "" before.
    std::string getLanAddress() const;
    bool isReady() const;
    // Blocks until no task is queued or running.
    void wait();

private:
    struct Mapping {
        std::uint16_t externalPort = 0;
        std::uint16_t internalPort = 0;
        std::string internalClient;
        std::string description;
        std::string protocol;
        std::string remoteHost;
        std::uint32_t leaseDuration = 0;

        bool isSame(std::uint16_t port, const std::string& otherProtocol, const std::string& otherRemoteHost) const
        {
            return externalPort == port && protocol == otherProtocol && remoteHost == otherRemoteHost;
        }
    };

    struct Renewal {
        Mapping mapping;
        std::chrono::steady_clock::time_point due;
    };

    void initialize();
    void handleAddPortMapping(const Mapping& mapping, bool renewal);
    void handleRemovePortMapping(std::uint16_t externalPort, const std::string& protocol, const std::string& remoteHost);
    void logPortMappings();
    // Renewals: kept, dropped and run by a thread of their own, which queues each renewal on the
    // worker when it is due.
    void scheduleRenewal(const Mapping& mapping);
    bool dropRenewal(std::uint16_t externalPort, const std::string& protocol, const std::string& remoteHost);
    bool isRenewed(const Mapping& mapping);
    void renew();

    std::unique_ptr<UPnPGateway> gateway;
    // Written by the worker once lanAddress and wanAddress are final.
    std::atomic<bool> ready{false};
    std::string lanAddress;
    std::string wanAddress;
    std::mutex renewalMutex;
    std::condition_variable renewalSignal;
    std::vector<Renewal> renewals;
    bool stopping = false;
    std::thread renewer;
    // Last: stopped and joined first.
    std::unique_ptr<core::ThreadPool> threadPool;
};

} // namespace ferun::network
