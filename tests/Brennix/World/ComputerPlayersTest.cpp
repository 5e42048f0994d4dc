#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/Type/FactionManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace brennix::world;
using brennix::test::TestWorld;

namespace {

// What a game of computer players did, turn by turn.
struct PlayerRecord {
    // The CRC-32 of the world's bytes at the start of every turn.
    std::vector<std::uint32_t> checksums;
    // Units that stood somewhere else than where the game put them.
    std::size_t movedUnits = 0;
    // Unit productions seen in the building groups' queues.
    std::size_t productions = 0;
};

// Until the strategy pass lists them, every computer player looks at the explored land around its
// units that nobody stands on, up to a dozen tiles in tile order.
void pointOutInterestTiles(World& world)
{
    world.getPlayerManager().forEach([&world](Player& player) {
        if (!player.isComputer() || player.isNeutral()) {
            return;
        }
        std::vector<Tile*> tiles;
        world.getTileManager().forEach([&](Tile& tile) {
            if (tiles.size() < 12 && player.hasExplored(tile) && tile.getLevel() >= 2 && tile.getUnit() == nullptr) {
                tiles.push_back(&tile);
            }
        });
        player.getStrategy().setInterestTiles(std::move(tiles));
    });
}

std::uint32_t checksumOf(World& world)
{
    ferun::core::Packet packet;
    world.getSerializer().serialize(packet, world);
    ferun::core::CRC32 crc;
    crc.process(packet.getData().data(), packet.getData().size());
    return crc.value();
}

// Every living unit outside a transport stands on a tile that lists it, and every unit in a
// transport's cargo rides on the transport's tile.
void expectWhole(World& world, std::uint32_t turn)
{
    world.getUnitManager().forEach([turn](const Unit& unit) {
        const Tile* tile = unit.findTile();
        if (unit.isDead() || tile == nullptr) {
            return;
        }
        if (const Unit* transport = unit.getTransport()) {
            EXPECT_EQ(transport->findTile(), tile) << "turn " << turn << ", unit " << unit.getID();
        } else {
            EXPECT_EQ(tile->getUnit(), &unit) << "turn " << turn << ", unit " << unit.getID();
        }
    });
}

// Plays the turns on, each frame a second long, and keeps the checksum of every turn's start.
void playOn(World& world, std::uint32_t turns, PlayerRecord& record)
{
    parameter::WorldParameters& parameters = world.getWorldParameters();
    std::uint32_t turn = parameters.getTurn();
    const std::uint32_t lastTurn = turn + turns;
    const action::Action* lastProduction = nullptr;
    for (std::uint32_t frame = 0; frame < 200000 && parameters.getTurn() < lastTurn; ++frame) {
        world.update(1.0);
        // The workers think while the world stands still; the frames wait for them.
        while (world.getAI().isRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.update(1.0);
        }
        world.getBuildingGroupManager().forEach([&](const BuildingGroup& group) {
            for (const Order& order : group.getOrders()) {
                if (order.action != nullptr && order.action->isProduction() && order.action != lastProduction) {
                    lastProduction = order.action;
                    ++record.productions;
                }
            }
        });
        if (parameters.getTurn() != turn) {
            turn = parameters.getTurn();
            expectWhole(world, turn);
            pointOutInterestTiles(world);
            record.checksums.push_back(checksumOf(world));
            ferun::core::logger.log("Turn " + std::to_string(turn) + " checksum " + std::to_string(record.checksums.back()));
        }
    }
}

// A new game on a small map from the seed with two computer players and nobody else.
std::unique_ptr<TestWorld> newGame(std::uint32_t seed, std::size_t workers)
{
    // Order ids run on across games in one process; each game here starts them afresh.
    Order::setLastID(0);
    auto game = std::make_unique<TestWorld>();
    World& world = game->get();
    parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.seed = seed;
    parameters.getSizes().setActiveByID(0);
    parameters.getModifierOptions("turnTimers").setActiveByID(0);
    for (const char* faction : {"Alpha", "Beta"}) {
        Player& player = *world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get(faction)));
        player.setComputer(true);
        player.setHuman(false);
        for (std::size_t number = 1; number <= ai::PlayerStrategy::weightCount; ++number) {
            player.getStrategy().setWeight(number, 1.0);
        }
    }
    // Each game finds the main thread's engine somewhere else: one seed still gives one game.
    static std::uint32_t games = 0;
    ferun::core::Random::seed(++games * 7919U);
    world.create();
    world.setAIWorkers(workers);
    pointOutInterestTiles(world);
    return game;
}

// A new game from the seed played for the turns with the given number of workers.
PlayerRecord play(std::uint32_t seed, std::uint32_t turns, std::size_t workers)
{
    const std::unique_ptr<TestWorld> game = newGame(seed, workers);
    World& world = game->get();
    std::map<const Unit*, const Tile*> start;
    world.getUnitManager().forEach([&start](const Unit& unit) { start[&unit] = unit.findTile(); });

    PlayerRecord record;
    record.checksums.push_back(checksumOf(world));
    playOn(world, turns, record);
    world.getUnitManager().forEach([&](const Unit& unit) {
        const auto found = start.find(&unit);
        if (found != start.end() && found->second != unit.findTile()) {
            ++record.movedUnits;
        }
    });
    return record;
}

} // namespace

TEST(ComputerPlayersTest, AGameOfComputerPlayersGivesOrdersAndReplaysFromItsSeed)
{
    constexpr std::uint32_t turns = 6;
    const PlayerRecord first = play(23, turns, 1);
    ASSERT_EQ(first.checksums.size(), turns + 1) << "every turn ended";
    EXPECT_GT(first.movedUnits, 0u) << "units were sent somewhere";

    const PlayerRecord second = play(23, turns, 3);
    EXPECT_EQ(second.checksums, first.checksums) << "the same seed plays the same game, whatever the workers";
}

TEST(ComputerPlayersTest, ASavedGamePlaysOnAsTheGameItWasSavedFrom)
{
    // A save carries the version of the game that wrote it; the test program has none of its own.
    struct RunningVersion {
        ferun::core::Version previous = ferun::core::Version::getRunning();
        RunningVersion() { ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Debug")); }
        RunningVersion(const RunningVersion&) = delete;
        RunningVersion& operator=(const RunningVersion&) = delete;
        ~RunningVersion() { ferun::core::Version::setRunning(previous); }
    } version;
    const std::unique_ptr<TestWorld> game = newGame(29, 2);
    World& world = game->get();
    PlayerRecord before;
    playOn(world, 3, before);
    ASSERT_EQ(before.checksums.size(), 3u);

    ferun::core::Packet save;
    SaveGame::Header(world).serialize(save);
    world.getSerializer().serialize(save, world);
    // From here both games draw the same numbers on the main thread, as a game loaded at the
    // start of a session would.
    constexpr std::uint32_t continuation = 4241;
    ferun::core::Random::seed(continuation);
    PlayerRecord original;
    playOn(world, 4, original);
    ASSERT_EQ(original.checksums.size(), 4u);

    TestWorld copy;
    copy.get().loadFromPacket(save);
    ASSERT_TRUE(save.isValid());
    copy.get().setControllerID(world.getControllerID());
    copy.get().setAIWorkers(3);
    EXPECT_EQ(checksumOf(copy.get()), before.checksums.back()) << "the save holds the game as it was";
    ferun::core::Random::seed(continuation);
    PlayerRecord loaded;
    playOn(copy.get(), 4, loaded);
    EXPECT_EQ(loaded.checksums, original.checksums) << "the loaded game plays on as the saved one did";
}
