#include "Brennix/Network/Factory.h"
#include "Brennix/Network/MessageID.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/TCP/TCPSettings.h"
#include "Ferun/Network/NetworkBenchSupport.h"
#include "Support/Allocations.h"
#include "Support/ScriptedPeer.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The game's host with eight clients on 127.0.0.1: the world sent to all of them when the game
// starts, its peak memory beside one copy of the world's bytes (the packet is shared, so the
// figure should stay near 1, where a copy per client would make it 8 or more); and the host's
// frame while every client sends an order each frame, beside the same host's frame with no client;
// and the host's frame while two clients have stopped reading, beside one whose clients all read.

namespace {

namespace world = brennix::world;
using brennix::network::MessageID;
using ferun::test::ScriptedPeer;

constexpr std::uint32_t everyPlayer = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t clientCount = 8;

template <typename T>
std::string raw(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A client that joined and drops what it reads, on a thread of its own.
struct Client {
    std::unique_ptr<ScriptedPeer> peer;
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<bool> stop{false};
    std::thread reader;

    ~Client()
    {
        stop = true;
        if (reader.joinable()) {
            reader.join();
        }
    }
};

// A generated game of nine seats (the host's and eight for clients), hosted on 127.0.0.1 and
// driven frame by frame from the benchmark's thread.
class Host {
public:
    explicit Host(std::uint32_t size) : generated(11, 1 + clientCount, size), factory(generated.get(), "Brennix")
    {
        ferun::bench::quietLog();
        generated.get().setControllerID(0);
        ferun::core::Configuration& configuration = generated.get().getConfiguration();
        configuration.set("Network/ListenAddress", "127.0.0.1");
        configuration.set("Network/ListenPort", "0");
        configuration.set("Network/ListenMaxClients", std::to_string(clientCount));
        tcp = std::make_unique<ferun::network::tcp::TCP>(factory, budget, ferun::bench::quietSettings());
        server().host();
        auto lock = server().lock();
        port = server().getListeningPort(lock);
    }

    ~Host()
    {
        clients.clear();
        tcp.reset();
    }

    brennix::network::Server& server() { return static_cast<brennix::network::Server&>(tcp->getServer()); }
    world::World& game() { return generated.get(); }

    void frame()
    {
        budget.reset();
        tcp->update();
        tcp->flush();
    }

    // Each client sends its version and its join and then reads on.
    void join()
    {
        ferun::core::Packet version;
        ferun::core::Version::getRunning().serialize(version);
        const std::string versionBody(version.getData().begin(), version.getData().end());
        for (std::size_t index = 0; index < clientCount; ++index) {
            auto client = std::make_unique<Client>();
            client->peer = ScriptedPeer::connect(port);
            const std::string name = "Client" + std::to_string(index);
            client->peer->send(ScriptedPeer::frame(MessageID::version, versionBody) +
                               ScriptedPeer::frame(MessageID::join, std::string(name.c_str(), name.size() + 1)));
            Client* reading = client.get();
            client->reader = std::thread([reading] {
                while (!reading->stop) {
                    reading->bytes += reading->peer->receive(64 * 1024, std::chrono::milliseconds(5)).size();
                }
            });
            clients.push_back(std::move(client));
        }
        for (std::uint32_t player = 1; player <= clientCount; ++player) {
            while (server().getConnectionID(player) == -1) {
                frame();
                std::this_thread::yield();
            }
        }
    }

    // Frames for a while, so that what the joins sent has been read.
    void settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Runs frames until every client has read this many bytes more than before.
    void deliver(const std::vector<std::uint64_t>& before, std::uint64_t count)
    {
        for (std::size_t index = 0; index < clients.size(); ++index) {
            while (clients[index]->bytes < before[index] + count) {
                frame();
                std::this_thread::yield();
            }
        }
    }

    std::vector<std::uint64_t> readSoFar() const
    {
        std::vector<std::uint64_t> bytes;
        for (const auto& client : clients) {
            bytes.push_back(client->bytes);
        }
        return bytes;
    }

    // Packets received and not yet handed to the dispatch.
    std::size_t waiting()
    {
        auto lock = server().lock();
        return server().getReceivedCount(lock);
    }

    brennix::test::GeneratedWorld generated;
    brennix::network::Factory factory;
    ferun::core::Timer budget{0.033};
    std::unique_ptr<ferun::network::tcp::TCP> tcp;
    std::uint16_t port = 0;
    std::vector<std::unique_ptr<Client>> clients;
};

// The world as a game's start sends it: encoded once, queued for every client, written until
// each has read it whole. Peak bytes held beside the world's own bytes, and beside the same with
// a copy of the body queued per client.
void BM_WorldSentToEightClients(benchmark::State& state)
{
    Host host(static_cast<std::uint32_t>(state.range(0)));
    host.join();
    host.settle();
    ferun::core::Packet probe;
    world::WorldCreatedMessage(host.game()).serialize(probe);
    const std::uint64_t worldBytes = probe.getSize();
    probe = ferun::core::Packet();
    // The length and the id in front of the body.
    const std::uint64_t frameBytes = worldBytes + 6;
    double peakRatio = 0;
    std::int64_t peakBytes = 0;
    const bool copied = state.range(1) != 0;
    for (auto _ : state) {
        const std::vector<std::uint64_t> before = host.readSoFar();
        ferun::bench::allocations::start();
        if (copied) {
            // The peer figure: a copy of the body queued for each client.
            ferun::core::Packet body;
            world::WorldCreatedMessage(host.game()).serialize(body);
            for (std::uint32_t player = 1; player <= clientCount; ++player) {
                static_cast<ferun::network::tcp::Communicator&>(host.server())
                    .send(MessageID::worldCreated, body, host.server().getConnectionID(player));
            }
        } else {
            ferun::network::Packet whole(MessageID::worldCreated, -1, -1);
            world::WorldCreatedMessage(host.game()).serialize(whole);
            host.server().send(std::move(whole), everyPlayer);
        }
        host.deliver(before, frameBytes);
        ferun::bench::allocations::stop();
        peakBytes = std::max(peakBytes, ferun::bench::allocations::getPeakBytes());
        peakRatio = std::max(peakRatio, static_cast<double>(ferun::bench::allocations::getPeakBytes()) /
                                            static_cast<double>(worldBytes));
    }
    state.counters["WorldKiB"] = static_cast<double>(worldBytes) / 1024.0;
    state.counters["PeakKiB"] = static_cast<double>(peakBytes) / 1024.0;
    state.counters["PeakPerWorld"] = peakRatio;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frameBytes * clientCount));
}
// Arguments: the map size (0 small, 2 large); 0 the host's shared packet, 1 a copy per client.
BENCHMARK(BM_WorldSentToEightClients)->ArgsProduct({{0, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// An untargeted action of the first unit each client's seat owns.
struct Order {
    world::Unit* unit = nullptr;
    world::action::Action* action = nullptr;
};

Order findOrder(world::World& game, std::uint32_t playerID)
{
    Order order;
    game.getUnitManager().forEach([&](world::Unit& unit) {
        const world::Player* owner = unit.findPlayer();
        if (order.unit != nullptr || owner == nullptr || owner->getID() != playerID) {
            return;
        }
        for (world::action::Action* action : unit.getActions().getActions()) {
            if (!action->getData().selectableTarget) {
                order.unit = &unit;
                order.action = action;
                return;
            }
        }
    });
    return order;
}

// The host's frame (receive step, dispatch, forwarding, send step) with no client, then with eight
// clients that each enqueue an order one frame and cancel it the next: the frame is timed only
// once all of the frame's orders have arrived.
void BM_HostFrameWithEightClientsOrdering(benchmark::State& state)
{
    using ferun::bench::Clock;
    constexpr int frames = 2000;
    Host host(0);
    double idle = 0;
    double ordering = 0;
    double orderingClients = 0;
    double handled = 0;
    for (auto _ : state) {
        Clock::duration idleTime{};
        for (int index = 0; index < frames; ++index) {
            const Clock::time_point start = Clock::now();
            host.frame();
            idleTime += Clock::now() - start;
        }
        host.join();
        host.settle();
        std::vector<Order> orders;
        for (std::uint32_t player = 1; player <= clientCount; ++player) {
            orders.push_back(findOrder(host.game(), player));
            orderingClients += orders.back().unit != nullptr ? 1 : 0;
        }
        Clock::duration orderingTime{};
        for (int index = 0; index < frames; ++index) {
            std::size_t sent = 0;
            for (std::size_t client = 0; client < clientCount; ++client) {
                const Order& order = orders[client];
                if (order.unit == nullptr) {
                    continue;
                }
                std::string frame;
                if (index % 2 == 0 || order.unit->getOrders().empty()) {
                    frame = ScriptedPeer::frame(MessageID::unitOrderEnqueued,
                                                raw(order.unit->getID()) + raw(order.action->getID()) +
                                                    raw(std::uint32_t{0xFFFFFFFF}));
                } else {
                    frame = ScriptedPeer::frame(MessageID::unitOrderCanceled,
                                                raw(order.unit->getID()) + raw(order.unit->getOrders().back().id));
                }
                host.clients[client]->peer->send(frame);
                ++sent;
            }
            const Clock::time_point waitLimit = Clock::now() + std::chrono::seconds(5);
            while (host.waiting() < sent && Clock::now() < waitLimit) {
                std::this_thread::yield();
            }
            handled += static_cast<double>(host.waiting());
            const Clock::time_point start = Clock::now();
            host.frame();
            orderingTime += Clock::now() - start;
        }
        idle = std::chrono::duration<double, std::micro>(idleTime).count() / frames;
        ordering = std::chrono::duration<double, std::micro>(orderingTime).count() / frames;
    }
    state.counters["IdleFrameUs"] = idle;
    state.counters["OrderingFrameUs"] = ordering;
    state.counters["Ratio"] = idle > 0 ? ordering / idle : 0;
    state.counters["OrderingClients"] = orderingClients;
    state.counters["PacketsPerFrame"] = handled / frames;
}
BENCHMARK(BM_HostFrameWithEightClientsOrdering)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The host's frame while two of its eight clients have stopped reading (their socket buffers fill
// and their writes wait, up to the stall time-out), beside the same traffic to eight reading
// clients: 64 KiB to every client each frame. The mean and the longest frame of each; a frame
// that waited on a client's socket would show in the longest.
void BM_HostFrameWhileClientsStopReading(benchmark::State& state)
{
    using ferun::bench::Clock;
    constexpr int frames = 300;
    constexpr std::size_t stalledCount = 2;
    ferun::core::Packet body;
    body.getData().assign(64 * 1024, 'p');
    struct Figures {
        double meanUs = 0;
        double longestUs = 0;
    };
    const auto run = [&](std::size_t stalled) {
        Host host(0);
        host.join();
        host.settle();
        for (std::size_t index = 0; index < stalled; ++index) {
            host.clients[index]->stop = true;
            host.clients[index]->reader.join();
        }
        Clock::duration total{};
        Clock::duration longest{};
        for (int index = 0; index < frames; ++index) {
            host.server().send(MessageID::announce, body, everyPlayer);
            const Clock::time_point start = Clock::now();
            host.frame();
            const Clock::duration spent = Clock::now() - start;
            total += spent;
            longest = std::max(longest, spent);
        }
        Figures figures;
        figures.meanUs = std::chrono::duration<double, std::micro>(total).count() / frames;
        figures.longestUs = std::chrono::duration<double, std::micro>(longest).count();
        return figures;
    };
    Figures reading;
    Figures stalled;
    for (auto _ : state) {
        reading = run(0);
        stalled = run(stalledCount);
    }
    state.counters["ReadingMeanUs"] = reading.meanUs;
    state.counters["ReadingLongestUs"] = reading.longestUs;
    state.counters["StalledMeanUs"] = stalled.meanUs;
    state.counters["StalledLongestUs"] = stalled.longestUs;
    state.counters["LongestRatio"] = reading.longestUs > 0 ? stalled.longestUs / reading.longestUs : 0;
}
BENCHMARK(BM_HostFrameWhileClientsStopReading)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
