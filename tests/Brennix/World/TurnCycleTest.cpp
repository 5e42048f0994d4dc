#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// The world messages in the order they were sent, with what a listener reads of the world then.
class TurnRecorder : public WorldListener {
public:
    using WorldListener::onMessage;
    void onMessage(const ShowHotseatMenuMessage& message) override { log.push_back("Hotseat " + message.getPlayer().getName()); }
    void onMessage(const TurnEndedMessage&) override { log.push_back("TurnEnded"); }
    void onMessage(const TurnStartedMessage& message) override
    {
        log.push_back("TurnStarted " + std::to_string(message.getWorld().getPlayerManager().getCurrentTurnGroup()));
    }
    void onMessage(const TurnTimerUpdatedMessage&) override { log.push_back("TurnTimerUpdated"); }
    void onMessage(const WorldDestroyedMessage& message) override
    {
        log.push_back("WorldDestroyed " + std::to_string(message.getWorld().getUnitManager().getAll().size()));
    }
    void onMessage(const WorldParametersUpdatedMessage& message) override
    {
        log.push_back("ParametersUpdated " + std::to_string(message.getWorld().getWorldParameters().getTurn()));
    }
    void onMessage(const WorldProcessingCompleteMessage& message) override
    {
        log.push_back("Processed " + message.getPlayer().getName());
    }
    void onMessage(const WorldProcessingStartedMessage& message) override
    {
        log.push_back("Processing " + message.getPlayer().getName());
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
};

// Two humans and a computer player in groups 0, 2 and 5 (numbers need not be consecutive), in
// turn 2, where every player gets its full processing; the turn timer's duration does not grow
// with the players' units.
class TurnCycleTest : public testing::Test {
protected:
    TurnCycleTest() : world(TestMap::makeWorld(data)), map(getWorld(), 6, 4)
    {
        getWorld().getWorldParameters().getModifierOptions("turnTimers").setActiveByID(0);
        getWorld().getWorldParameters().setTurn(2);
        getWorld().getWorldParameters().adaptiveTurnTimer = false;
        human = &addPlayer("Ada", false, 0);
        other = &addPlayer("Bo", false, 2);
        computer = &addPlayer("Cyr", true, 5);
        getWorld().setControlledPlayer(human);
        // Every pass fits into one frame, however slow the machine (one test spreads it).
        getWorld().setUpdateBudget(std::chrono::seconds(60));
        map.finish();
        // The map is revealed to each (a player who sees nothing has lost).
        for (Player* player : {human, other, computer}) {
            player->setFogOfWar(false);
        }
        getWorld().getListeners().add(recorder);
    }
    ~TurnCycleTest() override { getWorld().getListeners().remove(recorder); }

    World& getWorld() const { return world->get(); }
    PlayerManager& getPlayers() const { return getWorld().getPlayerManager(); }

    Player& addPlayer(const std::string& name, bool ai, std::int32_t group) const
    {
        Player& player = map.addPlayer("Testers", ai);
        player.setName(name);
        player.setTurnGroup(group);
        player.setTurnEnded(group != 0);
        return player;
    }

    // Frames until the current group changes (at most limit).
    int framesUntilTheGroupEnds(int limit = 20) const
    {
        const std::int32_t group = getPlayers().getCurrentTurnGroup();
        const std::uint32_t turn = getWorld().getWorldParameters().getTurn();
        for (int frame = 1; frame <= limit; ++frame) {
            getWorld().update(0.016);
            if (getPlayers().getCurrentTurnGroup() != group || getWorld().getWorldParameters().getTurn() != turn) {
                return frame;
            }
        }
        return -1;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    TurnRecorder recorder;
    Player* human = nullptr;
    Player* other = nullptr;
    Player* computer = nullptr;
};

} // namespace

TEST_F(TurnCycleTest, GroupsEndAtTheSecondQualifyingPassAndTheNextBeginsProcessed)
{
    ferun::test::LogCapture log;
    // Nobody has ended the turn: passes complete, the group stays.
    EXPECT_EQ(framesUntilTheGroupEnds(6), -1);
    EXPECT_EQ(getWorld().getEndOfTurnCounter(), 0u);
    recorder.take();

    human->endTurn();
    getWorld().update(0.016);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 0);
    EXPECT_EQ(getWorld().getEndOfTurnCounter(), 1u);
    getWorld().update(0.016);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 2);
    EXPECT_EQ(getWorld().getEndOfTurnCounter(), 0u);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"TurnEnded", "Processing Bo", "Processed Bo", "TurnStarted 2"}));
    EXPECT_FALSE(other->isTurnEnded());
    EXPECT_TRUE(human->isTurnEnded());

    // Bo's group, then the computer's odd group, then a new turn back at group 0.
    other->endTurn();
    EXPECT_EQ(framesUntilTheGroupEnds(), 2);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 5);
    EXPECT_FALSE(computer->isTurnEnded());
    EXPECT_FALSE(computer->canAct() && human->canAct()) << "humans wait while a computer group plays";
    getPlayers().setCurrentGroupTurnEnded(true);
    recorder.take();
    EXPECT_EQ(framesUntilTheGroupEnds(), 2);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 0);
    EXPECT_EQ(getWorld().getWorldParameters().getTurn(), 3u);
    // The new turn is announced before its first group's players are processed.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"TurnEnded", "ParametersUpdated 3", "Processing Ada", "Processed Ada",
                                                         "TurnStarted 0"}));

    const std::vector<std::string> lines = log.getLines();
    const auto position = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&text](const std::string& line) {
                   return line.find(text) != std::string::npos;
               }) - lines.begin();
    };
    const std::vector<std::string> expected{"Turn 2.0 ended.", "Processing player 1 \"Bo\" human playing as ",
                                            "Processed player 1 \"Bo\" human playing as ", "Turn 2.2 started.",
                                            "Turn 2.2 ended.", "Processing player 2 \"Cyr\" AI playing as ",
                                            "Turn 2.5 started.", "Turn 2.5 ended.", "Turn 3.0 started."};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        ASSERT_LT(position(expected[index]), static_cast<std::ptrdiff_t>(lines.size())) << expected[index];
        if (index > 0) {
            EXPECT_LT(position(expected[index - 1]), position(expected[index])) << expected[index];
        }
    }
}

TEST_F(TurnCycleTest, APassSpreadOverFramesDecidesOnlyWhenItCompletes)
{
    // With no time to spare each frame runs one entry of the pass.
    getWorld().setUpdateBudget(std::chrono::nanoseconds(0));
    human->endTurn();
    getWorld().update(0.016);
    ASSERT_GT(getWorld().getPendingUpdateCount(), 3u);
    EXPECT_TRUE(getWorld().isBusy()) << "a pass is in progress";
    // The group ends in the frame that completes the second pass, not before.
    std::vector<int> completions;
    int ended = -1;
    for (int frame = 2; frame <= 400 && ended < 0; ++frame) {
        const std::size_t before = getWorld().getPendingUpdateCount();
        getWorld().update(0.016);
        if (before == 1) {
            completions.push_back(frame);
        }
        if (getPlayers().getCurrentTurnGroup() != 0) {
            ended = frame;
        }
    }
    ASSERT_EQ(completions.size(), 2u) << testing::PrintToString(completions);
    EXPECT_EQ(ended, completions[1]);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 2);
    EXPECT_FALSE(getWorld().isBusy());
}

TEST_F(TurnCycleTest, ATurnHeldUpByABusyActorIsNamedOnceAndNeverEndedByForce)
{
    ferun::test::LogCapture log;
    Unit& stuck = map.addUnit(1, 1, *human, "Trooper");
    Unit& holder = map.addUnit(3, 1, *other, "Trooper");
    // The units take their type's actions.
    stuck.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Trooper"), *human);
    holder.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Trooper"), *other);
    stuck.setOrderByActionName("Endure", nullptr);
    // Another unit's current action holds the tile: the timed order can never end.
    holder.getCurrentOrder().getAction().addAffectedTile(map.tile(1, 1));
    ASSERT_TRUE(stuck.isBusy());
    human->endTurn();
    const auto warnings = [&log] { return ferun::test::getWarnings(log); };
    // Frames of a quarter second: the warning waits for 30 s of them, not for a number of them.
    for (int frame = 0; frame < 118; ++frame) {
        getWorld().update(0.25);
    }
    EXPECT_TRUE(warnings().empty()) << "29.5 s of frames";
    for (int frame = 0; frame < 4; ++frame) {
        getWorld().update(0.25);
    }
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0], "The end of turn 2.0 has waited 30 s of frames on busy actors: unit " + std::to_string(stuck.getID()) +
                                 " Trooper of player " + std::to_string(human->getID()) + " \"Ada\" on Endure");
    EXPECT_TRUE(getWorld().getTurnEndWatch().hasWarned());

    // Ten minutes of frames later the group still waits, and nothing more was said.
    for (int frame = 0; frame < 2400; ++frame) {
        getWorld().update(0.25);
    }
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 0);
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_TRUE(stuck.isBusy());

    // Let go, the order ends and the group with it; the next wait starts afresh.
    holder.getCurrentOrder().getAction().releaseAffectedTiles();
    EXPECT_GT(framesUntilTheGroupEnds(), 0);
    EXPECT_FALSE(getWorld().getTurnEndWatch().hasWarned());
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(TurnCycleTest, NothingMovesBeforeAGameIsLoadedWhileHeldOrOnAReplica)
{
    human->endTurn();
    getWorld().getTurnTimer().setDuration(30.0);
    getWorld().unpauseTurnTimer();

    getWorld().setGameLoaded(false);
    EXPECT_EQ(framesUntilTheGroupEnds(4), -1);
    EXPECT_EQ(getWorld().getTurnTimer().getElapsedTime(), 0.0);
    getWorld().setGameLoaded(true);
    getWorld().setUpdatesEnabled(false);
    EXPECT_EQ(framesUntilTheGroupEnds(4), -1);
    EXPECT_EQ(getWorld().getTurnTimer().getElapsedTime(), 0.0);

    // A replica only runs its timer; the host ends its turns.
    getWorld().setUpdatesEnabled(true);
    getWorld().setAuthoritative(false);
    EXPECT_EQ(framesUntilTheGroupEnds(4), -1);
    EXPECT_NEAR(getWorld().getTurnTimer().getElapsedTime(), 4 * 0.016, 1e-9);
    getWorld().setAuthoritative(true);
    EXPECT_EQ(framesUntilTheGroupEnds(), 2);
}

TEST_F(TurnCycleTest, TheTurnTimer)
{
    ferun::core::Timer& timer = getWorld().getTurnTimer();
    // A game without a turn timer: resetting and stopping leave it stopped and say nothing.
    getWorld().resetTurnTimer();
    getWorld().stopTurnTimer();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(recorder.take(), std::vector<std::string>());

    // Unpausing it anyway makes it run out at the next advance: the group ends though Ada has
    // not ended her turn, and she may no longer act.
    EXPECT_TRUE(human->canAct());
    getWorld().unpauseTurnTimer();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"TurnTimerUpdated"});
    getWorld().update(0.016);
    EXPECT_TRUE(timer.isTriggered());
    EXPECT_FALSE(human->canAct());
    getWorld().update(0.016);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 2);
    EXPECT_FALSE(timer.isRunning()) << "group 2 has no timer either";

    // With a minute per turn.
    getWorld().getWorldParameters().getModifierOptions("turnTimers").setActiveByID(1);
    recorder.take();
    getWorld().resetTurnTimer();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.getDuration(), 60.0);
    timer.update(10.0);
    getWorld().pauseTurnTimer();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getRemainingTime(), 50.0);
    getWorld().unpauseTurnTimer();
    getWorld().stopTurnTimer();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_FALSE(timer.isTriggered()) << "a stopped timer never ends a computer group";
    EXPECT_EQ(timer.getDuration(), 60.0);
    EXPECT_EQ(timer.getRemainingTime(), 0.0);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>(4, "TurnTimerUpdated")));
}

TEST_F(TurnCycleTest, WhoMayAct)
{
    ferun::core::Configuration& configuration = getWorld().getConfiguration();
    EXPECT_TRUE(human->canAct());
    EXPECT_FALSE(other->canAct());
    EXPECT_FALSE(computer->canAct());

    // Debugging lets this machine's player act out of turn, never a remote one, and never on
    // a replica.
    configuration.set("General/Debug", "1");
    getWorld().setControlledPlayer(other);
    EXPECT_TRUE(other->canAct());
    EXPECT_FALSE(computer->canAct());
    EXPECT_TRUE(computer->isCommandable());
    getWorld().setAuthoritative(false);
    EXPECT_FALSE(other->canAct());
    getWorld().setAuthoritative(true);
    // While a computer group plays no human acts, debugging or not.
    getPlayers().setCurrentTurnGroup(5);
    EXPECT_FALSE(other->canAct());
    EXPECT_TRUE(computer->canAct());
    configuration.set("General/Debug", "0");
}

TEST_F(TurnCycleTest, HotseatHandsTheMachineToTheNextHuman)
{
    getWorld().getWorldParameters().simultaneousTurns = false;
    ASSERT_TRUE(getWorld().getWorldParameters().isHotseat());
    human->endTurn();
    EXPECT_EQ(framesUntilTheGroupEnds(), 2);
    // Bo is not the controlled player: the turn waits for the hand-over.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"TurnEnded", "Processing Bo", "Processed Bo", "Hotseat Bo"}));
    // A computer group follows without either message.
    other->endTurn();
    EXPECT_EQ(framesUntilTheGroupEnds(), 2);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"TurnEnded", "Processing Cyr", "Processed Cyr"}));
    // Back to Ada, who is seated.
    computer->endTurn();
    EXPECT_EQ(framesUntilTheGroupEnds(), 2);
    EXPECT_EQ(recorder.take().back(), "TurnStarted 0");
}

TEST_F(TurnCycleTest, LostHumansNeverHoldUpAGroupUntilAllHaveLost)
{
    human->setLost(true);
    other->setLost(false);
    human->setTurnEnded(true);
    getPlayers().processPlayer(*human);
    EXPECT_TRUE(human->isTurnEnded()) << "Bo still plays";
    other->setLost(true);
    getPlayers().processPlayer(*human);
    EXPECT_TRUE(human->isTurnEnded()) << "not the host";
    human->setHost(true);
    getPlayers().processPlayer(*human);
    EXPECT_FALSE(human->isTurnEnded()) << "the host ends the turns once every human has lost";
    EXPECT_TRUE(getPlayers().haveAllHumansLost());
}

TEST_F(TurnCycleTest, PlayerManagerQueries)
{
    PlayerManager& players = getPlayers();
    EXPECT_EQ(players.getHumanPlayerCount(), 2u);
    EXPECT_FALSE(players.areHumanPlayersReady());
    human->setTurnEnded(true);
    EXPECT_TRUE(players.areHumanPlayersReady());
    EXPECT_FALSE(players.hasWinner());
    EXPECT_FALSE(players.haveAllHumansLost());
    map.addUnit(0, 0, *other);
    map.addUnit(1, 0, *other);
    map.addUnit(2, 0, *computer);
    EXPECT_EQ(players.getMaxHumanUnitCount(), 2u);
    EXPECT_EQ(players.getMaxHumanCityCount(), 0u);
    EXPECT_EQ(players.findByFaction(getWorld().getFactionManager().get("Testers")), human);
    // A group nobody is in is done.
    players.setCurrentTurnGroup(7);
    EXPECT_TRUE(players.isTurnGroupDone());
    try {
        players.getNeutral();
        ADD_FAILURE() << "no neutral player yet";
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("No neutral player."), std::string::npos) << exception.what();
    }
    Player& neutral = map.addPlayer("Neutral", true);
    EXPECT_EQ(&players.getNeutral(), &neutral);

    // Colours: the ones nobody else uses, in list order; the ignored player's own is free.
    const auto& colors = getWorld().getFactionManager().getColors();
    ASSERT_GE(colors.size(), 3u);
    human->setColorName(colors[0].name);
    other->setColorName(colors[2].name);
    const auto names = [](const std::vector<FactionManager::Color>& list) {
        std::vector<std::string> result;
        for (const auto& color : list) {
            result.push_back(color.name);
        }
        return result;
    };
    auto free = names(players.getAvailableColors(nullptr));
    EXPECT_EQ(std::count(free.begin(), free.end(), colors[0].name), 0);
    EXPECT_EQ(free.front(), colors[1].name);
    EXPECT_EQ(names(players.getAvailableColors(human, 1)), std::vector<std::string>{colors[0].name});
    EXPECT_EQ(players.getAvailableColor(*computer).name, colors[1].name);
    for (std::size_t index = 0; index < colors.size(); ++index) {
        map.addPlayer().setColorName(colors[index].name);
    }
    EXPECT_TRUE(players.getAvailableColors(nullptr).empty());
    EXPECT_THROW(players.getAvailableColor(*computer), ferun::core::Exception);
}

TEST_F(TurnCycleTest, WorldMessagesCarryTheTimerParametersAndPlayers)
{
    // The timer's whole state, 42 bytes.
    getWorld().getTurnTimer().setDuration(90.0);
    getWorld().getTurnTimer().update(12.0);
    ferun::core::Packet timer;
    TurnTimerUpdatedMessage(getWorld()).serialize(timer);
    EXPECT_EQ(timer.getData().size(), 42u);
    getWorld().getTurnTimer().setDuration(0.0);
    TurnTimerUpdatedMessage(getWorld()).deserialize(timer);
    EXPECT_TRUE(timer.isValid());
    EXPECT_EQ(getWorld().getTurnTimer().getDuration(), 90.0);

    // The parameters in five passes; the serializer's pass is left as it was.
    ferun::core::Packet parameters;
    WorldParametersUpdatedMessage(getWorld()).serialize(parameters);
    EXPECT_EQ(getWorld().getSerializer().getPass(), 1);
    getWorld().getWorldParameters().setTurn(9);
    WorldParametersUpdatedMessage(getWorld()).deserialize(parameters);
    EXPECT_TRUE(parameters.isValid());
    EXPECT_EQ(getWorld().getWorldParameters().getTurn(), 2u);

    // A processing message read on a client moves it to the player's group first.
    ferun::core::Packet processing;
    WorldProcessingStartedMessage(*computer).serialize(processing);
    WorldProcessingStartedMessage received(getWorld());
    EXPECT_THROW(received.getPlayer(), ferun::core::Exception);
    received.deserialize(processing);
    EXPECT_EQ(&received.getPlayer(), computer);
    EXPECT_EQ(getPlayers().getCurrentTurnGroup(), 5);

    // One byte names the player: an id above 255 is refused, never cut to another player's.
    Player& far = *getPlayers().add(std::make_unique<Player>(getWorld()), 256);
    ferun::core::Packet refused;
    EXPECT_THROW(WorldProcessingCompleteMessage(far).serialize(refused), ferun::core::Exception);
    EXPECT_TRUE(refused.getData().empty());
    // An id nobody holds.
    ferun::core::Packet empty;
    empty.encode(std::uint8_t{200});
    WorldProcessingCompleteMessage unknown(getWorld());
    EXPECT_THROW(unknown.deserialize(empty), ferun::core::Exception);
}

namespace {

// The removals the world announces, kind by kind.
class TileRemovals : public TileListener, public PlayerListener {
public:
    using PlayerListener::onMessage;
    using TileListener::onMessage;
    void onMessage(const TileRemovedMessage&) override { ++tiles; }
    void onMessage(const PlayerRemovedMessage& message) override { players.push_back(message.getEntity().getName()); }
    int tiles = 0;
    std::vector<std::string> players;
};

} // namespace

TEST_F(TurnCycleTest, ClearingTheWorld)
{
    map.addUnit(0, 0, *human);
    getWorld().setLoadedFromSave(true);
    TileRemovals removals;
    getWorld().getTileManager().getListeners().add(removals);
    getPlayers().getListeners().add(removals);
    getWorld().clear(false);
    EXPECT_EQ(removals.tiles, 24) << "every tile of the 6 x 4 map";
    EXPECT_EQ(removals.players, std::vector<std::string>{}) << "the lobby's players stay";
    // Announced while the units still existed, after the removals.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"WorldDestroyed 0"});
    EXPECT_FALSE(getWorld().isGameLoaded());
    EXPECT_FALSE(getWorld().isLoadedFromSave());
    EXPECT_EQ(getWorld().getWorldParameters().getTurn(), 0u);
    EXPECT_TRUE(getWorld().getTileManager().getAll().empty());
    EXPECT_EQ(getPlayers().getAll().size(), 3u) << "the lobby's players stay";
    EXPECT_EQ(human->getStartTile(), nullptr);
    EXPECT_EQ(&getWorld().getControlledPlayer(), human);
    // Nothing runs until a game is there again.
    EXPECT_EQ(framesUntilTheGroupEnds(3), -1);

    getWorld().clear(true);
    EXPECT_EQ(removals.players, (std::vector<std::string>{"Ada", "Bo", "Cyr"}));
    getWorld().getTileManager().getListeners().remove(removals);
    getPlayers().getListeners().remove(removals);
    EXPECT_TRUE(getPlayers().getAll().empty());
    try {
        getWorld().getControlledPlayer();
        ADD_FAILURE() << "no player left";
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Entity does not exist."), std::string::npos) << exception.what();
    }
}

TEST(World, FreshWorldAndMapExtent)
{
    TestWorld world;
    EXPECT_EQ(world->getControllerID(), 0xFFFFFFFFu);
    EXPECT_EQ(world->findControlledPlayer(), nullptr);
    EXPECT_THROW(world->getControlledPlayer(), ferun::core::Exception);
    EXPECT_FALSE(world->isGameLoaded());
    EXPECT_FALSE(world->isBusy());
    EXPECT_FALSE(world->getTurnTimer().isRunning());
    EXPECT_EQ(world->getTurnTimer().getProgressInterval(), 1.0);

    const auto& sizes = world->getWorldParameters().getSizes();
    ASSERT_FALSE(sizes.getOptions().empty());
    world->getWorldParameters().getSizes().setActiveByID(0);
    const ferun::core::Vector& dimension = sizes.getActive().getDimension();
    const ferun::core::Vector extent = world->getMapExtent();
    EXPECT_EQ(extent.x, dimension.x * 256.0f + 128.0f);
    EXPECT_EQ(extent.y, dimension.y * 222.0f);
    EXPECT_EQ(extent.z, 0.0f);
    EXPECT_EQ(extent.w, 1.0f);
}

namespace {

// What a listener that outlives the world hears of its end.
class Ending : public UnitListener, public PlayerListener, public WorldListener {
public:
    using PlayerListener::onMessage;
    using UnitListener::onMessage;
    using WorldListener::onMessage;
    void onMessage(const UnitRemovedMessage&) override { log.push_back("UnitRemoved"); }
    void onMessage(const PlayerRemovedMessage& message) override { log.push_back("PlayerRemoved " + message.getEntity().getName()); }
    void onMessage(const WorldDestroyedMessage&) override { log.push_back("WorldDestroyed"); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(TurnCycleTest, TheWorldsEndEmptiesItFirst)
{
    Ending ending;
    auto own = TestMap::makeWorld(data);
    {
        TestMap ownMap(own->get(), 3, 3);
        Player& player = ownMap.addPlayer();
        player.setName("Dee");
        ownMap.addUnit(1, 1, player);
        ownMap.finish();
    }
    own->get().getUnitManager().getListeners().add(ending);
    own->get().getPlayerManager().getListeners().add(ending);
    own->get().getListeners().add(ending);
    own.reset();
    EXPECT_EQ(ending.log, (std::vector<std::string>{"UnitRemoved", "PlayerRemoved Dee", "WorldDestroyed"}));
}
