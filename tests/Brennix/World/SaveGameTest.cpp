#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/SavedGames.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/ThreadGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestWorld;

namespace {

// The running build and the older versions it reads, as the game sets them at start-up; the
// previous ones come back when the test ends.
class SaveVersions {
public:
    SaveVersions() : running(ferun::core::Version::getRunning()), supported(ferun::core::Version::getSupported())
    {
        ferun::core::Version::setRunning(ferun::core::Version("1.14.3", "", "main", "4711", "Debug"));
        ferun::core::Version::setSupported({"1.5.0", "1.5.1", "1.5.2", "1.5.3", "1.10.0", "1.10.1", "1.14.1", "1.14.2"});
    }
    SaveVersions(const SaveVersions&) = delete;
    SaveVersions& operator=(const SaveVersions&) = delete;
    ~SaveVersions()
    {
        ferun::core::Version::setRunning(running);
        ferun::core::Version::setSupported(supported);
    }

private:
    ferun::core::Version running;
    std::unordered_set<std::string> supported;
};

class Announcements : public WorldListener {
public:
    using WorldListener::onMessage;
    void onMessage(const GameLoadedMessage& message) override { log.push_back("GameLoaded " + message.getPath()); }
    void onMessage(const GameSavedMessage& message) override { log.push_back("GameSaved " + message.getPath()); }
    void onMessage(const GameSaveFailedMessage& message) override { log.push_back("GameSaveFailed " + message.getPath()); }
    void onMessage(const LoadingGameMessage& message) override { log.push_back("LoadingGame " + message.getPath()); }
    void onMessage(const SendingCreationMessagesStartedMessage&) override { log.push_back("CreationStarted"); }
    void onMessage(const SendingCreationMessagesCompleteMessage&) override { log.push_back("CreationComplete"); }
    void onMessage(const TurnTimerUpdatedMessage&) override { log.push_back("TurnTimerUpdated"); }
    void onMessage(const WorldCreatedMessage&) override { log.push_back("WorldCreated"); }
    void onMessage(const WorldDestroyedMessage&) override { log.push_back("WorldDestroyed"); }
    std::vector<std::string> log;
};

class Replays : public TileListener, public UnitListener, public WeaponListener, public TraitListener {
public:
    using TileListener::onMessage;
    using TraitListener::onMessage;
    using UnitListener::onMessage;
    using WeaponListener::onMessage;
    void onMessage(const TileAddedMessage& message) override { tiles.push_back(message.getEntity().getID()); }
    void onMessage(const UnitAddedMessage& message) override
    {
        units.push_back(message.getEntity().getID());
        kinds.emplace_back("unit");
    }
    void onMessage(const WeaponAddedMessage& message) override
    {
        weapons.push_back(message.getEntity().getID());
        kinds.emplace_back("weapon");
    }
    void onMessage(const TraitAddedMessage&) override { kinds.emplace_back("trait"); }
    std::vector<std::uint32_t> tiles;
    std::vector<std::uint32_t> units;
    std::vector<std::uint32_t> weapons;
    // Units, weapons and traits in the order they were heard.
    std::vector<std::string> kinds;
};

// A game made from a fixed seed over the project's data: a human of the first faction and two
// computer players.
class SaveGameTest : public testing::Test {
protected:
    SaveGameTest()
    {
        source = makeWorld();
        World& world = source->get();
        parameter::WorldParameters& parameters = world.getWorldParameters();
        parameters.seed = 11;
        parameters.getSizes().setActiveByID(0);
        parameters.getModifierOptions("turnTimers").setActiveByID(0);
        parameters.mods = {"Sharper Claws"};
        const FactionManager& factions = world.getFactionManager();
        addSeat(world, &factions.get("Alpha"), false).setName("Ada");
        addSeat(world, &factions.get("Random"), true);
        addSeat(world, &factions.get("Random"), true);
        world.create();
    }

    std::unique_ptr<TestWorld> makeWorld() const
    {
        TestWorld::Options options;
        options.mods = {mod.getPath()};
        return std::make_unique<TestWorld>(options);
    }

    static Player& addSeat(World& world, const Faction* faction, bool computer)
    {
        Player& player = *world.getPlayerManager().add(std::make_unique<Player>(world, faction));
        player.setComputer(computer);
        player.setHuman(!computer);
        player.setName(world.getLanguage().get("GUI/AI", true));
        return player;
    }

    World& getWorld() const { return source->get(); }

    // The world's five-pass bytes as its serializer writes them.
    static std::vector<char> bytesOf(World& world)
    {
        ferun::core::Packet packet;
        world.getSerializer().serialize(packet, world);
        return packet.getData();
    }

    // A save's packet: the header, then the world.
    static ferun::core::Packet packetOf(World& world)
    {
        ferun::core::Packet packet;
        SaveGame::Header(world).serialize(packet);
        world.getSerializer().serialize(packet, world);
        return packet;
    }

    SaveVersions version;
    DataDirectory mod;
    ferun::test::TempDirectory directory;
    std::unique_ptr<TestWorld> source;
};

std::string thrownMessage(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& exception) {
        return exception.what();
    }
    return {};
}

} // namespace

TEST_F(SaveGameTest, AWorldReadBackWritesTheSameBytes)
{
    // A few frames move the game on first, so units and players carry more than a new game.
    for (int frame = 0; frame < 20; ++frame) {
        getWorld().update(0.05);
    }
    const std::vector<char> written = bytesOf(getWorld());
    ASSERT_GT(written.size(), 1000u);

    std::unique_ptr<TestWorld> copy = makeWorld();
    ferun::core::Packet packet = packetOf(getWorld());
    ferun::test::LogCapture log;
    copy->get().loadFromPacket(packet);
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_TRUE(copy->get().isGameLoaded());
    EXPECT_EQ(copy->get().getSerializer().getVersion(), ferun::core::Version::getRunning());
    EXPECT_TRUE(log.contains("World game version: 1.14.3 r4711"));
    EXPECT_TRUE(log.contains("World mods: Sharper Claws"));
    EXPECT_TRUE(log.contains("World seed: 11"));

    EXPECT_EQ(copy->get().getTileManager().getAll().size(), getWorld().getTileManager().getAll().size());
    EXPECT_EQ(copy->get().getUnitManager().getAll().size(), getWorld().getUnitManager().getAll().size());
    // The tile manager's occupancy of every tile, kept while the game ran and taken afresh at the
    // load.
    const std::vector<std::uint8_t> counts = brennix::test::TestMap::countOccupancy(getWorld());
    EXPECT_EQ(getWorld().getTileManager().getOccupancy(), counts);
    EXPECT_GT(std::count_if(counts.begin(), counts.end(), [](std::uint8_t count) { return count != 0; }), 0);
    EXPECT_EQ(copy->get().getTileManager().getOccupancy(), counts);
    // Outside a hotseat game the controller stays this machine's own (loading from a file sets it).
    EXPECT_EQ(copy->get().getControllerID(), 0xFFFFFFFFu);
    copy->get().setControllerID(getWorld().getControllerID());
    const std::vector<char> again = bytesOf(copy->get());
    EXPECT_TRUE(again == written) << "sizes " << written.size() << " and " << again.size() << ", first difference at "
                                  << (std::mismatch(written.begin(), written.end(), again.begin(), again.end()).first -
                                      written.begin());

    // Loading again over a loaded game replaces it whole.
    ferun::core::Packet second = packetOf(getWorld());
    copy->get().loadFromPacket(second);
    copy->get().setControllerID(getWorld().getControllerID());
    EXPECT_TRUE(bytesOf(copy->get()) == written);
    EXPECT_EQ(copy->get().getTileManager().getOccupancy(), counts);
}

TEST_F(SaveGameTest, TheDataChecksumDoesNotDependOnTheWorkers)
{
    TestWorld::Options options;
    options.load = false;
    std::vector<std::uint32_t> checksums;
    for (const unsigned threads : {1u, 4u, 8u}) {
        TestWorld world(options);
        world.load(threads);
        checksums.push_back(world->getDataChecksum());
    }
    EXPECT_NE(checksums[0], 0u);
    EXPECT_EQ(checksums[1], checksums[0]);
    EXPECT_EQ(checksums[2], checksums[0]);
}

TEST_F(SaveGameTest, ASaveFileLoadsIntoAFreshWorld)
{
    const std::filesystem::path path = SavedGames::getSinglePlayerDirectory(directory.getPath()) / "First.BrennixSave";
    EXPECT_TRUE(std::filesystem::is_directory(directory / "SavedGames" / "SinglePlayer"));
    Announcements saving;
    getWorld().getListeners().add(saving);
    ferun::test::LogCapture saveLog;
    ASSERT_TRUE(getWorld().saveToFile(path));
    getWorld().waitForSave();
    getWorld().getListeners().remove(saving);
    EXPECT_EQ(saving.log, (std::vector<std::string>{"GameSaved " + path.string()}));
    EXPECT_TRUE(saveLog.contains("Saving game to \"" + path.string() + "\" ..."));
    EXPECT_TRUE(saveLog.contains("Game saved ("));
    EXPECT_EQ(ferun::test::temporariesBeside(path), std::vector<std::string>());

    // The header and the version alone, as the save list reads them.
    EXPECT_EQ(SaveGame::loadVersion(path).getString(), "1.14.3");
    const SaveGame::Header header = SaveGame::loadHeader(path);
    EXPECT_EQ(header.version.getRevision(), "4711");
    EXPECT_EQ(header.playerName, "Ada");
    EXPECT_EQ(header.turn, 1);
    EXPECT_EQ(header.checksum, getWorld().getDataChecksum());
    EXPECT_EQ(header.mods, std::vector<std::string>{"Sharper Claws"});

    std::unique_ptr<TestWorld> copy = makeWorld();
    Announcements loading;
    copy->get().getListeners().add(loading);
    ferun::test::LogCapture loadLog;
    copy->get().loadFromFile(path);
    copy->get().getListeners().remove(loading);
    EXPECT_EQ(loading.log, (std::vector<std::string>{"LoadingGame " + path.string(), "WorldDestroyed", "WorldCreated",
                                                     "TurnTimerUpdated", "GameLoaded " + path.string()}));
    EXPECT_TRUE(loadLog.contains("Game loaded."));
    EXPECT_TRUE(copy->get().isLoadedFromSave());
    EXPECT_EQ(copy->get().getControllerID(), 0u);
    EXPECT_TRUE(bytesOf(copy->get()) == bytesOf(getWorld()));

    // The scene of the loaded game hears every tile and unit again, framed, in id order.
    Replays replays;
    copy->get().getTileManager().getListeners().add(replays);
    copy->get().getUnitManager().getListeners().add(replays);
    copy->get().getWeaponManager().getListeners().add(replays);
    copy->get().getTraitManager().getListeners().add(replays);
    copy->get().getListeners().add(loading);
    loading.log.clear();
    const auto unitsAdded = [&copy] {
        std::uint32_t count = 0;
        copy->get().getPlayerManager().forEach([&count](const Player& player) {
            for (const auto& [type, added] : player.getStatistics().getUnitsAdded()) {
                count += added;
            }
        });
        return count;
    };
    const std::uint32_t addedBefore = unitsAdded();
    copy->get().sendCreationMessages();
    EXPECT_EQ(unitsAdded(), addedBefore) << "a replay adds no units";
    EXPECT_EQ(loading.log, (std::vector<std::string>{"CreationStarted", "CreationComplete"}));
    EXPECT_FALSE(copy->get().isSendingCreationMessages());
    EXPECT_EQ(replays.tiles.size(), copy->get().getTileManager().getAll().size());
    EXPECT_TRUE(std::is_sorted(replays.tiles.begin(), replays.tiles.end()));
    EXPECT_FALSE(replays.units.empty());
    // Every unit's weapons under the ids the save gave them, after the units, before the traits.
    std::size_t weaponCount = 0;
    copy->get().getUnitManager().forEach([&weaponCount](const Unit& unit) { weaponCount += unit.getWeapons().size(); });
    EXPECT_GT(weaponCount, 0u);
    EXPECT_EQ(replays.weapons.size(), weaponCount);
    EXPECT_TRUE(std::is_sorted(replays.weapons.begin(), replays.weapons.end()));
    EXPECT_TRUE(std::is_sorted(replays.kinds.begin(), replays.kinds.end(), [](const std::string& a, const std::string& b) {
        const auto rank = [](const std::string& kind) { return kind == "unit" ? 0 : kind == "weapon" ? 1 : 2; };
        return rank(a) < rank(b);
    }));
    copy->get().getWeaponManager().getListeners().remove(replays);
    copy->get().getTraitManager().getListeners().remove(replays);
    copy->get().getUnitManager().getListeners().remove(replays);
    copy->get().getTileManager().getListeners().remove(replays);
    copy->get().getListeners().remove(loading);
}

TEST_F(SaveGameTest, AFailedWriteKeepsThePreviousSave)
{
    // A save whose name leaves no room for the temporary file beside it (names end at 255
    // bytes): the temporary cannot be made, the writer fails, the file stays as it was, and the
    // game hears of it on its next frame.
    const std::filesystem::path written = directory / "Kept.BrennixSave";
    ASSERT_TRUE(getWorld().saveToFile(written));
    getWorld().waitForSave();
    const std::filesystem::path path = directory / (std::string(240, 'k') + ".BrennixSave");
    std::filesystem::copy_file(written, path);
    const std::string previous = ferun::test::readFile(path);
    Announcements announcements;
    getWorld().getListeners().add(announcements);
    ferun::test::LogCapture log;
    getWorld().getWorldParameters().mods.push_back("Another");
    ASSERT_TRUE(getWorld().saveToFile(path));
    getWorld().waitForSave();
    getWorld().getListeners().remove(announcements);
    EXPECT_EQ(announcements.log,
              (std::vector<std::string>{"GameSaved " + path.string(), "GameSaveFailed " + path.string()}));
    EXPECT_TRUE(log.contains("Error saving game to \"" + path.string() + "\": "));
    EXPECT_EQ(ferun::test::readFile(path), previous);

    // Nobody to name in the header: the save does not start.
    getWorld().setControllerID(77);
    EXPECT_FALSE(getWorld().saveToFile(directory / "Nobody.BrennixSave"));
    EXPECT_FALSE(std::filesystem::exists(directory / "Nobody.BrennixSave"));
}

TEST_F(SaveGameTest, HeadersOfOlderVersionsReadWhatTheyHold)
{
    // Hand-made headers: the version, its descriptions from 1.5.3 on, the name, the turn, the
    // retired string set of 1.5.0 and 1.5.1, then the checksum and the mods from 1.5.3 on.
    struct Case {
        std::string version;
        bool details;
        bool stringSet;
        bool checksum;
    };
    for (const Case& testCase : std::vector<Case>{{"1.5.0", false, true, false},
                                                  {"1.5.1", false, true, false},
                                                  {"1.5.2", false, false, false},
                                                  {"1.5.3", true, false, true},
                                                  {"1.10.0", true, false, true}}) {
        ferun::core::Packet packet;
        packet.encode(testCase.version);
        if (testCase.details) {
            packet.encode("branch");
            packet.encode("77");
            packet.encode("Release");
        }
        packet.encode("Bo");
        packet.encode(std::int32_t{42});
        if (testCase.stringSet) {
            packet.encode(std::vector<std::string>{"old", "strings"});
        }
        if (testCase.checksum) {
            packet.encode(std::uint32_t{0xABCD});
            packet.encode(std::vector<std::string>{"A", "B"});
        }
        packet.encode("after");
        SaveGame::Header header;
        header.deserialize(packet);
        std::string rest;
        packet.decode(rest);
        EXPECT_TRUE(packet.isValid()) << testCase.version;
        EXPECT_EQ(rest, "after") << testCase.version;
        EXPECT_EQ(header.playerName, "Bo") << testCase.version;
        EXPECT_EQ(header.turn, 42) << testCase.version;
        EXPECT_EQ(header.checksum, testCase.checksum ? 0xABCDu : 0u) << testCase.version;
        EXPECT_EQ(header.mods.size(), testCase.checksum ? 2u : 0u) << testCase.version;
        EXPECT_EQ(header.version.getRevision(), testCase.details ? "77" : "") << testCase.version;
    }

    // A version this program does not read: only the version is filled.
    ferun::core::Packet unsupported;
    unsupported.encode("0.9.0");
    unsupported.encode("Bo");
    SaveGame::Header header;
    header.deserialize(unsupported);
    EXPECT_EQ(header.version.getString(), "0.9.0");
    EXPECT_TRUE(header.playerName.empty());

    // A header written for "1.5.1" carries the empty string set.
    SaveGame::Header old;
    old.version = ferun::core::Version("1.5.1");
    old.playerName = "Bo";
    ferun::core::Packet written;
    old.serialize(written);
    SaveGame::Header read;
    read.deserialize(written);
    EXPECT_EQ(read.playerName, "Bo");
    // The writer always adds the checksum and the mods; a reader of 1.5.1 stops before them.
    EXPECT_EQ(written.getRemainingSize(), 4u + 4u);
}

TEST_F(SaveGameTest, AnOlderSaveLeavesTheTurnProcessingFlagAlone)
{
    // The world as a build of 1.10.0 wrote it, which knew nothing of the flag.
    getWorld().getPlayerManager().setTurnProcessing(false);
    getWorld().getSerializer().setVersion(ferun::core::Version("1.10.0"));
    SaveGame::Header header(getWorld());
    header.version = ferun::core::Version("1.10.0");
    ferun::core::Packet packet;
    header.serialize(packet);
    getWorld().getSerializer().serialize(packet, getWorld());

    std::unique_ptr<TestWorld> copy = makeWorld();
    copy->get().getPlayerManager().setTurnProcessing(true);
    copy->get().loadFromPacket(packet);
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_TRUE(copy->get().getPlayerManager().isTurnProcessing());

    // The same world from this build restores it.
    getWorld().getSerializer().setVersion(ferun::core::Version::getRunning());
    ferun::core::Packet current = packetOf(getWorld());
    copy->get().loadFromPacket(current);
    EXPECT_FALSE(copy->get().getPlayerManager().isTurnProcessing());
}

namespace {

// The next draws of an engine, which is left as it was.
std::vector<std::uint32_t> nextDraws(const ferun::core::MersenneTwister& engine)
{
    ferun::core::MersenneTwister copy = engine;
    std::vector<std::uint32_t> draws;
    for (int draw = 0; draw < 700; ++draw) {
        draws.push_back(copy());
    }
    return draws;
}

// The lines of the log that begin with the text.
std::size_t countLines(const ferun::test::LogCapture& log, const std::string& start)
{
    const std::vector<std::string> lines = log.getLines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&start](const std::string& line) {
        return line.find(start) != std::string::npos;
    }));
}

} // namespace

// A loaded game draws on from where the saved one was, whatever the loading program drew
// before. A save of 1.14.2, which kept no engine state, reseeds the engine from its game's seed
// and turn, so it too plays the same from every load; the load says so once.
TEST_F(SaveGameTest, ALoadedGameDrawsOnWhereTheSavedOneWas)
{
    ferun::core::Random::seed(31);
    ferun::core::Random::getEngine().discard(1000);
    ferun::core::Packet save = packetOf(getWorld());
    const std::vector<std::uint32_t> saved = nextDraws(ferun::core::Random::getEngine());

    const auto olderSave = [this] {
        getWorld().getSerializer().setVersion(ferun::core::Version("1.14.2"));
        SaveGame::Header header(getWorld());
        header.version = ferun::core::Version("1.14.2");
        ferun::core::Packet packet;
        header.serialize(packet);
        getWorld().getSerializer().serialize(packet, getWorld());
        getWorld().getSerializer().setVersion(ferun::core::Version::getRunning());
        return packet;
    };
    ferun::core::Packet older = olderSave();

    std::unique_ptr<TestWorld> copy = makeWorld();
    std::vector<std::uint32_t> reseeded;
    for (const std::uint32_t scramble : {5u, 77u}) {
        SCOPED_TRACE(scramble);
        ferun::core::Random::seed(scramble);
        ferun::core::Random::getEngine().discard(scramble);
        ferun::core::Packet packet = save;
        ferun::test::LogCapture log;
        copy->get().loadFromPacket(packet);
        EXPECT_EQ(nextDraws(ferun::core::Random::getEngine()), saved);
        EXPECT_EQ(countLines(log, "World random numbers"), 0u);

        ferun::core::Random::seed(scramble + 1);
        ferun::core::Packet packetOfOlder = older;
        copy->get().loadFromPacket(packetOfOlder);
        ASSERT_TRUE(copy->get().isGameLoaded());
        const std::vector<std::uint32_t> draws = nextDraws(ferun::core::Random::getEngine());
        EXPECT_NE(draws, saved);
        if (reseeded.empty()) {
            reseeded = draws;
        }
        EXPECT_EQ(draws, reseeded) << "an older save draws the same from every load";
        EXPECT_EQ(countLines(log, "World random numbers: the save keeps no engine state; reseeded from seed 11 and turn 1."),
                  1u);
    }
}

// The engine's state in a save is the file's word: cut short, past its block or one the engine
// can never be in, it fails the load with the damaged save's error and the engine draws on as it
// did.
TEST_F(SaveGameTest, ABrokenRandomEngineStateIsRefused)
{
    ferun::core::Packet headerOnly;
    SaveGame::Header(getWorld()).serialize(headerOnly);
    // The header, then the first pass's order counter, turn group and turn-processing flag.
    const std::size_t start = headerOnly.getSize() + 4 + 4 + 1;
    constexpr std::size_t words = ferun::core::MersenneTwister::stateSize;
    const std::vector<char> save = packetOf(getWorld()).getData();
    const auto word = [](std::vector<char>& bytes, std::size_t at, std::uint32_t value) {
        for (std::size_t index = 0; index < 4; ++index) {
            bytes[at + index] = static_cast<char>((value >> (8 * index)) & 0xFFu);
        }
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
    };
    const std::vector<Case> cases = {
        {"cut inside the words", [&](std::vector<char>& bytes) { bytes.resize(start + 100); }},
        {"cut before the position", [&](std::vector<char>& bytes) { bytes.resize(start + words * 4 + 2); }},
        {"a position past the block", [&](std::vector<char>& bytes) { word(bytes, start + words * 4, words + 1); }},
        {"the largest position", [&](std::vector<char>& bytes) { word(bytes, start + words * 4, 0xFFFFFFFFu); }},
        {"every word zero",
         [&](std::vector<char>& bytes) {
             for (std::size_t index = 0; index < words; ++index) {
                 word(bytes, start + index * 4, 0);
             }
         }},
        {"only the bits no twist reads",
         [&](std::vector<char>& bytes) {
             for (std::size_t index = 0; index < words; ++index) {
                 word(bytes, start + index * 4, index == 0 ? 0x7FFFFFFFu : 0);
             }
         }},
    };
    std::unique_ptr<TestWorld> copy = makeWorld();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<char> bytes = save;
        testCase.damage(bytes);
        ferun::core::Packet packet;
        packet.getData() = bytes;
        ferun::core::Random::seed(3);
        const std::vector<std::uint32_t> before = nextDraws(ferun::core::Random::getEngine());
        ferun::test::LogCapture log;
        EXPECT_NE(thrownMessage([&] { copy->get().loadFromPacket(packet); }).find("The saved game is damaged."),
                  std::string::npos);
        EXPECT_FALSE(packet.isValid());
        EXPECT_EQ(nextDraws(ferun::core::Random::getEngine()), before);
    }
    // A state whose only set bit is the one the next twist reads is an engine's: it loads.
    std::vector<char> bytes = save;
    for (std::size_t index = 0; index < words; ++index) {
        word(bytes, start + index * 4, index == 0 ? 0x80000000u : 0);
    }
    ferun::core::Packet packet;
    packet.getData() = bytes;
    EXPECT_EQ(thrownMessage([&] { copy->get().loadFromPacket(packet); }), "");
}

TEST_F(SaveGameTest, DamagedAndForeignSavesAreRefused)
{
    const std::filesystem::path path = directory / "Game.BrennixSave";
    ASSERT_TRUE(getWorld().saveToFile(path));
    getWorld().waitForSave();
    std::unique_ptr<TestWorld> copy = makeWorld();

    // Inflating stops at its limit.
    EXPECT_NE(thrownMessage([&path] { SaveGame::load(path, 64); }), "");

    // A version this build does not read is refused after its version line, before the world.
    {
        SaveGame::Header future;
        future.version = ferun::core::Version("2.0.0");
        ferun::core::Packet packet;
        future.serialize(packet);
        packet.encode("not a world");
        ferun::test::LogCapture log;
        EXPECT_NE(thrownMessage([&] { copy->get().loadFromPacket(packet); }).find("Save not compatible."),
                  std::string::npos);
        EXPECT_TRUE(log.contains("World game version: 2.0.0 r"));
    }

    // Files that are no saves: too short, no version text, a cut-off stream.
    const std::string whole = ferun::test::readFile(path);
    const std::filesystem::path cut = directory / "Cut.BrennixSave";
    ferun::test::writeFile(cut, whole.substr(0, whole.size() / 2));
    EXPECT_NE(thrownMessage([&] { copy->get().loadFromFile(cut); }), "");
    const std::filesystem::path tiny = directory / "Tiny.BrennixSave";
    ferun::test::writeFile(tiny, "1.14");
    EXPECT_FALSE(SaveGame::loadVersion(tiny).isSupported());
    EXPECT_FALSE(SaveGame::loadHeader(tiny).version.isSupported());
    EXPECT_NE(thrownMessage([&] { copy->get().loadFromFile(directory / "Missing.BrennixSave"); }), "");

    // A header longer than the first block (a long list of mods) is still read whole.
    getWorld().getWorldParameters().mods.assign(100, std::string(80, 'm'));
    const std::filesystem::path modded = directory / "Modded.BrennixSave";
    ASSERT_TRUE(getWorld().saveToFile(modded));
    getWorld().waitForSave();
    EXPECT_EQ(SaveGame::loadHeader(modded).mods.size(), 100u);
}

TEST_F(SaveGameTest, ADamagedSaveIsRefusedNamingTheFile)
{
    const std::filesystem::path path = directory / "Game.BrennixSave";
    ASSERT_TRUE(getWorld().saveToFile(path));
    getWorld().waitForSave();
    const std::string whole = ferun::test::readFile(path);
    ferun::core::Packet file;
    file.encodeData(whole.data(), whole.size());
    SaveGame::Header header;
    header.deserialize(file);
    ASSERT_TRUE(file.isValid());
    const std::string headerBytes = whole.substr(0, static_cast<std::size_t>(file.getDecodePosition()));

    // A world stream of zeros one byte longer than a world of the largest map may be, made in
    // pieces so that the test never holds it whole.
    std::string bomb;
    {
        ferun::core::Compressor::Stream stream;
        const std::vector<char> zeros(1 << 20, 0);
        std::uint64_t left = ferun::core::limits::maxSavedWorldSize + 1;
        while (left > 0) {
            const std::uint64_t piece = std::min<std::uint64_t>(left, zeros.size());
            stream.add(zeros.data(), piece);
            left -= piece;
        }
        const std::vector<char> packed = stream.finish();
        bomb = headerBytes + std::string(packed.begin(), packed.end());
    }

    const std::pair<std::string, std::string> cases[] = {
        {"Half.BrennixSave", whole.substr(0, whole.size() / 2)},
        {"LastByteMissing.BrennixSave", whole.substr(0, whole.size() - 1)},
        {"HeaderOnly.BrennixSave", headerBytes},
        {"Trailing.BrennixSave", whole + "more"},
        {"TrailingZero.BrennixSave", whole + std::string(1, '\0')},
        {"Bomb.BrennixSave", bomb},
    };
    std::unique_ptr<TestWorld> copy = makeWorld();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path damaged = directory / name;
        ferun::test::writeFile(damaged, bytes);
        const std::string expected = "The saved game \"" + damaged.string() + "\" is damaged.";
        EXPECT_TRUE(ferun::test::endsWith(thrownMessage([&] { SaveGame::load(damaged); }), expected));
        EXPECT_TRUE(ferun::test::endsWith(thrownMessage([&] { copy->get().loadFromFile(damaged); }), expected));
    }
    // The whole file still loads.
    EXPECT_EQ(thrownMessage([&] { copy->get().loadFromFile(path); }), "");
}

namespace {

// A world broken in place before it is saved, and mended after; the saved bytes may be changed
// further.
struct Breakage {
    std::string name;
    std::function<std::function<void()>(World&)> apply;
    std::function<void(std::vector<char>&)> patch = nullptr;
};

// The tile with id 3 placed at the grid position given, for the save.
std::function<std::function<void()>(World&)> tilePlacedAt(float column, float row)
{
    return [column, row](World& world) -> std::function<void()> {
        Tile& tile = *world.getTileManager().find(3);
        const ferun::core::Vector kept = tile.getGridPosition();
        tile.setPosition(ferun::core::Vector(column, row, 0.0f, 1.0f));
        return [&tile, kept] { tile.setPosition(kept); };
    };
}

// Replaces the save's only pair of floats (column, row) with another.
std::function<void(std::vector<char>&)> replacePosition(float column, float row, float nextColumn, float nextRow)
{
    return [=](std::vector<char>& bytes) {
        const std::array<float, 2> from{column, row};
        const std::array<float, 2> to{nextColumn, nextRow};
        const char* const first = reinterpret_cast<const char*>(from.data());
        const auto found = std::search(bytes.begin(), bytes.end(), first, first + sizeof(from));
        ASSERT_NE(found, bytes.end());
        ASSERT_EQ(std::search(found + 1, bytes.end(), first, first + sizeof(from)), bytes.end());
        std::memcpy(&*found, to.data(), sizeof(to));
    };
}

// The first entity of a manager (features, buildings) that lies on a tile.
template <typename Entity, typename Manager>
Entity& firstOnATile(Manager& manager)
{
    Entity* found = nullptr;
    manager.forEach([&found](Entity& entity) {
        if (found == nullptr && entity.findTile() != nullptr) {
            found = &entity;
        }
    });
    EXPECT_NE(found, nullptr);
    return *found;
}

Feature& featureOnATile(World& world) { return firstOnATile<Feature>(world.getFeatureManager()); }

Building& buildingOnATile(World& world) { return firstOnATile<Building>(world.getBuildingManager()); }

// Another tile than the given one, on the map.
Tile& tileOtherThan(World& world, const Tile& tile)
{
    Tile* other = world.getTileManager().find(tile.getID() == 0 ? 1 : 0);
    EXPECT_NE(other, nullptr);
    return *other;
}

// The first unit its tile holds.
Unit& unitHeldByItsTile(World& world)
{
    Unit* unit = nullptr;
    world.getUnitManager().forEach([&unit](Unit& candidate) {
        if (unit == nullptr && candidate.findTile() != nullptr && candidate.findTile()->getUnit() == &candidate) {
            unit = &candidate;
        }
    });
    EXPECT_NE(unit, nullptr);
    return *unit;
}

// The first tile that holds no unit.
Tile& emptyTile(World& world)
{
    Tile* empty = nullptr;
    world.getTileManager().forEach([&empty](Tile& tile) {
        if (empty == nullptr && tile.getUnit() == nullptr) {
            empty = &tile;
        }
    });
    EXPECT_NE(empty, nullptr);
    return *empty;
}

} // namespace

// A unit stays on a tile that no longer holds it while it founds a city there, changes into
// another unit or dies: the load leaves the tile to whatever holds it, whichever unit comes first.
TEST_F(SaveGameTest, UnitsTheirTileNoLongerHoldsLoadWithoutClaimingIt)
{
    Unit& first = unitHeldByItsTile(getWorld());
    Tile& tile = first.getTile();
    tile.setUnit(nullptr);
    Unit* second = nullptr;
    getWorld().getUnitManager().forEach([&](Unit& candidate) {
        if (second == nullptr && &candidate != &first && candidate.findTile() != nullptr &&
            candidate.findTile()->getUnit() == &candidate && candidate.getTransport() == nullptr &&
            std::all_of(candidate.getCargo().getSlots().begin(), candidate.getCargo().getSlots().end(),
                        [](const Unit* carried) { return carried == nullptr; })) {
            second = &candidate;
        }
    });
    ASSERT_NE(second, nullptr);
    Tile& secondTile = second->getTile();
    secondTile.setUnit(nullptr);
    second->setTile(&tile);
    const std::vector<char> written = bytesOf(getWorld());

    std::unique_ptr<TestWorld> copy = makeWorld();
    ferun::core::Packet packet = packetOf(getWorld());
    copy->get().loadFromPacket(packet);
    ASSERT_TRUE(packet.isValid());
    World& loaded = copy->get();
    EXPECT_EQ(loaded.getTileManager().find(tile.getID())->getUnit(), nullptr);
    EXPECT_EQ(&loaded.getUnitManager().find(first.getID())->getTile(), loaded.getTileManager().find(tile.getID()));
    EXPECT_EQ(&loaded.getUnitManager().find(second->getID())->getTile(), loaded.getTileManager().find(tile.getID()));
    copy->get().setControllerID(getWorld().getControllerID());
    EXPECT_TRUE(bytesOf(loaded) == written);
    second->setTile(&secondTile);
    secondTile.setUnit(second);
    tile.setUnit(&first);
}

TEST_F(SaveGameTest, ABrokenWorldIsRefusedAndTheNextSaveLoadsWhole)
{
    const std::vector<Breakage> damages{
        {"a feature listed by two tiles",
         [](World& world) -> std::function<void()> {
             Feature& feature = featureOnATile(world);
             Tile& other = tileOtherThan(world, *feature.findTile());
             other.addFeature(feature);
             return [&other, &feature] { other.removeFeature(feature); };
         }},
        {"a feature listed twice by its tile",
         [](World& world) -> std::function<void()> {
             Feature& feature = featureOnATile(world);
             Tile& tile = *feature.findTile();
             tile.addFeature(feature);
             return [&tile, &feature] {
                 tile.removeFeature(feature);
                 ASSERT_EQ(std::count(tile.getFeatures().begin(), tile.getFeatures().end(), &feature), 1);
             };
         }},
        {"a feature whose record names another tile than the one listing it",
         [](World& world) -> std::function<void()> {
             Feature& feature = featureOnATile(world);
             Tile& tile = *feature.findTile();
             feature.setTile(&tileOtherThan(world, tile));
             return [&tile, &feature] { feature.setTile(&tile); };
         }},
        {"a building listed by two tiles",
         [](World& world) -> std::function<void()> {
             Building& building = buildingOnATile(world);
             Tile& tile = *building.findTile();
             Tile& other = tileOtherThan(world, tile);
             other.addBuilding(building);
             return [&tile, &other, &building] {
                 other.removeBuilding(building);
                 building.setTile(&tile);
             };
         }},
        {"a building whose record names another tile than the one listing it",
         [](World& world) -> std::function<void()> {
             Building& building = buildingOnATile(world);
             Tile& tile = *building.findTile();
             building.setTile(&tileOtherThan(world, tile));
             return [&tile, &building] { building.setTile(&tile); };
         }},
        {"a unit on two tiles",
         [](World& world) -> std::function<void()> {
             Unit& unit = unitHeldByItsTile(world);
             Tile& other = emptyTile(world);
             other.setUnit(&unit);
             return [&other] { other.setUnit(nullptr); };
         }},
        {"a unit whose record names another tile than the one holding it",
         [](World& world) -> std::function<void()> {
             Unit& unit = unitHeldByItsTile(world);
             Tile& tile = unit.getTile();
             unit.setTile(&emptyTile(world));
             return [&tile, &unit] { unit.setTile(&tile); };
         }},
        {"a tile past the map's last column", tilePlacedAt(1000.0f, 0.0f)},
        {"a tile before the map's first row", tilePlacedAt(0.0f, -1.0f)},
        {"a tile between two columns", tilePlacedAt(2.5f, 1.0f)},
        {"a tile at no number", tilePlacedAt(7777.0f, 8888.0f),
         replacePosition(7777.0f, 8888.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f)},
        {"a tile far beyond any whole number", tilePlacedAt(7777.0f, 8888.0f), replacePosition(7777.0f, 8888.0f, 1.0f, 3e27f)},
    };
    const std::vector<char> written = bytesOf(getWorld());
    // Both worlds draw from this thread's engine, which the refused loads move on (a player's
    // research tree, rebuilt as it is read, reseeds it); the game's own is put back for its save.
    const ferun::core::MersenneTwister engine = ferun::core::Random::getEngine();
    std::unique_ptr<TestWorld> copy = makeWorld();
    for (const Breakage& damage : damages) {
        const std::function<void()> mend = damage.apply(getWorld());
        ferun::core::Packet damaged = packetOf(getWorld());
        mend();
        if (damage.patch) {
            std::vector<char> bytes = damaged.getData();
            damage.patch(bytes);
            damaged.getData() = bytes;
        }
        ferun::test::LogCapture log;
        EXPECT_NE(thrownMessage([&] { copy->get().loadFromPacket(damaged); }).find("The saved game is damaged."),
                  std::string::npos)
            << damage.name;
        EXPECT_FALSE(damaged.isValid()) << damage.name;
    }
    // Each load clears what the refused one before it left; a good save loads whole after them.
    ferun::core::Random::getEngine() = engine;
    ferun::core::Packet good = packetOf(getWorld());
    ASSERT_EQ(thrownMessage([&] { copy->get().loadFromPacket(good); }), "");
    copy->get().setControllerID(getWorld().getControllerID());
    EXPECT_TRUE(bytesOf(copy->get()) == written);
}

// A quest is listed once, by its own player. A save whose lists say otherwise is refused: the
// list that owns the quest frees it when its player goes, and another list would keep it.
TEST_F(SaveGameTest, QuestListsThatHoldAQuestNotTheirOwnAreRefused)
{
    Player* owner = nullptr;
    Player* rival = nullptr;
    getWorld().getPlayerManager().forEach([&](Player& player) {
        if (player.isHuman() && owner == nullptr) {
            owner = &player;
        } else if (player.isComputer() && rival == nullptr) {
            rival = &player;
        }
    });
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(owner->getQuests().startQuest("AlphaLevies"), nullptr);
    quest::Quest* started = owner->getQuests().startQuest("AlphaFoundations");
    ASSERT_NE(started, nullptr);
    const std::uint32_t questID = started->getID();
    const std::vector<char> written = bytesOf(getWorld());
    const std::vector<char> saved = packetOf(getWorld()).getData();
    const auto packetOfSave = [&saved] {
        ferun::core::Packet packet;
        packet.getData() = saved;
        return packet;
    };

    struct Case {
        std::string name;
        // Applied to the owner's and the rival's lists of a world loaded from the good save.
        std::function<void(quest::Quests& own, quest::Quests& other, quest::Quest& listed)> damage;
        std::string error;
    };
    const std::vector<Case> cases{
        {"another player's quest",
         [](quest::Quests& own, quest::Quests& other, quest::Quest& listed) {
             own.drop(listed);
             other.onQuestCompleted(listed);
         },
         "Corrupt stream: quest " + std::to_string(questID) + " is listed by a player it does not belong to."},
        {"a quest listed twice in one list",
         [](quest::Quests& own, quest::Quests&, quest::Quest& listed) {
             own.onQuestCompleted(listed);
             own.onQuestCompleted(listed);
         },
         "Corrupt stream: quest " + std::to_string(questID) + " is listed twice."},
        {"one quest in two players' lists",
         [](quest::Quests&, quest::Quests& other, quest::Quest& listed) { other.onQuestCompleted(listed); },
         "Corrupt stream: quest " + std::to_string(questID) + " is listed by a player it does not belong to."},
    };
    std::unique_ptr<TestWorld> target = makeWorld();
    for (const Case& testCase : cases) {
        std::unique_ptr<TestWorld> broken = makeWorld();
        ferun::core::Packet good = packetOfSave();
        broken->get().loadFromPacket(good);
        ASSERT_TRUE(good.isValid()) << testCase.name;
        World& world = broken->get();
        world.setControllerID(getWorld().getControllerID());
        testCase.damage(world.getPlayerManager().get(owner->getID()).getQuests(),
                        world.getPlayerManager().get(rival->getID()).getQuests(), world.getQuestManager().get(questID));
        ferun::core::Packet damaged = packetOf(world);

        ferun::test::LogCapture log;
        EXPECT_NE(thrownMessage([&] { target->get().loadFromPacket(damaged); }).find("The saved game is damaged."),
                  std::string::npos)
            << testCase.name;
        EXPECT_FALSE(damaged.isValid()) << testCase.name;
        EXPECT_TRUE(log.contains(testCase.error)) << testCase.name;
        // What the refused load read goes as the game's own callers clear it, with no list
        // reaching a quest that is gone.
        target->get().clear(true);
    }
    // The genuine save still loads whole, and writes back the bytes it was read from.
    ferun::core::Packet good = packetOfSave();
    ASSERT_EQ(thrownMessage([&] { target->get().loadFromPacket(good); }), "");
    target->get().setControllerID(getWorld().getControllerID());
    EXPECT_TRUE(bytesOf(target->get()) == written);
}

TEST_F(SaveGameTest, ASaveCutShortOrWithAByteChangedLoadsOrIsRefused)
{
    const std::vector<char> written = bytesOf(getWorld());
    const std::vector<char> save = packetOf(getWorld()).getData();
    std::unique_ptr<TestWorld> copy = makeWorld();
    // Every outcome but a crash or a sanitizer's report is accepted: the engine's exception or a
    // loaded world.
    const auto load = [&copy](const std::vector<char>& bytes) {
        ferun::core::Packet packet;
        packet.getData() = bytes;
        try {
            copy->get().loadFromPacket(packet);
            return true;
        } catch (const ferun::core::Exception&) {
            return false;
        }
    };
    constexpr std::size_t points = 32;
    ferun::test::LogCapture log;
    for (std::size_t point = 0; point < points; ++point) {
        const std::size_t length = save.size() * point / points;
        EXPECT_FALSE(load(std::vector<char>(save.begin(), save.begin() + static_cast<std::ptrdiff_t>(length))))
            << "cut at " << length;
    }
    for (std::size_t point = 0; point < points; ++point) {
        std::vector<char> changed = save;
        const std::size_t position = save.size() * (2 * point + 1) / (2 * points);
        changed[position] = static_cast<char>(changed[position] ^ (point % 2 == 0 ? 0xFF : 0x01 << point % 8));
        load(changed);
    }
    ASSERT_TRUE(load(save));
    copy->get().setControllerID(getWorld().getControllerID());
    EXPECT_TRUE(bytesOf(copy->get()) == written);
}

TEST_F(SaveGameTest, AClientIsSentTheWorldAsASaveWithoutItsFile)
{
    ferun::core::Packet packet;
    WorldCreatedMessage(getWorld()).serialize(packet);
    EXPECT_TRUE(packet.getData() == packetOf(getWorld()).getData());

    std::unique_ptr<TestWorld> client = makeWorld();
    client->get().setAuthoritative(false);
    WorldCreatedMessage received(client->get());
    received.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_TRUE(client->get().isGameLoaded());
    // The client keeps its own seat; the rest is the host's world.
    EXPECT_EQ(client->get().getControllerID(), 0xFFFFFFFFu);
    client->get().setControllerID(getWorld().getControllerID());
    EXPECT_TRUE(bytesOf(client->get()) == bytesOf(getWorld()));
    EXPECT_FALSE(client->get().isAuthoritative()) << "a replica stays one";

    // What the client cannot read fails the message, never the client: a world cut short, a
    // version this build does not read.
    ferun::core::Packet cut = packetOf(getWorld());
    cut.getData().resize(cut.getData().size() / 2);
    SaveGame::Header future;
    future.version = ferun::core::Version("2.0.0");
    ferun::core::Packet foreign;
    future.serialize(foreign);
    for (ferun::core::Packet* refused : {&cut, &foreign}) {
        ferun::test::LogCapture log;
        WorldCreatedMessage failed(client->get());
        EXPECT_NO_THROW(failed.deserialize(*refused));
        EXPECT_FALSE(refused->isValid());
        EXPECT_TRUE(client->get().getUnitManager().getAll().empty()) << "the failed world is not kept half read";
    }
}

namespace {

// Holds the scene's thread inside the announcement of the first unit until released.
class Gate : public UnitListener {
public:
    using UnitListener::onMessage;
    void onMessage(const UnitAddedMessage&) override { gate.hold(); }
    void waitUntilEntered() { gate.waitUntilArrived(); }
    void release() { gate.release(); }

private:
    ferun::test::ThreadGate gate;
};

} // namespace

TEST_F(SaveGameTest, FramesLeaveTheWorldAloneWhileTheSceneHearsItsEntities)
{
    ferun::core::Timer& timer = getWorld().getTurnTimer();
    timer.setDuration(100.0);
    timer.reset();
    timer.start();
    Gate gate;
    getWorld().getUnitManager().getListeners().add(gate);
    std::thread scene([this] { getWorld().sendCreationMessages(); });
    gate.waitUntilEntered();
    getWorld().update(1.0);
    EXPECT_EQ(timer.getElapsedTime(), 0.0) << "the frame was skipped";
    EXPECT_TRUE(getWorld().isSendingCreationMessages());
    gate.release();
    scene.join();
    getWorld().getUnitManager().getListeners().remove(gate);
    getWorld().update(1.0);
    EXPECT_EQ(timer.getElapsedTime(), 1.0);
}

// A build of 1.14.2 never ended a tactic's order: its saves hold the player with the tactic
// current and untimed and the orders behind it paid and waiting. Loaded, the tactic ends at the
// first update pass, its cooldown begins, and the waiting order follows.
TEST_F(SaveGameTest, ASaveWithATacticThatNeverEndedLoadsAndGoesOn)
{
    Player& ada = *getWorld().getPlayerManager().getEntities().front();
    ASSERT_EQ(ada.getName(), "Ada");
    ada.getResources().setInfluence(100.0, false);
    action::Action& rally = *ada.getActions().find("AlphaRally");
    ada.enqueueOrder(Order(rally, nullptr));
    ada.enqueueOrder(Order(*ada.getActions().find("PurchaseOre"), nullptr));
    ada.update(0.0);
    ASSERT_EQ(ada.getCurrentOrder().action, &rally);

    getWorld().getSerializer().setVersion(ferun::core::Version("1.14.2"));
    SaveGame::Header header(getWorld());
    header.version = ferun::core::Version("1.14.2");
    ferun::core::Packet packet;
    header.serialize(packet);
    getWorld().getSerializer().serialize(packet, getWorld());
    getWorld().getSerializer().setVersion(ferun::core::Version::getRunning());
    // The order's duration as that build wrote it: the only instant order of the world.
    ferun::core::PacketBuffer& bytes = packet.getData();
    const double instant = action::Action::instantOrderSeconds;
    const double untimed = 0.0;
    std::array<char, sizeof(double)> pattern{};
    std::memcpy(pattern.data(), &instant, sizeof(double));
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(std::search(at + 1, bytes.end(), pattern.begin(), pattern.end()), bytes.end());
    std::memcpy(&*at, &untimed, sizeof(double));

    std::unique_ptr<TestWorld> copy = makeWorld();
    copy->get().loadFromPacket(packet);
    ASSERT_TRUE(copy->get().isGameLoaded());
    Player& loaded = *copy->get().getPlayerManager().find(ada.getID());
    action::Action& loadedRally = *loaded.getCurrentOrder().action;
    ASSERT_EQ(loadedRally.getData().getName(), "AlphaRally");
    ASSERT_EQ(loaded.getOrders().size(), 2u);

    loaded.update(1.0 / 30.0);
    EXPECT_TRUE(loaded.getCurrentOrder().action->isIdle());
    EXPECT_TRUE(loadedRally.isExhausted());
    loaded.update(1.0 / 30.0);
    EXPECT_EQ(loaded.getCurrentOrder().action->getData().getName(), "PurchaseOre");
    loaded.update(1.0 / 30.0);
    EXPECT_TRUE(loaded.getCurrentOrder().action->isIdle());
    EXPECT_TRUE(loaded.getOrders().empty());
}
