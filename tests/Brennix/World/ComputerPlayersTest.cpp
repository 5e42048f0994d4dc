#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/SameBytes.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace brennix::world;
using brennix::test::TestWorld;
using brennix::test::sameBytes;
using brennix::test::WholeGame;

namespace {

// A save carries the version of the game that wrote it; the test program has none of its own.
class RunningVersion {
public:
    RunningVersion() { ferun::core::Version::setRunning(ferun::core::Version("1.14.3", "", "main", "4711", "Debug")); }
    RunningVersion(const RunningVersion&) = delete;
    RunningVersion& operator=(const RunningVersion&) = delete;
    ~RunningVersion() { ferun::core::Version::setRunning(previous); }

private:
    ferun::core::Version previous = ferun::core::Version::getRunning();
};

std::vector<char> bytesOf(World& world)
{
    ferun::core::Packet packet;
    world.getSerializer().serialize(packet, world);
    return packet.getData();
}

std::uint32_t checksumOf(World& world)
{
    const std::vector<char> bytes = bytesOf(world);
    ferun::core::CRC32 crc;
    crc.process(bytes.data(), bytes.size());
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
            EXPECT_EQ(tile->getUnit(), &unit) << "turn " << turn << ", unit " << unit.getID() << " " << unit.getType().getName()
                                              << " on tile " << tile->getID() << " listing "
                                              << (tile->getUnit() != nullptr ? tile->getUnit()->getType().getName() + " " +
                                                                                   std::to_string(tile->getUnit()->getID())
                                                                             : std::string("nobody"));
        }
    });
}

// The playable factions of the data in list order, the first count of them; with fewer in the
// data, they repeat.
std::vector<std::string> playableFactions(const World& world, std::size_t count)
{
    std::vector<std::string> playable;
    for (const Faction* faction : world.getFactionManager().getAll()) {
        if (faction != nullptr && faction->isPlayable() && !faction->isAuxiliary() &&
            std::find(playable.begin(), playable.end(), faction->getName()) == playable.end()) {
            playable.push_back(faction->getName());
        }
    }
    std::vector<std::string> chosen;
    for (std::size_t index = 0; index < count && !playable.empty(); ++index) {
        chosen.push_back(playable[index % playable.size()]);
    }
    return chosen;
}

// What each computer player did over a game, heard from the world's messages and read at each
// turn's end.
class GameRecord : public UnitListener, public BuildingGroupListener {
public:
    struct Seat {
        std::size_t mostCities = 0;
        std::size_t trained = 0;
        std::size_t researchedAtStart = 0;
        std::size_t researched = 0;
        std::size_t constructionOrders = 0;
    };

    explicit GameRecord(const WholeGame& game) : game(game)
    {
        for (Player* seat : game.getSeats()) {
            seats[seat].researchedAtStart = seat->getResearch().getResearched().size();
        }
        game.get().getUnitManager().getListeners().add(*this);
        game.get().getBuildingGroupManager().getListeners().add(*this);
        readTurn();
    }
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;
    ~GameRecord() override
    {
        game.get().getUnitManager().getListeners().remove(*this);
        game.get().getBuildingGroupManager().getListeners().remove(*this);
    }

    using BuildingGroupListener::onMessage;
    using UnitListener::onMessage;

    // A unit a city trained to fight or to work. A colonist does not count: it walks off to
    // found a city and ends as that city's headquarters, and a player that trains nothing else
    // has not trained an army; nor does a headquarters, which only a founding makes.
    void onMessage(const UnitProducedMessage& message) override
    {
        const Unit& unit = message.getEntity();
        if (unit.isHeadquarters() || unit.getActions().getFoundCity() != nullptr) {
            return;
        }
        if (const auto found = seats.find(unit.findPlayer()); found != seats.end()) {
            ++found->second.trained;
        }
    }
    // Damage one seat's actor dealt to another seat's unit.
    void onMessage(const UnitHitpointsChangedMessage& message) override
    {
        const Player* target = message.getEntity().findPlayer();
        const Player* source = message.getSource().findPlayer();
        if (message.getChange() < 0.0 && target != source && seats.contains(target) && seats.contains(source)) {
            combat = true;
        }
    }
    void onMessage(const BuildingGroupOrderBegunMessage& message) override { countConstruction(message.getEntity(), false); }
    void onMessage(const BuildingGroupOrderExecutedMessage& message) override { countConstruction(message.getEntity(), true); }

    // The cities and research each seat holds now.
    void readTurn()
    {
        for (auto& [player, seat] : seats) {
            seat.mostCities = std::max(seat.mostCities, player->getCities().size());
            seat.researched = player->getResearch().getResearched().size();
        }
    }

    // What each seat did that a game of computer players must show.
    void expectEverySeatPlayed(const std::string& game) const
    {
        for (const auto& [player, seat] : seats) {
            const std::string who = game + ", player " + std::to_string(player->getID()) + " (" + player->getFaction().getName() + ")";
            EXPECT_GE(seat.mostCities, 2u) << who << " founded a second city";
            EXPECT_GT(seat.trained, 0u) << who << " trained units other than colonists";
            EXPECT_GT(seat.researched, seat.researchedAtStart) << who << " researched upgrades";
            EXPECT_GT(seat.constructionOrders, 0u) << who << " used its construction group";
        }
    }

    bool combat = false;
    std::map<const Player*, Seat> seats;

private:
    // An order other than idling that a city's construction group began, or an instant one it
    // carried out.
    void countConstruction(const BuildingGroup& group, bool executed)
    {
        const City* city = group.findCity();
        if (city == nullptr || city->getConstructionBuildingGroup() != &group) {
            return;
        }
        const action::Action* action = group.getCurrentOrder().findAction();
        if (!executed && (action == nullptr || action->isIdle())) {
            return;
        }
        if (const auto found = seats.find(group.findPlayer()); found != seats.end()) {
            ++found->second.constructionOrders;
        }
    }

    const WholeGame& game;
};

// Plays the turns on and keeps the checksum of the world at every turn's end; a turn that does
// not end fails the test, naming what its end waited on.
void playOn(WholeGame& game, std::uint32_t turns, std::vector<std::uint32_t>& checksums)
{
    for (std::uint32_t played = 0; played < turns; ++played) {
        const WholeGame::TurnOutcome outcome = game.playTurn();
        ASSERT_TRUE(outcome.ended) << outcome.failure;
        expectWhole(game.get(), game.getTurn());
        checksums.push_back(checksumOf(game.get()));
        ferun::core::logger.log("Turn " + std::to_string(game.getTurn()) + " checksum " + std::to_string(checksums.back()));
    }
}

// The checksums of a new game from the seed played for the turns with the given workers.
std::vector<std::uint32_t> replay(const std::vector<std::string>& factions, std::uint32_t seed, std::uint32_t turns,
                                  std::size_t workers)
{
    TestWorld world;
    WholeGame game(world.get(), {factions, 0, seed, workers});
    std::vector<std::uint32_t> checksums{checksumOf(world.get())};
    playOn(game, turns, checksums);
    return checksums;
}

} // namespace

TEST(ComputerPlayersTest, AGameReplaysFromItsSeedWhateverTheWorkers)
{
    TestWorld data;
    const std::vector<std::string> factions = playableFactions(data.get(), 3);
    constexpr std::uint32_t turns = 8;
    const std::vector<std::uint32_t> first = replay(factions, 23, turns, 1);
    ASSERT_EQ(first.size(), turns + 1) << "every turn ended";
    const std::vector<std::uint32_t> second = replay(factions, 23, turns, 3);
    EXPECT_EQ(second, first) << "the same seed plays the same game, whatever the workers";
}

TEST(ComputerPlayersTest, ASavedGamePlaysOnAsTheGameItWasSavedFrom)
{
    const RunningVersion version;
    TestWorld world;
    WholeGame game(world.get(), {playableFactions(world.get(), 3), 0, 29, 2});
    std::vector<std::uint32_t> before;
    playOn(game, 3, before);
    ASSERT_EQ(before.size(), 3u);

    ferun::core::Packet save;
    SaveGame::Header(world.get()).serialize(save);
    world->getSerializer().serialize(save, world.get());
    // The original plays on from the engine as the game left it.
    std::vector<std::uint32_t> original;
    playOn(game, 4, original);
    ASSERT_EQ(original.size(), 4u);

    // The loading program's engine is wherever its own past left it, as in a program started
    // afresh: the save's engine state takes its place.
    ferun::core::Random::seed(4241);
    ferun::core::Random::getEngine().discard(977);
    TestWorld copy;
    copy->loadFromPacket(save);
    ASSERT_TRUE(save.isValid());
    copy->setControllerID(world->getControllerID());
    WholeGame loadedGame(copy.get(), 3);
    EXPECT_EQ(checksumOf(copy.get()), before.back()) << "the save holds the game as it was";
    std::vector<std::uint32_t> loaded;
    playOn(loadedGame, 4, loaded);
    EXPECT_EQ(loaded, original) << "the loaded game plays on as the saved one did";
}

namespace {

// Games on one map size: its size option's id and the seeds played on it.
struct MapGames {
    std::uint32_t size = 0;
    std::vector<std::uint32_t> seeds;
};

void PrintTo(const MapGames& games, std::ostream* out) { *out << "size " << games.size; }

class WholeGameTest : public testing::TestWithParam<MapGames> {};

} // namespace

// Three computer players of different factions and the neutral player play each seed's game for
// forty turns under the sanitizers: every turn ends within the frame bound, every tenth turn the
// game saved to a file loads into a fresh world that writes the same bytes, and each computer
// player founds a second city, trains units other than colonists, researches upgrades and uses
// its construction group; players fight each other in most games.
TEST_P(WholeGameTest, ComputerPlayersPlayFortyTurnsAndSaveAndLoadWhole)
{
    constexpr std::uint32_t turns = 40;
    constexpr std::uint32_t saveEvery = 10;
    const RunningVersion version;
    const ferun::test::TempDirectory directory;
    std::size_t fights = 0;
    for (const std::uint32_t seed : GetParam().seeds) {
        const std::string name = "size " + std::to_string(GetParam().size) + ", seed " + std::to_string(seed);
        SCOPED_TRACE(name);
        TestWorld world;
        const std::vector<std::string> factions = playableFactions(world.get(), 3);
        EXPECT_EQ(std::set<std::string>(factions.begin(), factions.end()).size(), 3u) << "three factions play";
        WholeGame game(world.get(), {factions, GetParam().size, seed, 1});
        GameRecord record(game);
        while (game.getTurn() <= turns) {
            const WholeGame::TurnOutcome outcome = game.playTurn();
            ASSERT_TRUE(outcome.ended) << outcome.failure;
            expectWhole(world.get(), game.getTurn());
            record.readTurn();
            if (game.getTurn() % saveEvery == 0) {
                const std::filesystem::path path = directory / ("Turn" + std::to_string(game.getTurn()) + ".BrennixSave");
                ASSERT_TRUE(world->saveToFile(path));
                world->waitForSave();
                TestWorld copy;
                copy->loadFromFile(path);
                ASSERT_TRUE(copy->isGameLoaded()) << "the save of turn " << game.getTurn() << " loads";
                copy->setControllerID(world->getControllerID());
                ASSERT_TRUE(sameBytes(bytesOf(world.get()), bytesOf(copy.get())))
                    << "the save of turn " << game.getTurn() << " loads whole";
            }
        }
        record.expectEverySeatPlayed(name);
        fights += record.combat ? 1 : 0;
    }
    EXPECT_GT(fights * 2, GetParam().seeds.size()) << "players fought each other in most games";
}

INSTANTIATE_TEST_SUITE_P(SmallestMap, WholeGameTest, testing::Values(MapGames{0, {1, 2, 3}}));
INSTANTIATE_TEST_SUITE_P(SmallMap, WholeGameTest, testing::Values(MapGames{1, {4, 5, 6}}));
