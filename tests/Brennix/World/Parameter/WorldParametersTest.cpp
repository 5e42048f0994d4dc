#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using brennix::test::TestWorld;
using brennix::world::parameter::WorldParameters;
using ferun::core::Packet;
using ferun::core::Version;

namespace {

class WorldParametersTest : public testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<TestWorld>();
        client = std::make_unique<TestWorld>();
        (*client)->setAuthoritative(false);
    }

    static WorldParameters& parameters(TestWorld& world) { return world->getWorldParameters(); }

    static Packet write(TestWorld& world, const std::string& version)
    {
        world->setSerializerState(1, Version(version));
        Packet packet;
        parameters(world).serialize(packet);
        return packet;
    }

    static void read(TestWorld& world, Packet& packet, const std::string& version)
    {
        world->setSerializerState(1, Version(version));
        parameters(world).deserialize(packet);
    }

    std::unique_ptr<TestWorld> host;
    std::unique_ptr<TestWorld> client;
};

} // namespace

TEST_F(WorldParametersTest, ListsTakeTheirChoiceFromTheConfigurationAndReadPastTheEndAsTheLast)
{
    ferun::core::Configuration& configuration = (*host)->getConfiguration();
    auto& paces = parameters(*host).getModifierOptions("paces");
    ASSERT_EQ(paces.getOptions().size(), 3u);
    struct Case {
        const char* value;
        std::uint32_t activeID;
        double modifier;
        bool warned;
    };
    const Case cases[] = {
        {"0", 0, 0.5, false},          {"1", 1, 0.75, false}, {"7", 7, 1.0, false},
        {"4294967295", 0xFFFFFFFFu, 1.0, false},
        {"fast", 0xFFFFFFFFu, 1.0, true}, {"-1", 0xFFFFFFFFu, 1.0, true}, {"4294967296", 0xFFFFFFFFu, 1.0, true},
        {"", 0xFFFFFFFFu, 1.0, true},
    };
    for (const Case& entry : cases) {
        configuration.set("World/Pace", entry.value);
        ferun::test::LogCapture log;
        parameters(*host).loadFromConfiguration();
        EXPECT_EQ(paces.getActiveID(), entry.activeID) << entry.value;
        EXPECT_EQ(paces.getActive().getModifier(), entry.modifier) << entry.value;
        EXPECT_EQ(log.contains("\"World/Pace\" is no option number"), entry.warned) << entry.value;
    }
    configuration.remove("World/Pace");
    parameters(*host).loadFromConfiguration();
    EXPECT_EQ(paces.getActiveID(), 0xFFFFFFFFu);

    // Choosing past the end asserts and keeps the choice; the visibilities are fixed.
    paces.setActiveByID(2);
    const std::string refused = ferun::test::messageOf([&paces] { paces.setActiveByID(3); });
    EXPECT_TRUE(ferun::test::endsWith(refused, "Assertion \"activeID < options.size()\" failed.")) << refused;
    EXPECT_EQ(paces.getActiveID(), 2u);
    EXPECT_THROW(paces.getByID(3), ferun::core::Exception);
    EXPECT_EQ(parameters(*host).getGameVisibilities().getOptions().size(), 3u);
    // Every list of the data is filled, and the three presets are there.
    EXPECT_EQ(parameters(*host).getSizes().getOptions().size(), 3u);
    EXPECT_EQ(parameters(*host).getDifficulties().getOptions().size(), 3u);
}

TEST_F(WorldParametersTest, SwitchesTimerHotseatAndAnimationSpeed)
{
    WorldParameters& world = parameters(*host);
    (*host)->getConfiguration().set("World/Supplement2", "0");
    (*host)->getConfiguration().set("World/Supplement4", "0");
    world.loadFromConfiguration();
    EXPECT_TRUE(world.isContentEnabled(""));
    EXPECT_TRUE(world.isContentEnabled("Supplement2")); // Base game content is always on.
    EXPECT_FALSE(world.isContentEnabled("Supplement4"));
    EXPECT_FALSE(world.isContentEnabled("Unknown"));
    EXPECT_TRUE(world.quests);
    EXPECT_TRUE(world.simultaneousTurns);

    for (const auto& [slider, factor] : {std::pair{0.0f, 0.25f}, {0.5f, 1.0f}, {1.0f, 4.0f}}) {
        world.setAnimationSpeed(slider);
        EXPECT_FLOAT_EQ(world.animationSpeed, factor);
    }

    // Base 120 s: a human owning 3 cities and another owning 12 units give 156 s.
    world.getModifierOptions("turnTimers").setActiveByID(2);
    auto& players = (*host)->getPlayerManager();
    brennix::world::Player& first = *players.add(std::make_unique<brennix::world::Player>(host->get()));
    brennix::world::Player& second = *players.add(std::make_unique<brennix::world::Player>(host->get()));
    brennix::world::Player& computer = *players.add(std::make_unique<brennix::world::Player>(host->get()));
    first.setHuman(true);
    second.setHuman(true);
    for (int index = 0; index < 3; ++index) {
        (*host)->getCityManager().add(std::make_unique<brennix::world::City>(host->get(), &first));
    }
    for (int index = 0; index < 12; ++index) {
        (*host)->getUnitManager().add(std::make_unique<brennix::world::Unit>(host->get(), nullptr, &second));
    }
    for (int index = 0; index < 40; ++index) {
        (*host)->getUnitManager().add(std::make_unique<brennix::world::Unit>(host->get(), nullptr, &computer));
    }
    world.adaptiveTurnTimer = false;
    EXPECT_EQ(world.getTurnTimerDuration(), 120.0);
    world.adaptiveTurnTimer = true;
    EXPECT_DOUBLE_EQ(world.getTurnTimerDuration(), 156.0);
    world.getModifierOptions("turnTimers").setActiveByID(0);
    EXPECT_EQ(world.getTurnTimerDuration(), 0.0);

    world.simultaneousTurns = false;
    EXPECT_TRUE(world.isHotseat());
    world.multiplayer = true;
    EXPECT_FALSE(world.isHotseat());
    world.multiplayer = false;
    second.setHuman(false);
    EXPECT_FALSE(world.isHotseat());
}

TEST_F(WorldParametersTest, PacketRowsFollowTheStreamVersion)
{
    WorldParameters& from = parameters(*host);
    from.mods = {"First", "Second"};
    from.seed = 4711;
    from.setTurn(9);
    from.avoidDuplicateRandomFactions = false;
    from.aiControlDisconnectedPlayers = false;
    from.getModifierOptions("growths").setActiveByID(1);
    from.getModifierOptions("holySiteDensities").setActiveByID(0);
    from.getModifierOptions("lumveyGateDensities").setActiveByID(4);
    from.getGameVisibilities().setActiveByID(1);
    from.setContentEnabled("Supplement4", false);
    WorldParameters& to = parameters(*client);

    // Version by version: which gated members arrive; the others keep the client's values.
    struct Case {
        const char* version;
        bool mods;
        bool aiControl;
        bool avoidDuplicates;
        bool lumveyGates;
        bool holySites;
        bool growths;
        bool visibility;
    };
    const Case cases[] = {
        {"1.5.0", false, false, false, false, false, false, true},
        {"1.5.7", true, true, false, false, false, false, true},
        {"1.7.0", true, true, false, true, false, false, false},
        {"1.7.1", true, true, false, true, false, false, true},
        {"1.10.0", true, true, true, true, false, false, true},
        {"1.13.0", true, true, true, true, true, true, true},
    };
    for (const Case& entry : cases) {
        client = std::make_unique<TestWorld>();
        (*client)->setAuthoritative(false);
        WorldParameters& fresh = parameters(*client);
        Packet packet = write(*host, entry.version);
        read(*client, packet, entry.version);
        ASSERT_TRUE(packet.isValid()) << entry.version;
        EXPECT_EQ(packet.getRemainingSize(), 0u) << entry.version;
        EXPECT_EQ(fresh.seed, 4711u);
        EXPECT_EQ(fresh.getTurn(), 9u);
        EXPECT_FALSE(fresh.isContentEnabled("Supplement4"));
        EXPECT_EQ(fresh.mods.size(), entry.mods ? 2u : 0u) << entry.version;
        EXPECT_EQ(fresh.aiControlDisconnectedPlayers, !entry.aiControl) << entry.version;
        EXPECT_EQ(fresh.avoidDuplicateRandomFactions, !entry.avoidDuplicates) << entry.version;
        EXPECT_EQ(fresh.getModifierOptions("lumveyGateDensities").getActiveID() == 4, entry.lumveyGates)
            << entry.version;
        EXPECT_EQ(fresh.getModifierOptions("holySiteDensities").getActiveID() == 0, entry.holySites) << entry.version;
        EXPECT_EQ(fresh.getModifierOptions("growths").getActiveID() == 1, entry.growths) << entry.version;
        EXPECT_EQ(fresh.getGameVisibilities().getActiveID() == 1, entry.visibility) << entry.version;
    }
    // Version gates compare number by number: "1.10.0" is past "1.9.0" (the case above).
    (void)to;

    // Only pass 1 carries the parameters.
    (*host)->setSerializerState(2, Version("1.13.0"));
    Packet other;
    from.serialize(other);
    EXPECT_EQ(other.getSize(), 0u);
}

TEST_F(WorldParametersTest, AHostKeepsItsOwnNameVisibilityAndNetworkSettings)
{
    WorldParameters& saved = parameters(*client);
    saved.gameName = "Saved";
    saved.multiplayer = true;
    saved.multiplayerMapEditor = true;
    saved.getGameVisibilities().setActiveByID(0);
    saved.seed = 99;
    Packet packet = write(*client, "1.13.0");

    WorldParameters& hosting = parameters(*host);
    hosting.gameName = "Hosted";
    hosting.getGameVisibilities().setActiveByID(2);
    read(*host, packet, "1.13.0");
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(hosting.gameName, "Hosted");
    EXPECT_FALSE(hosting.multiplayer);
    EXPECT_FALSE(hosting.multiplayerMapEditor);
    EXPECT_EQ(hosting.getGameVisibilities().getActiveID(), 2u);
    EXPECT_EQ(hosting.seed, 99u);

    // A client takes them.
    TestWorld receiver;
    receiver->setAuthoritative(false);
    Packet again = write(*client, "1.13.0");
    read(receiver, again, "1.13.0");
    EXPECT_EQ(parameters(receiver).gameName, "Saved");
    EXPECT_TRUE(parameters(receiver).multiplayer);
    EXPECT_EQ(parameters(receiver).getGameVisibilities().getActiveID(), 0u);
}

TEST_F(WorldParametersTest, ABadRecordChangesNothing)
{
    WorldParameters& from = parameters(*host);
    from.seed = 1234;
    from.mods = {"Mod"};
    const Packet good = write(*host, "1.13.0");
    WorldParameters& to = parameters(*client);
    to.seed = 5;

    // Every cut of the record, then counts and a visibility no honest host sends.
    ferun::test::LogCapture log;
    for (std::uint64_t length = 0; length < good.getSize(); ++length) {
        Packet cut;
        cut.encodeData(good.getData().data(), length);
        read(*client, cut, "1.13.0");
        EXPECT_FALSE(cut.isValid()) << length;
        EXPECT_EQ(to.seed, 5u) << length;
        EXPECT_TRUE(to.mods.empty()) << length;
    }
    {
        // A mods count far beyond the bytes left: rejected before anything is sized from it.
        Packet lying;
        lying.encode(true);
        lying.encode(std::uint32_t(0xFFFFFFF0u));
        read(*client, lying, "1.13.0");
        EXPECT_FALSE(lying.isValid());
        EXPECT_TRUE(to.mods.empty());
    }
    {
        // The visibility row sits after the game name; write a record with visibility 7.
        from.getGameVisibilities().setActiveByID(2);
        Packet record = write(*host, "1.13.0");
        const std::uint32_t visibility = 2;
        std::string bytes(record.getData().begin(), record.getData().end());
        const std::string name = from.gameName + std::string(1, '\0');
        // The visibility is the first 32-bit 2 after the name's bytes; patch it to 7.
        const std::size_t at = bytes.find(name + std::string(reinterpret_cast<const char*>(&visibility), 4));
        ASSERT_NE(at, std::string::npos);
        bytes[at + name.size()] = 7;
        Packet patched;
        patched.encodeData(bytes.data(), bytes.size());
        read(*client, patched, "1.13.0");
        EXPECT_FALSE(patched.isValid());
        EXPECT_EQ(to.seed, 5u);
        EXPECT_TRUE(log.contains("Game visibility 7 is not one of the 3 visibilities."));
    }
}

TEST_F(WorldParametersTest, TurnGroupsKeepComputersOddAndTeamsTogether)
{
    WorldParameters& world = parameters(*host);
    auto& players = (*host)->getPlayerManager();
    std::vector<brennix::world::Player*> seats;
    for (int index = 0; index < 4; ++index) {
        seats.push_back(players.add(std::make_unique<brennix::world::Player>(host->get())));
    }
    // Seats 0 and 1: humans of team 2; seat 2: a human without a team; seat 3: a computer of team 2.
    seats[0]->setHuman(true);
    seats[1]->setHuman(true);
    seats[2]->setHuman(true);
    seats[3]->setComputer(true);
    for (int index : {0, 1, 3}) {
        seats[index]->setTeam(2);
    }
    struct Case {
        bool simultaneous, multiplayer;
        std::vector<std::int32_t> groups;
    };
    const std::int32_t id0 = static_cast<std::int32_t>(seats[0]->getID());
    const Case cases[] = {
        {true, false, {0, 0, 0, 1}},
        // Several humans, one machine: a hotseat game, where every human acts alone.
        {false, false, {200 + 2 * id0, 202 + 2 * id0, 4 + 2 * id0, 207 + 2 * id0}},
        {false, true, {200, 200, 4 + 2 * id0, 207 + 2 * id0}},
    };
    for (const Case& test : cases) {
        world.simultaneousTurns = test.simultaneous;
        world.multiplayer = test.multiplayer;
        std::vector<std::int32_t> groups;
        for (brennix::world::Player* seat : seats) {
            seat->updateTurnGroup();
            groups.push_back(seat->getTurnGroup());
        }
        EXPECT_EQ(groups, test.groups) << test.simultaneous << test.multiplayer;
    }
}

TEST_F(WorldParametersTest, OptionsNameThemselvesForAFaction)
{
    const auto& difficulties = parameters(*host).getDifficulties();
    const brennix::world::Faction& alpha = (*host)->getFactionManager().get("Alpha");
    EXPECT_EQ(difficulties.getByID(2).getFactionLabel(alpha), "Last Stand");
    EXPECT_EQ(difficulties.getByID(2).getFactionHint(alpha),
              "Last Stand: wild creatures and guards come one level stronger; loyalty is harder to keep.");
    EXPECT_EQ(difficulties.getByID(1).getFactionHint(alpha), "");
    EXPECT_EQ(parameters(*host).getModifierOptions("paces").getByID(0).getOptionName(), "Pace");

    // A hint whose places do not fit its one value is shown as written, with a warning.
    (*host)->getLanguage().set("WorldParameters/Difficulty1FactionHint", "%2% and %1%");
    const ferun::test::LogCapture log;
    EXPECT_EQ(difficulties.getByID(1).getFactionHint(alpha), "%2% and %1%");
    EXPECT_TRUE(log.contains("WorldParameters/Difficulty1FactionHint"));
}
