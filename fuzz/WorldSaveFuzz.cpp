// A whole world from a hostile source: a save's packet (its header, then the world's five
// passes) as a client is sent the host's game, or a lobby's parameters and players as a peer
// sends them. The first byte chooses: even a save, odd a lobby. Every input must end in an
// engine exception or a loaded world; never in a crash, a leak, a hang or an unbounded
// allocation. One world serves the whole run, as loading empties it first; every few hundred
// inputs a good save is loaded into it and must write back its own bytes.
//
// Seeds: with BRENNIX_FUZZ_SEEDS set to a folder, the program writes the packets of a few new
// games (and their lobbies) there, prefixed with their path's byte, and exits:
//   BRENNIX_FUZZ_SEEDS=/tmp/seeds build/fuzz/fuzz/WorldSaveFuzz
//   build/fuzz/fuzz/WorldSaveFuzz -max_len=1048576 -timeout=10 -rss_limit_mb=2048 corpus /tmp/seeds
#include "Brennix/World/Type/Faction.h"
#include "Brennix/World/Type/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using brennix::world::World;

constexpr std::uint8_t savePath = 0;
constexpr std::uint8_t lobbyPath = 1;
// Inputs between two checks that the world still loads a good save.
constexpr unsigned checkInterval = 500;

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
    // A good save of a game moved on a little, and the world bytes it loads to.
    std::vector<char> goodSave;
    std::vector<char> goodWorld;
    unsigned inputs = 0;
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ferun::core::Core::setUTF8Locale();
    ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Release"));
    ferun::core::Version::setSupported({"1.5.0", "1.5.1", "1.5.2", "1.5.3", "1.10.0", "1.10.1", "1.14.1"});
    // The log's lines go to the console: keep libFuzzer's own output readable.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    state = new State;
    state->world = makeWorld(state->application.services);

    const char* const seeds = std::getenv("BRENNIX_FUZZ_SEEDS");
    if (seeds != nullptr) {
        const std::filesystem::path folder(seeds);
        std::filesystem::create_directories(folder);
        struct Game {
            std::uint32_t seed;
            int frames;
        };
        for (const Game game : {Game{11, 0}, Game{11, 20}, Game{5, 120}}) {
            std::unique_ptr<World> world = makeWorld(state->application.services);
            createGame(*world, game.seed, game.frames);
            const std::string name = "game" + std::to_string(game.seed) + "_" + std::to_string(game.frames);
            writeSeed(folder / (name + "_save"), savePath, savePacketOf(*world));
            writeSeed(folder / (name + "_lobby"), lobbyPath, lobbyPacketOf(*world));
        }
        std::exit(0);
    }

    std::unique_ptr<World> source = makeWorld(state->application.services);
    createGame(*source, 11, 20);
    state->goodSave = savePacketOf(*source);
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
            // A world that loads writes itself again.
            worldBytesOf(world);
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
    return 0;
}
