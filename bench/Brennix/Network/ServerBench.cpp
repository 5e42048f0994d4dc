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

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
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

// -- A hostile client beside an honest one --
//
// A running game of three seats on 127.0.0.1, the host's main loop at 60 frames a second
// (receive step, the world's update, send step). An honest client gives its unit an order every
// 100 ms (a new name, which the unit takes every time, answered by the unit's update once the
// host has applied it) and pings the host once a second; a second client sends nothing for three
// seconds, then floods the host for three with one kind of message, as fast as its socket takes
// them: chat lines, ready flags or pings. For each kind: the honest order's round trip (median
// and 90th percentile) beside the quiet phase's, the honest pings answered, what the host sent
// each second to each client, what of the flood its socket took (the system's buffers included),
// the packets waiting at the host and the process's memory growth.

namespace {

using ferun::bench::Clock;

enum class FloodKind { none = 0, chat = 1, ready = 2, ping = 3 };

// A client on a socket of its own: a thread reads and parses what the host sends, answers its
// pings, counts its bytes and notes when an answer awaited came.
class FloodPeer {
public:
    explicit FloodPeer(std::uint16_t port) : peer(ScriptedPeer::connect(port))
    {
        reader = std::thread([this] { read(); });
    }
    ~FloodPeer()
    {
        stop = true;
        peer->close();
        if (writer.joinable()) {
            writer.join();
        }
        reader.join();
    }

    void send(const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(sendMutex);
        peer->send(bytes);
    }

    // Writes the bytes again and again, as fast as the socket takes them, until told to stop; a
    // piece at a time, so that a stop waits for one piece the host reads, not for all of them.
    void flood(std::string bytes)
    {
        flooding = true;
        writing = true;
        writer = std::thread([this, bytes = std::move(bytes)] {
            constexpr std::size_t piece = 64 * 1024;
            std::size_t at = 0;
            while (!stop && flooding) {
                const std::size_t size = std::min(piece, bytes.size() - at);
                if (!peer->send(bytes.substr(at, size))) {
                    break;
                }
                floodBytes += size;
                at = at + size == bytes.size() ? 0 : at + size;
            }
            writing = false;
        });
    }
    // The flood ends with the piece being written; the host's frames go on until it has.
    template <typename Frame>
    void stopFlood(Frame frame)
    {
        flooding = false;
        while (writing) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (writer.joinable()) {
            writer.join();
        }
    }

    // From now on, an update or an order begun of the unit is its answer.
    void expect(std::uint32_t unitID)
    {
        std::lock_guard<std::mutex> lock(mutex);
        awaitedUnit = unitID;
        answered = false;
    }
    // Whether the answer came by the deadline.
    bool wait(Clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock(mutex);
        const bool came = changed.wait_until(lock, deadline, [this] { return answered; });
        awaitedUnit = std::numeric_limits<std::uint32_t>::max();
        return came;
    }

    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> floodBytes{0};
    std::atomic<std::uint32_t> pingAnswers{0};
    std::atomic<std::uint32_t> controllerID{0};

private:
    void read()
    {
        std::string pending;
        while (!stop) {
            const std::string got = peer->receive(64 * 1024, std::chrono::milliseconds(2));
            bytes += got.size();
            pending += got;
            std::size_t at = 0;
            while (pending.size() - at >= 4) {
                std::uint32_t length = 0;
                std::memcpy(&length, pending.data() + at, 4);
                if (pending.size() - at - 4 < length) {
                    break;
                }
                if (length >= 2) {
                    handle(pending.data() + at + 4, length);
                }
                at += 4 + length;
            }
            pending.erase(0, at);
        }
    }

    void handle(const char* packet, std::uint32_t length)
    {
        std::uint16_t id = 0;
        std::memcpy(&id, packet, 2);
        if (id == ferun::network::MessageID::ping) {
            send(ScriptedPeer::frame(ferun::network::MessageID::pingReply));
        } else if (id == ferun::network::MessageID::pingReply) {
            ++pingAnswers;
        } else if (id == MessageID::setControllerID && length >= 3) {
            controllerID = static_cast<unsigned char>(packet[2]);
        } else if ((id == MessageID::unitUpdated || id == MessageID::unitOrderBegun) && length >= 6) {
            std::uint32_t unit = 0;
            std::memcpy(&unit, packet + 2, 4);
            std::lock_guard<std::mutex> lock(mutex);
            if (unit == awaitedUnit) {
                answered = true;
                changed.notify_all();
            }
        }
    }

    std::unique_ptr<ScriptedPeer> peer;
    std::mutex sendMutex;
    std::thread reader;
    std::thread writer;
    std::atomic<bool> stop{false};
    std::atomic<bool> flooding{false};
    std::atomic<bool> writing{false};
    std::mutex mutex;
    std::condition_variable changed;
    std::uint32_t awaitedUnit = std::numeric_limits<std::uint32_t>::max();
    bool answered = false;
};

std::size_t residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// One phase of the run: what the honest client saw and what the host did.
struct FloodPhase {
    std::vector<double> roundTrips;
    int unanswered = 0;
    std::uint32_t pingsSent = 0;
    std::uint32_t pingsAnswered = 0;
    double honestBytesPerSecond = 0;
    double flooderBytesPerSecond = 0;
    double floodTakenPerSecond = 0;
    std::size_t mostWaiting = 0;
    std::int64_t memoryGrowth = 0;

    double percentile(double fraction) const
    {
        if (roundTrips.empty()) {
            return 0;
        }
        std::vector<double> sorted = roundTrips;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
    }
};

void BM_HonestClientBesideAFlood(benchmark::State& state)
{
    const auto kind = static_cast<FloodKind>(state.range(0));
    ferun::bench::quietLog();
    brennix::test::GeneratedWorld generated(13, 3);
    world::World& game = generated.get();
    game.setControllerID(0);
    ferun::core::Configuration& configuration = game.getConfiguration();
    configuration.set("Network/ListenAddress", "127.0.0.1");
    configuration.set("Network/ListenPort", "0");
    configuration.set("Network/ListenMaxClients", "8");
    brennix::network::Factory factory(game, "Brennix");
    ferun::core::Timer budget{0.033};
    // The game's own waits: every connection is pinged once a second.
    auto tcp = std::make_unique<ferun::network::tcp::TCP>(factory, budget, ferun::network::tcp::TCPSettings());
    auto& server = static_cast<brennix::network::Server&>(tcp->getServer());
    server.host();
    std::uint16_t port = 0;
    {
        auto lock = server.lock();
        port = server.getListeningPort(lock);
    }
    const auto frame = [&] {
        budget.reset();
        tcp->update();
        game.update(1.0 / 60.0);
        tcp->flush();
    };
    ferun::core::Packet version;
    ferun::core::Version::getRunning().serialize(version);
    const std::string versionBody(version.getData().begin(), version.getData().end());
    const auto joinAs = [&](const std::string& name, std::uint32_t seat) {
        auto peer = std::make_unique<FloodPeer>(port);
        peer->send(ScriptedPeer::frame(MessageID::version, versionBody) +
                   ScriptedPeer::frame(MessageID::join, std::string(name.c_str(), name.size() + 1)));
        while (server.getConnectionID(seat) == -1) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return peer;
    };
    auto honest = joinAs("Honest", 1);
    auto flooder = joinAs("Flooder", 2);
    game.setLive(true);
    const Order order = findOrder(game, 1);
    if (order.unit == nullptr) {
        state.SkipWithError("the honest seat has no unit");
        return;
    }
    std::string floodBytes;
    const std::string chatBody = raw(std::uint32_t{2}) + raw(std::int32_t{-1}) + std::string("spam", 5);
    for (int index = 0; index < 100000; ++index) {
        switch (kind) {
        case FloodKind::chat:
            floodBytes += ScriptedPeer::frame(MessageID::sendChat, chatBody);
            break;
        case FloodKind::ready:
            floodBytes += ScriptedPeer::frame(MessageID::ready);
            break;
        case FloodKind::ping:
            floodBytes += ScriptedPeer::frame(ferun::network::MessageID::ping);
            break;
        case FloodKind::none:
            break;
        }
    }

    // One phase of three seconds at 60 frames a second.
    const auto runPhase = [&](bool flooding) {
        FloodPhase phase;
        const std::uint64_t honestBefore = honest->bytes;
        const std::uint64_t flooderBefore = flooder->bytes;
        const std::size_t memoryBefore = residentBytes();
        std::size_t memoryMost = memoryBefore;
        if (flooding && !floodBytes.empty()) {
            flooder->flood(floodBytes);
        }
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + std::chrono::seconds(3);
        Clock::time_point nextFrame = start;
        Clock::time_point nextOrder = start;
        Clock::time_point nextPing = start;
        Clock::time_point sent{};
        bool awaiting = false;
        const std::uint32_t pingsBefore = honest->pingAnswers;
        std::thread waiter;
        std::atomic<bool> came{false};
        std::atomic<bool> done{true};
        std::uint32_t orders = 0;
        while (Clock::now() < end) {
            frame();
            {
                auto lock = server.lock();
                phase.mostWaiting = std::max(phase.mostWaiting, server.getReceivedCount(lock));
            }
            memoryMost = std::max(memoryMost, residentBytes());
            const Clock::time_point now = Clock::now();
            if (awaiting && done) {
                waiter.join();
                awaiting = false;
                if (came) {
                    phase.roundTrips.push_back(std::chrono::duration<double, std::milli>(now - sent).count());
                } else {
                    ++phase.unanswered;
                }
                nextOrder = now + std::chrono::milliseconds(100);
            }
            if (!awaiting && now >= nextOrder) {
                // The host's world is read here, on its own thread, between frames.
                // An order the unit takes every time, whatever it has done this turn (an action
                // order costs what the unit has left of its turn): a new name.
                const std::string name = "Scout " + std::to_string(++orders);
                const std::string request = ScriptedPeer::frame(
                    MessageID::setUnitName, raw(order.unit->getID()) + std::string(name.c_str(), name.size() + 1));
                done = false;
                came = false;
                awaiting = true;
                sent = Clock::now();
                honest->expect(order.unit->getID());
                honest->send(request);
                waiter = std::thread([&] {
                    came = honest->wait(sent + std::chrono::seconds(2));
                    done = true;
                });
            }
            if (now >= nextPing) {
                honest->send(ScriptedPeer::frame(ferun::network::MessageID::ping));
                ++phase.pingsSent;
                nextPing = now + std::chrono::seconds(1);
            }
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        }
        if (awaiting) {
            waiter.join();
        }
        const double seconds = ferun::bench::secondsSince(start);
        if (flooding) {
            flooder->stopFlood(frame);
        }
        // The last ping's answer may still be on its way.
        const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < settle) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        phase.pingsAnswered = honest->pingAnswers - pingsBefore;
        phase.honestBytesPerSecond = static_cast<double>(honest->bytes - honestBefore) / seconds;
        phase.flooderBytesPerSecond = static_cast<double>(flooder->bytes - flooderBefore) / seconds;
        phase.floodTakenPerSecond = static_cast<double>(flooder->floodBytes) / seconds;
        phase.memoryGrowth = static_cast<std::int64_t>(memoryMost) - static_cast<std::int64_t>(memoryBefore);
        return phase;
    };

    FloodPhase quiet;
    FloodPhase flooded;
    for (auto _ : state) {
        quiet = runPhase(false);
        flooded = runPhase(kind != FloodKind::none);
    }
    state.counters["QuietRoundTripMedianMs"] = quiet.percentile(0.5);
    state.counters["QuietRoundTripP90Ms"] = quiet.percentile(0.9);
    state.counters["FloodRoundTripMedianMs"] = flooded.percentile(0.5);
    state.counters["FloodRoundTripP90Ms"] = flooded.percentile(0.9);
    state.counters["RoundTripRatio"] =
        quiet.percentile(0.5) > 0 ? flooded.percentile(0.5) / quiet.percentile(0.5) : 0;
    state.counters["OrdersAnswered"] = static_cast<double>(flooded.roundTrips.size());
    state.counters["OrdersUnanswered"] = flooded.unanswered;
    state.counters["PingsSent"] = flooded.pingsSent;
    state.counters["PingsAnswered"] = flooded.pingsAnswered;
    state.counters["QuietToHonestBps"] = quiet.honestBytesPerSecond;
    state.counters["FloodToHonestBps"] = flooded.honestBytesPerSecond;
    state.counters["QuietToFlooderBps"] = quiet.flooderBytesPerSecond;
    state.counters["FloodToFlooderBps"] = flooded.flooderBytesPerSecond;
    state.counters["FloodTakenBps"] = flooded.floodTakenPerSecond;
    state.counters["MostPacketsWaiting"] = static_cast<double>(flooded.mostWaiting);
    state.counters["MemoryGrowthMB"] = static_cast<double>(flooded.memoryGrowth) / 1e6;
    // What one answer to a ready flag or a seat setting costs each client: the seat's update.
    ferun::core::Packet update;
    world::PlayerUpdatedMessage(game.getPlayerManager().get(2), game).serialize(update);
    state.counters["PlayerUpdateBytes"] = static_cast<double>(update.getSize());
    flooder.reset();
    honest.reset();
    tcp.reset();
}
BENCHMARK(BM_HonestClientBesideAFlood)
    ->DenseRange(0, 3)
    ->ArgName("kind")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
