#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/Factory.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/Server.h"
#include "Ferun/Network/TCP/TCP.h"
#include "NetworkBenchSupport.h"
#include "Support/MasterServer.h"

#include <benchmark/benchmark.h>

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using ferun::network::MessageID;
using NetworkPacket = ferun::network::Packet;
using ferun::network::tcp::Connection;
using ferun::network::tcp::TCP;
using ferun::test::MasterServer;
using ferun::bench::Clock;
using ferun::bench::quietLog;
using ferun::bench::quietSettings;
using ferun::bench::secondsSince;

// The host's server counts the game packets and bytes from each of its connections.
class CountingServer : public ferun::network::tcp::Server {
public:
    using Server::Server;
    void process(NetworkPacket& packet) override
    {
        if (packet.getID() >= MessageID::firstGame) {
            ++packets[packet.getSenderID()];
            return;
        }
        if (packet.getID() == MessageID::connected) {
            ++connections;
        }
        Server::process(packet);
    }
    std::map<std::int32_t, std::size_t> packets;
    std::size_t connections = 0;
};

class HostFactory : public ferun::network::Factory {
public:
    std::unique_ptr<ferun::network::tcp::Server> createServer(TCP& tcp) override
    {
        return std::make_unique<CountingServer>(tcp);
    }
};

// A program whose link to the master server is up and announced.
class Program {
public:
    explicit Program(MasterServer& master) : tcp(factory, budget, quietSettings())
    {
        ferun::network::tcp::Client& client = tcp.getClient();
        client.connectToMasterServer("127.0.0.1", master.getPort());
        while (state(client, 1) != Connection::State::CONNECTED) {
            frame();
        }
        client.announceToMasterServer(1);
        std::uint16_t port = 0;
        {
            auto lock = client.lock();
            port = client.getConnection(lock, 1)->getLocalPort();
        }
        for (;;) {
            frame();
            const auto link = master.findLink(port);
            if (link && link->announced) {
                relayID = link->relayID;
                break;
            }
        }
    }

    static Connection::State state(ferun::network::tcp::Communicator& communicator, std::uint32_t slot)
    {
        auto lock = communicator.lock();
        const Connection* connection = communicator.getConnection(lock, slot);
        return connection ? connection->getState() : Connection::State::DISCONNECTED;
    }

    void frame()
    {
        budget.reset();
        tcp.update();
        tcp.flush();
    }

    // Joins the host in the slot, directly to its port, through the relay (preferRelay), or
    // (port 0) at a port where nothing listens so that the facilitator takes over.
    void join(std::int32_t slot, const Program& host, std::uint16_t port, bool preferRelay)
    {
        ferun::network::tcp::ConnectParameters parameters;
        parameters.host = "127.0.0.1";
        parameters.port = port != 0 ? port : closedPort;
        parameters.connectionID = slot;
        parameters.preferRelay = preferRelay;
        parameters.connectionIDOnRelay = host.relayID;
        tcp.getClient().connectLocked(parameters);
    }

    CountingServer& server() { return static_cast<CountingServer&>(tcp.getServer()); }

    ferun::core::Timer budget{0.033};
    HostFactory factory;
    TCP tcp;
    std::int32_t relayID = -1;
    std::uint16_t closedPort = [] {
        boost::asio::io_context context;
        boost::asio::ip::tcp::acceptor probe(context, {boost::asio::ip::make_address("127.0.0.1"), 0});
        return probe.local_endpoint().port();
    }();
};

void runBoth(Program& first, Program& second, const std::function<bool()>& done)
{
    while (!done()) {
        first.frame();
        second.frame();
        std::this_thread::yield();
    }
}

// From the punch request (a direct connect that fails) to the punched connection handed to the
// game on both sides, over loopback with the game's waits.
void punchToHandOver(benchmark::State& state)
{
    quietLog();
    MasterServer master;
    Program host(master);
    Program joiner(master);
    {
        auto lock = host.server().lock();
        host.server().listen(lock, "127.0.0.1", 0, 4);
    }
    for (auto _ : state) {
        const std::size_t before = host.server().connections;
        const Clock::time_point start = Clock::now();
        joiner.join(0, host, 0, false);
        runBoth(host, joiner, [&] {
            return Program::state(joiner.tcp.getClient(), 0) == Connection::State::CONNECTED &&
                   host.server().connections > before;
        });
        state.SetIterationTime(secondsSince(start));
        joiner.tcp.getClient().disconnect(0);
        host.server().disconnect(-1);
        runBoth(host, joiner, [&] {
            auto lock = host.server().lock();
            for (std::uint32_t slot = 0; slot < 4; ++slot) {
                if (host.server().getConnection(lock, slot)) {
                    return false;
                }
            }
            return true;
        });
    }
    state.counters["relay_requests"] = static_cast<double>(master.count(MessageID::relaySessionStart));
}

BENCHMARK(punchToHandOver)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The same game frames from a joining player to the host, over a direct connection and through the
// master server's relay: MB/s of each and their ratio (relayed / direct).
void relayedBesideDirect(benchmark::State& state, std::size_t count, std::size_t size)
{
    quietLog();
    MasterServer master;
    master.setRecordRelayData(false);
    Program host(master);
    Program joiner(master);
    std::uint16_t port = 0;
    {
        auto lock = host.server().lock();
        host.server().listen(lock, "127.0.0.1", 0, 4);
        port = host.server().getListeningPort(lock);
    }
    constexpr std::int32_t directSlot = 0;
    constexpr std::int32_t relayedSlot = 2;
    joiner.join(directSlot, host, port, false);
    joiner.join(relayedSlot, host, 0, true);
    runBoth(host, joiner, [&] {
        return Program::state(joiner.tcp.getClient(), directSlot) == Connection::State::CONNECTED &&
               Program::state(joiner.tcp.getClient(), relayedSlot) == Connection::State::CONNECTED &&
               host.server().connections == 2;
    });
    // The host's slots of the two.
    std::int32_t directSender = -1;
    std::int32_t relayedSender = -1;
    {
        auto lock = host.server().lock();
        for (std::uint32_t slot = 0; slot < 4; ++slot) {
            if (const Connection* connection = host.server().getConnection(lock, slot)) {
                (connection->hasRelayedData() ? relayedSender : directSender) = static_cast<std::int32_t>(slot);
            }
        }
    }
    const std::vector<char> body(size, 'g');
    const auto send = [&](std::int32_t slot, std::int32_t sender) {
        const std::size_t expected = host.server().packets[sender] + count;
        const Clock::time_point start = Clock::now();
        for (std::size_t index = 0; index < count; ++index) {
            NetworkPacket packet(MessageID::firstGame, slot, -1);
            packet.encodeData(body.data(), body.size());
            joiner.tcp.getClient().enqueue(std::move(packet));
        }
        runBoth(host, joiner, [&] { return host.server().packets[sender] >= expected; });
        return secondsSince(start);
    };
    // Once each untimed: buffers reach their working size.
    send(directSlot, directSender);
    send(relayedSlot, relayedSender);
    double direct = 0.0;
    double relayed = 0.0;
    for (auto _ : state) {
        direct += send(directSlot, directSender);
        relayed += send(relayedSlot, relayedSender);
    }
    const double megabytes = static_cast<double>(count * (size + 6)) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["direct_MBps"] = megabytes / direct;
    state.counters["relayed_MBps"] = megabytes / relayed;
    state.counters["ratio"] = direct / relayed;
}

void relayedSmallFrames(benchmark::State& state) { relayedBesideDirect(state, 20000, 32); }
void relayedLargeFrames(benchmark::State& state) { relayedBesideDirect(state, 200, 64 * 1024); }

BENCHMARK(relayedSmallFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(relayedLargeFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
