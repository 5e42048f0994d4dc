// The host's dispatch of what clients send: random packets of every id (the engine's and the
// game's) with random bodies, from a connection that holds a seat, from one that only passed the
// version check, and from ids no connection has, handed to the game server of a small running
// game. Every packet must be applied or dropped; never a crash, a leak, an exception that leaves
// the dispatch, a hang or an unbounded allocation. The server forwards what the world publishes
// to two clients on 127.0.0.1, which read and drop it, so the send path runs too.
//
// An input is a run of records: a byte choosing the id (taken modulo 160, past the last game
// id), a byte choosing the sender, a byte giving the body's length, then that many bytes.
//   build/fuzz/fuzz/ServerDispatchFuzz -max_len=4096 -timeout=10 -rss_limit_mb=2048
#include "Brennix/Network/Factory.h"
#include "Brennix/Network/MessageID.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/TCP/TCPSettings.h"
#include "Support/ScriptedPeer.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using brennix::world::World;
using ferun::test::ScriptedPeer;

// A client that joined and reads and drops whatever the host sends it.
struct Peer {
    std::unique_ptr<ScriptedPeer> socket;
    std::atomic<bool> stop{false};
    std::thread reader;

    ~Peer()
    {
        stop = true;
        if (reader.joinable()) {
            reader.join();
        }
    }
};

struct State {
    State() : application({BRENNIX_DATA_DIRECTORY}) {}

    brennix::world::HeadlessApplication application;
    std::unique_ptr<World> world;
    std::unique_ptr<brennix::network::Factory> factory;
    ferun::core::Timer budget{0.033};
    std::unique_ptr<ferun::network::tcp::TCP> tcp;
    // Connection 0 holds seat 1; connection 1 passed the version check only.
    std::vector<std::unique_ptr<Peer>> peers;
    unsigned inputs = 0;
};

State* state = nullptr;

brennix::network::Server& server() { return static_cast<brennix::network::Server&>(state->tcp->getServer()); }

void frame()
{
    state->budget.reset();
    state->tcp->update();
    state->tcp->flush();
}

// A new game of three seats on the smallest map: the host's, and two computer players.
void createGame(World& world)
{
    brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.seed = 5;
    parameters.getSizes().setActiveByID(0);
    parameters.getModifierOptions("turnTimers").setActiveByID(0);
    const char* const factionNames[] = {"Alpha", "Random", "Random"};
    for (int seat = 0; seat < 3; ++seat) {
        auto* player = world.getPlayerManager().add(
            std::make_unique<brennix::world::Player>(world, &world.getFactionManager().get(factionNames[seat])));
        player->setComputer(seat != 0);
        player->setHuman(seat == 0);
        player->setName(seat == 0 ? "Ada" : "Computer");
    }
    world.create();
    world.setControllerID(0);
}

std::unique_ptr<Peer> connect(std::uint16_t port, const std::string& hello)
{
    auto peer = std::make_unique<Peer>();
    peer->socket = ScriptedPeer::connect(port);
    if (!peer->socket || !peer->socket->send(hello)) {
        std::fprintf(stderr, "ServerDispatchFuzz: the host took no connection.\n");
        std::abort();
    }
    Peer* reading = peer.get();
    peer->reader = std::thread([reading] {
        while (!reading->stop) {
            reading->socket->receive(64 * 1024, std::chrono::milliseconds(5));
        }
    });
    return peer;
}

void reportInputs() { std::fprintf(stderr, "ServerDispatchFuzz: %u inputs\n", state->inputs); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ferun::core::Core::setUTF8Locale();
    ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Release"));
    // The log's lines go to the console: keep libFuzzer's own output readable.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    state = new State;
    state->world = std::make_unique<World>(state->application);
    state->world->addDataDirectory(std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "World");
    state->world->computeDataChecksum(1);
    createGame(*state->world);
    state->world->setLive(true);

    ferun::core::Configuration& configuration = state->world->getConfiguration();
    configuration.set("Network/ListenAddress", "127.0.0.1");
    configuration.set("Network/ListenPort", "0");
    configuration.set("Network/ListenMaxClients", "4");
    ferun::network::tcp::TCPSettings settings;
    settings.pingInterval = std::chrono::hours(1);
    // Connection 1 stays without a seat for the whole run.
    settings.joinTimeout = std::chrono::steady_clock::duration::max();
    state->factory = std::make_unique<brennix::network::Factory>(*state->world, "Brennix");
    state->tcp = std::make_unique<ferun::network::tcp::TCP>(*state->factory, state->budget, settings);
    server().host();
    std::uint16_t port = 0;
    {
        auto lock = server().lock();
        port = server().getListeningPort(lock);
    }

    ferun::core::Packet version;
    ferun::core::Version::getRunning().serialize(version);
    const std::string versionBody(version.getData().begin(), version.getData().end());
    const std::string versionFrame = ScriptedPeer::frame(brennix::network::MessageID::version, versionBody);
    state->peers.push_back(
        connect(port, versionFrame + ScriptedPeer::frame(brennix::network::MessageID::join, std::string("Cid", 4))));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server().getConnectionID(1) == -1 && std::chrono::steady_clock::now() < end) {
        frame();
    }
    state->peers.push_back(connect(port, versionFrame));
    while (!server().isVersionAccepted(1) && std::chrono::steady_clock::now() < end) {
        frame();
    }
    if (server().getConnectionID(1) != 0 || !server().isVersionAccepted(1)) {
        std::fprintf(stderr, "ServerDispatchFuzz: the clients did not join.\n");
        std::abort();
    }
    std::atexit(reportInputs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ++state->inputs;
    const std::int32_t senders[] = {0, 1, 2, 7, -1};
    std::size_t at = 0;
    while (at + 3 <= size) {
        const auto id = static_cast<std::uint16_t>(data[at] % 160);
        const std::int32_t sender = senders[data[at + 1] % 5];
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        at += 3;
        // The engine's own events never come from a peer: its frame reader drops them.
        if (id == ferun::network::MessageID::connected || id == ferun::network::MessageID::disconnected || id == 0) {
            at += length;
            continue;
        }
        ferun::core::Packet body;
        body.getData().assign(reinterpret_cast<const char*>(data + at), reinterpret_cast<const char*>(data + at + length));
        at += length;
        ferun::network::Packet packet(id, std::move(body), -1, sender);
        server().process(packet);
    }
    // What the dispatch published leaves at the send step, as in a frame.
    frame();
    return 0;
}
