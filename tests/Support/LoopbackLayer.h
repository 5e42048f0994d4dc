#pragma once

// Header-only: the test support library does not link the network layer, the network tests do.
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/Factory.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/Server.h"
#include "Ferun/Network/TCP/TCP.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ferun::test {

// One packet as a communicator handed it to the game.
struct ProcessedPacket {
    std::uint16_t id;
    std::int32_t senderID;
    std::string body;
};

// A communicator that records every packet the receive step gives it, then handles it as usual.
// An optional hook runs first (on the main thread, like process itself).
template <typename Base>
class RecordingCommunicator : public Base {
public:
    using Base::Base;

    void process(network::Packet& packet) override
    {
        const auto& data = packet.getData();
        processed.push_back({packet.getID(), packet.getSenderID(),
                             std::string(data.begin() + static_cast<std::ptrdiff_t>(packet.getDecodePosition()), data.end())});
        if (hook) {
            hook(packet);
        }
        Base::process(packet);
    }

    // The recorded packets of one id (all ids for 0).
    std::vector<ProcessedPacket> getProcessed(std::uint16_t id = 0) const
    {
        std::vector<ProcessedPacket> result;
        for (const ProcessedPacket& packet : processed) {
            if (id == 0 || packet.id == id) {
                result.push_back(packet);
            }
        }
        return result;
    }

    std::size_t count(std::uint16_t id) const { return getProcessed(id).size(); }

    // When connections went down, taken on the I/O thread as it happened (the main thread may
    // hear of it much later on a busy machine).
    std::vector<std::chrono::steady_clock::time_point> getDisconnectTimes()
    {
        auto lock = this->lock();
        return disconnectTimes;
    }

    std::vector<ProcessedPacket> processed;
    std::function<void(network::Packet&)> hook;

protected:
    void disconnected(typename Base::Lock& lock, const std::shared_ptr<network::tcp::Connection>& connection) override
    {
        if (connection->getState() != network::tcp::Connection::State::DISCONNECTED) {
            disconnectTimes.push_back(std::chrono::steady_clock::now());
        }
        Base::disconnected(lock, connection);
    }

private:
    std::vector<std::chrono::steady_clock::time_point> disconnectTimes;
};

using RecordingClient = RecordingCommunicator<network::tcp::Client>;
using RecordingServer = RecordingCommunicator<network::tcp::Server>;

class RecordingFactory : public network::Factory {
public:
    std::unique_ptr<network::tcp::Client> createClient(network::tcp::TCP& tcp) override
    {
        return std::make_unique<RecordingClient>(tcp);
    }
    std::unique_ptr<network::tcp::Server> createServer(network::tcp::TCP& tcp) override
    {
        return std::make_unique<RecordingServer>(tcp);
    }
};

// The TCP layer with recording communicators, driven frame by frame from the test's thread
// as the main loop drives it. Pings are off unless a test asks for them, so that recorded
// traffic is only the test's own.
class LoopbackLayer {
public:
    static network::tcp::TCPSettings quietSettings()
    {
        network::tcp::TCPSettings settings;
        settings.pingInterval = std::chrono::hours(1);
        return settings;
    }

    // communicators: a factory of recording communicators of the test's own (derived from
    // RecordingClient and RecordingServer); null for the plain ones.
    explicit LoopbackLayer(const network::tcp::TCPSettings& settings = quietSettings(),
                           network::Factory* communicators = nullptr)
        : tcp(std::make_unique<network::tcp::TCP>(communicators ? *communicators : factory, budget, settings))
    {
    }

    network::tcp::TCP& getTCP() { return *tcp; }
    RecordingClient& client() { return static_cast<RecordingClient&>(tcp->getClient()); }
    RecordingServer& server() { return static_cast<RecordingServer&>(tcp->getServer()); }

    // One frame of the main loop: the budget starts anew, received packets are handed over,
    // queued ones are written.
    void frame()
    {
        budget.reset();
        tcp->update();
        tcp->flush();
    }

    // Runs frames until the condition holds; false when the limit passed first.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            frame();
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The server listens on 127.0.0.1 with a port chosen by the system; returns the port.
    std::uint16_t listen(std::uint32_t clientLimit = 8)
    {
        auto lock = server().lock();
        server().listen(lock, "127.0.0.1", 0, clientLimit);
        return server().getListeningPort(lock);
    }

    void destroy() { tcp.reset(); }

    core::Timer budget{0.033};

private:
    RecordingFactory factory;
    std::unique_ptr<network::tcp::TCP> tcp;
};

} // namespace ferun::test
