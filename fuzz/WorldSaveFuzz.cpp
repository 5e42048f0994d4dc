// A whole world from a hostile source: a save's packet (its header, then the world's five
// passes) as a client is sent the host's game, or a lobby's parameters and players as a peer
// sends them. The first byte chooses: even a save, odd a lobby. Every input must end in an
// engine exception or a loaded world; never in a crash, a leak, a hang or an unbounded
// allocation. One world serves the whole run, as loading empties it first; every few hundred
// inputs a good save is loaded into it and must write back its own bytes.
//
// A save that loads must write back what it was read as: its world is written (B1), B1 is
// loaded into a second world and written again (B2), and B1 and B2 must be the same bytes.
// The second world then plays two turns with computer players in every seat. The program
// prints how many inputs it ran a second, every thousand inputs and at its end.
//
// With BRENNIX_FUZZ_DIFFERENCES set to a folder, a save that writes back other bytes leaves both
// writings there ("written", "writtenAgain") before the program aborts.
//
// Seeds: with BRENNIX_FUZZ_SEEDS set to a folder, the program writes the packets of a few new
// games (and their lobbies) there, one of them with quests running, prefixed with their path's
// byte, and exits:
//   BRENNIX_FUZZ_SEEDS=/tmp/seeds build/fuzz/fuzz/WorldSaveFuzz
//   build/fuzz/fuzz/WorldSaveFuzz -max_len=1048576 -timeout=10 -rss_limit_mb=2048 corpus /tmp/seeds
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using brennix::world::World;

constexpr std::uint8_t savePath = 0;
constexpr std::uint8_t lobbyPath = 1;
// Inputs between two checks that the world still loads a good save.
constexpr unsigned checkInterval = 500;
// Inputs between two reports of the rate.
constexpr unsigned rateInterval = 1000;
// Frames the two turns after a round trip may take: a turn of a small game takes a few dozen.
// A damaged world whose turn never ends is no fault here; one that crashes is.
constexpr unsigned playFrames = 400;

struct Application {
    Application() : services({BRENNIX_DATA_DIRECTORY}) {}
    brennix::world::HeadlessApplication services;
};

std::unique_ptr<World> makeWorld(brennix::world::HeadlessApplication& application)
{
    auto world = std::make_unique<World>(application);
    world->addDataDirectory(std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "World");
    world->computeDataChecksum(1);
    return world;
}

// A new game of three players (a human of the first faction and two computer players) on the
// smallest map, moved on by a number of frames.
void createGame(World& world, std::uint32_t seed, int frames)
{
    brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.seed = seed;
    parameters.getSizes().setActiveByID(0);
    parameters.getModifierOptions("turnTimers").setActiveByID(0);
    const brennix::world::FactionManager& factions = world.getFactionManager();
    const char* const factionNames[] = {"Alpha", "Random", "Random"};
    for (int seat = 0; seat < 3; ++seat) {
        auto* player = world.getPlayerManager().add(
            std::make_unique<brennix::world::Player>(world, &factions.get(factionNames[seat])));
        player->setComputer(seat != 0);
        player->setHuman(seat == 0);
        player->setName(seat == 0 ? "Ada" : "Computer");
    }
    world.create();
    for (int frame = 0; frame < frames; ++frame) {
        world.update(0.05);
    }
}

std::vector<char> savePacketOf(World& world)
{
    ferun::core::Packet packet;
    brennix::world::SaveGame::Header(world).serialize(packet);
    world.getSerializer().serialize(packet, world);
    return packet.getData();
}

std::vector<char> lobbyPacketOf(World& world)
{
    ferun::core::Packet packet;
    world.serializeLobby(packet);
    return packet.getData();
}

std::vector<char> worldBytesOf(World& world)
{
    ferun::core::Packet packet;
    world.getSerializer().serialize(packet, world);
    return packet.getData();
}

void writeSeed(const std::filesystem::path& path, std::uint8_t choice, const std::vector<char>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.put(static_cast<char>(choice));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct State {
    Application application;
    std::unique_ptr<World> world;
    // The world a written-back save is loaded into and played on.
    std::unique_ptr<World> second;
    // The header of the good save, put before a world's bytes to make a save of them.
    std::vector<char> header;
    // A good save of a game moved on a little, and the world bytes it loads to.
    std::vector<char> goodSave;
    std::vector<char> goodWorld;
    unsigned inputs = 0;
    unsigned roundTrips = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

State* state = nullptr;

void checkGoodLoad()
{
    ferun::core::Packet packet;
    packet.getData() = state->goodSave;
    state->world->loadFromPacket(packet);
    state->world->setControllerID(0xFFFFFFFFu);
    if (!packet.isValid() || worldBytesOf(*state->world) != state->goodWorld) {
        std::fprintf(stderr, "A good save no longer loads to its own bytes after a hostile one.\n");
        std::abort();
    }
}

void reportRate()
{
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - state->start).count();
    std::fprintf(stderr, "WorldSaveFuzz: %u inputs, %u round trips played, %.2f inputs a second\n", state->inputs,
                 state->roundTrips, seconds > 0.0 ? state->inputs / seconds : 0.0);
}

// The save of a loaded world: the good save's header and the world as it writes itself now.
std::vector<char> writtenBack(World& world)
{
    world.setControllerID(0xFFFFFFFFu);
    std::vector<char> bytes = state->header;
    const std::vector<char> body = worldBytesOf(world);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Every seat a computer player's, then frames until two turns have ended or the frames run out.
void playTwoTurns(World& world)
{
    world.getPlayerManager().forEach([](brennix::world::Player& player) {
        player.setComputer(true);
        player.setHuman(false);
    });
    const std::uint32_t turn = world.getWorldParameters().getTurn();
    for (unsigned frame = 0; frame < playFrames && world.getWorldParameters().getTurn() < turn + 2; ++frame) {
        world.update(1.0);
        while (world.getAI().isRunning()) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            world.update(1.0);
        }
    }
}

// A world that loaded writes B1; B1 loads into the second world, which writes B2 = B1 and plays.
void roundTrip(World& world)
{
    const std::vector<char> first = writtenBack(world);
    ferun::core::Packet packet;
    packet.getData() = first;
    World& second = *state->second;
    try {
        second.loadFromPacket(packet);
    } catch (const ferun::core::Exception& exception) {
        std::fprintf(stderr, "A world written back from a save that loaded is refused: %s\n", exception.what());
        std::abort();
    }
    if (packet.getRemainingSize() != 0) {
        std::fprintf(stderr, "A world written back from a save that loaded leaves bytes unread.\n");
        std::abort();
    }
    const std::vector<char> again = writtenBack(second);
    if (again != first) {
        std::size_t at = 0;
        while (at < first.size() && at < again.size() && first[at] == again[at]) {
            ++at;
        }
        std::fprintf(stderr, "A save read back writes other bytes: %zu and %zu bytes, first difference at %zu.\n",
                     first.size(), again.size(), at);
        // Both writings kept for a look at the difference.
        if (const char* folder = std::getenv("BRENNIX_FUZZ_DIFFERENCES")) {
            std::ofstream(std::filesystem::path(folder) / "written", std::ios::binary).write(first.data(), static_cast<std::streamsize>(first.size()));
            std::ofstream(std::filesystem::path(folder) / "writtenAgain", std::ios::binary).write(again.data(), static_cast<std::streamsize>(again.size()));
        }
        std::abort();
    }
    try {
        playTwoTurns(second);
    } catch (const ferun::core::Exception& exception) {
        std::fprintf(stderr, "A world read back fails in play: %s\n", exception.what());
        std::abort();
    }
    ++state->roundTrips;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ferun::core::Core::setUTF8Locale();
    ferun::core::Version::setRunning(ferun::core::Version("1.14.3", "", "main", "4711", "Release"));
    ferun::core::Version::setSupported({"1.5.0", "1.5.1", "1.5.2", "1.5.3", "1.10.0", "1.10.1", "1.14.1", "1.14.2"});
    // The log's lines go to the console: keep libFuzzer's own output readable.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    state = new State;
    state->world = makeWorld(state->application.services);
    state->second = makeWorld(state->application.services);
    // Every frame completes the computer players' pass, however slow the instrumented build.
    state->second->setUpdateBudget(std::chrono::hours(1));
    std::atexit(reportRate);

    const char* const seeds = std::getenv("BRENNIX_FUZZ_SEEDS");
    if (seeds != nullptr) {
        const std::filesystem::path folder(seeds);
        std::filesystem::create_directories(folder);
        struct Game {
            std::uint32_t seed;
            int frames;
            bool quests;
        };
        // The last game's human follows two quests, so the players' quest lists hold something.
        for (const Game game : {Game{11, 0, false}, Game{11, 20, false}, Game{5, 120, false}, Game{11, 20, true}}) {
            std::unique_ptr<World> world = makeWorld(state->application.services);
            createGame(*world, game.seed, game.frames);
            std::string name = "game" + std::to_string(game.seed) + "_" + std::to_string(game.frames);
            if (game.quests) {
                brennix::world::quest::Quests& quests = world->getPlayerManager().get(0).getQuests();
                quests.startQuest("AlphaLevies");
                quests.startQuest("AlphaFoundations");
                name += "_quests";
            }
            writeSeed(folder / (name + "_save"), savePath, savePacketOf(*world));
            writeSeed(folder / (name + "_lobby"), lobbyPath, lobbyPacketOf(*world));
        }
        std::exit(0);
    }

    std::unique_ptr<World> source = makeWorld(state->application.services);
    createGame(*source, 11, 20);
    state->goodSave = savePacketOf(*source);
    {
        ferun::core::Packet header;
        brennix::world::SaveGame::Header(*source).serialize(header);
        state->header = header.getData();
    }
    source->setControllerID(0xFFFFFFFFu);
    state->goodWorld = worldBytesOf(*source);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    World& world = *state->world;
    ferun::core::Packet packet;
    packet.encodeData(data + 1, size - 1);
    try {
        if (data[0] % 2 == savePath) {
            world.loadFromPacket(packet);
            // A world that loads writes itself again, as it was read.
            if (packet.isValid()) {
                roundTrip(world);
            }
        } else {
            world.clear(true);
            world.deserializeLobby(packet);
            if (packet.isValid()) {
                lobbyPacketOf(world);
            }
        }
    } catch (const ferun::core::Exception&) {
        // The save or lobby is refused.
    }
    if (++state->inputs % checkInterval == 0) {
        checkGoodLoad();
    }
    if (state->inputs % rateInterval == 0) {
        reportRate();
    }
    return 0;
}
