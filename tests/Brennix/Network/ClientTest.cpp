#include "Brennix/Network/AcceptMessage.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/BuyItemMessage.h"
#include "Brennix/Network/ClaimItemMessage.h"
#include "Brennix/Network/MoveItemMessage.h"
#include "Brennix/Network/PauseTurnTimerMessage.h"
#include "Brennix/Network/RemoveItemMessage.h"
#include "Brennix/Network/SellItemMessage.h"
#include "Brennix/Network/SetResearchQueueMessage.h"
#include "Brennix/Network/UnpauseTurnTimerMessage.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/Network/AddItemMessage.h"
#include "Brennix/Network/Client.h"
#include "Brennix/Network/DisableBuildingMessage.h"
#include "Brennix/Network/EnableBuildingMessage.h"
#include "Brennix/Network/EOSMatchmakingLobbyMessage.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/Factory.h"
#include "Brennix/Network/JoinMessage.h"
#include "Brennix/Network/LevelUpActionMessage.h"
#include "Brennix/Network/MessageID.h"
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/Network/SendChatMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/SetControllerIDMessage.h"
#include "Brennix/Network/SetPlayerColorMessage.h"
#include "Brennix/Network/SetPlayerDifficultyMessage.h"
#include "Brennix/Network/SetPlayerFactionMessage.h"
#include "Brennix/Network/SeatKeys.h"
#include "Brennix/Network/SetPlayerNameMessage.h"
#include "Brennix/Network/SetPlayerTeamMessage.h"
#include "Brennix/Network/SetUnitNameMessage.h"
#include "Brennix/Network/SteamMatchmakingLobbyMessage.h"
#include "Brennix/Network/SurrenderMessage.h"
#include "Brennix/Network/ToggleEnabledActionMessage.h"
#include "Brennix/Network/VersionMessage.h"
#include "Brennix/Network/WorldChecksum.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/CreateMatchmakingLobbyMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/ServersMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Brennix/Network/Support/GameMachine.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/MasterServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the test program is built in unity batches with the server's tests.
namespace brennix::network::clienttest {
namespace {

const ferun::core::Version hostVersion("1.14.2", "", "main", "4711", "Debug");

// The running build has a version of its own for the test's life.
class HostVersion {
public:
    HostVersion() { ferun::core::Version::setRunning(hostVersion); }
    ~HostVersion() { ferun::core::Version::setRunning(previous); }

private:
    ferun::core::Version previous = ferun::core::Version::getRunning();
};

// One program's TCP layer over its world; the host tells its joiners the animation speed it runs.
class Machine : public test::GameMachine {
public:
    explicit Machine(world::World& world) : test::GameMachine(withAnimationSpeed(world)) {}

private:
    static world::World& withAnimationSpeed(world::World& world)
    {
        world.getConfiguration().set("General/AnimationSpeed", "0.75");
        return world;
    }
};

// What a replica's listeners hear of its units.
class UnitRecorder : public world::UnitListener {
public:
    using world::UnitListener::onMessage;
    void onMessage(const world::UnitUpdatedMessage& message) override { updated.push_back(message.getEntity().getID()); }
    void onMessage(const world::UnitOrderBegunMessage& message) override { begun.push_back(message.getEntity().getID()); }
    void onMessage(const world::UnitRemovedMessage& message) override
    {
        // The entity is whole and its slot already empty.
        const world::Unit& unit = message.getEntity();
        removed.push_back(unit.getID());
        slotEmptyWhenHeard = unit.getWorld().getUnitManager().find(unit.getID()) == nullptr;
        unitName = unit.getName();
    }

    std::vector<std::uint32_t> updated;
    std::vector<std::uint32_t> begun;
    std::vector<std::uint32_t> removed;
    bool slotEmptyWhenHeard = false;
    std::string unitName;
};

// The notifications a replica's listeners hear, by kind.
class NotificationRecorder : public world::NotificationListener {
public:
    using world::NotificationListener::onMessage;
    void onMessage(const world::NotificationOccuredMessage<world::RegionDiscoveredNotification>&) override
    {
        heard.push_back("RegionDiscovered");
    }
    void onMessage(const world::NotificationOccuredMessage<world::PlayerLostNotification>&) override
    {
        heard.push_back("PlayerLost");
    }

    std::vector<std::string> heard;
};

// A joined client: its own world (a replica once joined) and its TCP layer.
struct Joiner {
    test::TestWorld world;
    Machine machine{world.get()};
    Client& client() { return machine.client(); }
};

// A running generated game of three seats (the host's 0, computer seats 1 and 2, each with its
// units), hosted on 127.0.0.1, that clients join as "Ann" and "Bob".
class ClientTest : public ::testing::Test {
protected:
    ClientTest()
    {
        world::World& game = host();
        game.setControllerID(0);
        game.setLive(true);
        // The requests are stepped through with a ready flag each, faster than a player clicks.
        Server::Rates rates;
        for (Server::Rate* rate : {&rates.chat, &rates.ready, &rates.seatSettings, &rates.turnTimer}) {
            *rate = {1e6, 1e6};
        }
        hostMachine.server().setRates(rates);
        hostMachine.server().host();
        auto lock = hostMachine.server().lock();
        port = hostMachine.server().getListeningPort(lock);
    }

    world::World& host() const { return generated.get(); }
    world::Player& hostPlayer(std::uint32_t id) const { return host().getPlayerManager().get(id); }

    void frame()
    {
        hostMachine.frame();
        for (const std::unique_ptr<Joiner>& joiner : joiners) {
            joiner->machine.frame();
        }
    }

    bool runUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Connects, sends the version and the join as the menus do, and waits until the replica holds
    // the host's game with this machine controlling the seat.
    // seatKeys: where the client keeps its seats' keys (none: in memory only).
    Joiner& join(const std::string& name, std::uint32_t seat, const std::filesystem::path& seatKeys = {})
    {
        joiners.push_back(std::make_unique<Joiner>());
        Joiner& joiner = *joiners.back();
        joiner.client().getSeatKeys().setFolder(seatKeys);
        ferun::network::tcp::ConnectParameters parameters;
        parameters.host = "127.0.0.1";
        parameters.port = port;
        joiner.client().connect(parameters);
        EXPECT_FALSE(joiner.world->isAuthoritative());
        EXPECT_TRUE(runUntil([&] { return joiner.client().isForwardingOrders(); }));
        auto& listeners = joiner.client().getGameListeners();
        listeners.send(VersionMessage(&joiner.client(), Client::hostSlot));
        listeners.send(JoinMessage(Client::hostSlot, name));
        const std::size_t units = host().getUnitManager().getAll().size();
        EXPECT_TRUE(runUntil([&] {
            return hostMachine.server().getConnectionID(seat) != -1 && joiner.world->getControllerID() == seat &&
                   joiner.world->getUnitManager().getAll().size() == units;
        }));
        return joiner;
    }

    // Publishes the request on the client's list as a screen does, then the ready flag, whose
    // flip on the host shows that everything before it was applied.
    void request(Joiner& joiner, std::uint32_t seat, const std::function<void()>& publish)
    {
        const bool ready = hostPlayer(seat).isTurnEnded();
        publish();
        joiner.client().getGameListeners().send(ReadyMessage(&joiner.client(), Client::hostSlot));
        ASSERT_TRUE(runUntil([&] { return hostPlayer(seat).isTurnEnded() != ready; }));
    }

    world::Unit* firstUnitOf(world::World& world, std::uint32_t playerID) const
    {
        world::Unit* found = nullptr;
        world.getUnitManager().forEach([&](world::Unit& unit) {
            const world::Player* owner = unit.findPlayer();
            if (found == nullptr && owner != nullptr && owner->getID() == playerID) {
                found = &unit;
            }
        });
        return found;
    }

    static world::action::Action* untargeted(const world::Unit& unit)
    {
        for (world::action::Action* action : unit.getActions().getActions()) {
            if (!action->getData().selectableTarget) {
                return action;
            }
        }
        return nullptr;
    }

    HostVersion version;
    test::GeneratedWorld generated{7, 3};
    Machine hostMachine{generated.get()};
    std::uint16_t port = 0;
    std::vector<std::unique_ptr<Joiner>> joiners;
};

TEST(ClientRolesTest, OrderRequestsTravelOnlyWhileTheHostsConnectionIsOpen)
{
    test::TestWorld world;
    Machine machine(world.get());
    Client& client = machine.client();
    auto& events = static_cast<ferun::network::tcp::Communicator&>(client).getListeners();
    struct Step {
        const char* name;
        bool connected;
        std::int32_t connection;
        bool forwarding;
    };
    // The master-server link (1) never touches the world's lists; a repeated event changes nothing.
    const std::vector<Step> steps = {
        {"the master-server link comes up", true, 1, false},
        {"the host's connection comes up", true, 0, true},
        {"the same event again", true, 0, true},
        {"the master-server link drops", false, 1, true},
        {"the host's connection drops", false, 0, false},
        {"a failed join's drop", false, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.connected) {
            events.send(ferun::network::ConnectedMessage(step.connection));
        } else {
            events.send(ferun::network::DisconnectedMessage(step.connection));
        }
        EXPECT_EQ(client.isForwardingOrders(), step.forwarding);
    }
}

TEST_F(ClientTest, AJoinedReplicaHoldsTheHostsGameAndControlsItsSeat)
{
    Joiner& ann = join("Ann", 1);
    world::World& replica = ann.world.get();
    EXPECT_FALSE(replica.isAuthoritative());
    EXPECT_EQ(replica.getControllerID(), 1u);
    ASSERT_EQ(replica.getPlayerManager().getAll().size(), host().getPlayerManager().getAll().size());
    EXPECT_EQ(replica.getPlayerManager().get(1).getName(), "Ann");
    host().getUnitManager().forEach([&](const world::Unit& unit) {
        const world::Unit* copy = replica.getUnitManager().find(unit.getID());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getTile().getID(), unit.getTile().getID());
        EXPECT_EQ(copy->findPlayer() != nullptr ? copy->findPlayer()->getID() : 99u,
                  unit.findPlayer() != nullptr ? unit.findPlayer()->getID() : 99u);
    });
}

// The key the host gives at the join is kept by the client for that host, in a file of its user's
// data that is the user's alone: a program that was killed and started again brings it to its next
// join there and takes back its seat in the running game, though a newcomer under the same name
// came first. Once the host has left, the key goes.
TEST_F(ClientTest, ARestartedClientTakesItsSeatBackWithTheKeyItKeptOnDisk)
{
    ferun::test::TempDirectory userData;
    const std::filesystem::path folder = userData.getPath() / "SeatKeys";
    const std::string host = "127.0.0.1:" + std::to_string(port);
    std::string key;
    {
        Joiner& ann = join("Ann", 1, folder);
        key = ann.client().getSeatKey("127.0.0.1", port);
        ASSERT_TRUE(CommunicatorMessage::isSeatKey(key));
    }
    const std::filesystem::path file = SeatKeys(folder).getFile(host);
    EXPECT_EQ(ferun::test::readFile(file), key + "\n");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    // The program ends without a word: its layer goes with it.
    joiners.clear();
    ASSERT_TRUE(runUntil([&] { return hostMachine.server().getConnectionID(1) == -1; }));
    EXPECT_TRUE(hostPlayer(1).isDisconnected());

    join("Ann", 2);
    EXPECT_EQ(hostPlayer(2).getName(), "Ann (2)");

    Joiner& restarted = join("Ann", 1, folder);
    EXPECT_FALSE(hostPlayer(1).isDisconnected());
    EXPECT_EQ(hostPlayer(1).getName(), "Ann");
    EXPECT_EQ(restarted.client().getSeatKey("127.0.0.1", port), key);
    EXPECT_EQ(restarted.world->getControllerID(), 1u);

    hostMachine.server().stop();
    EXPECT_TRUE(runUntil([&] { return !std::filesystem::exists(file); }));
    EXPECT_EQ(restarted.client().getSeatKey("127.0.0.1", port), "");
}

TEST_F(ClientTest, AnOrderIsAppliedOnTheHostAndItsChangesComeBackToTheReplica)
{
    Joiner& ann = join("Ann", 1);
    world::World& replica = ann.world.get();
    world::Unit* hostUnit = firstUnitOf(host(), 1);
    ASSERT_NE(hostUnit, nullptr);
    world::Unit& replicaUnit = replica.getUnitManager().get(hostUnit->getID());
    // An order the unit can begin at once, without a target.
    world::action::Action* action = nullptr;
    for (world::action::Action* candidate : hostUnit->getActions().getActions()) {
        if (action == nullptr && !candidate->getData().selectableTarget && !candidate->isIdle() &&
            !candidate->refusesQueue() && candidate->isAffordable() && candidate->isValid(nullptr) &&
            candidate->canBegin(nullptr)) {
            action = &replica.getActionManager().get(candidate->getID());
        }
    }
    ASSERT_NE(action, nullptr);
    UnitRecorder recorder;
    replica.getUnitManager().getListeners().add(recorder);

    const std::size_t queued = hostUnit->getOrders().size();
    replicaUnit.enqueueOrder(world::Order(*action, nullptr));
    // The replica does not act on its own: the order waits for the host's word.
    EXPECT_EQ(replicaUnit.getOrders().size(), queued);
    ASSERT_TRUE(runUntil([&] { return hostUnit->getOrders().size() == queued + 1; }));
    EXPECT_EQ(hostUnit->getOrders().back().getAction().getID(), action->getID());

    // The host's frames run the world: the order begins and the unit's change is published.
    ASSERT_TRUE(runUntil([&] {
        host().update(0.05);
        return !recorder.begun.empty() && !recorder.updated.empty();
    }));
    EXPECT_EQ(recorder.begun.front(), hostUnit->getID());
    EXPECT_NE(std::find(recorder.updated.begin(), recorder.updated.end(), hostUnit->getID()), recorder.updated.end());
    replica.getUnitManager().getListeners().remove(recorder);
}

TEST_F(ClientTest, ARemovedUnitLeavesItsSlotBeforeTheReplicasListenersHearOfIt)
{
    Joiner& ann = join("Ann", 1);
    world::World& replica = ann.world.get();
    world::Unit* hostUnit = firstUnitOf(host(), 2);
    ASSERT_NE(hostUnit, nullptr);
    const std::uint32_t id = hostUnit->getID();
    const std::string name = hostUnit->getName();
    UnitRecorder recorder;
    replica.getUnitManager().getListeners().add(recorder);

    host().getUnitManager().remove(*hostUnit);
    host().getUnitManager().update(0.0);
    ASSERT_TRUE(runUntil([&] { return !recorder.removed.empty(); }));
    EXPECT_EQ(recorder.removed, std::vector<std::uint32_t>{id});
    EXPECT_TRUE(recorder.slotEmptyWhenHeard);
    EXPECT_EQ(recorder.unitName, name);
    EXPECT_EQ(replica.getUnitManager().find(id), nullptr);
    replica.getUnitManager().getListeners().remove(recorder);
}

// What a replica's listeners hear of quests leaving, and what the quest's player listed then.
class QuestRemovalRecorder : public world::quest::QuestListener {
public:
    using world::quest::QuestListener::onMessage;
    void onMessage(const world::quest::QuestRemovedMessage& message) override
    {
        const world::quest::Quest& quest = message.getEntity();
        removed.push_back(quest.getID());
        names.push_back(quest.getData().name);
        slotEmptyWhenHeard = quest.getWorld().getQuestManager().find(quest.getID()) == nullptr;
        const world::quest::Quests& lists = quest.getPlayer().getQuests();
        for (const std::vector<world::quest::Quest*>* list : {&lists.getActiveQuests(), &lists.getCompletedQuests()}) {
            listedWhenHeard = listedWhenHeard || std::find(list->begin(), list->end(), &quest) != list->end();
        }
    }

    std::vector<std::uint32_t> removed;
    std::vector<std::string> names;
    bool slotEmptyWhenHeard = false;
    bool listedWhenHeard = false;
};

// The ids of a list's quests, read through each quest.
std::vector<std::uint32_t> questIDs(const std::vector<world::quest::Quest*>& quests)
{
    std::vector<std::uint32_t> ids;
    for (const world::quest::Quest* quest : quests) {
        ids.push_back(quest->getID());
    }
    return ids;
}

TEST_F(ClientTest, AQuestTheHostRemovesLeavesTheReplicasListsBeforeItIsFreed)
{
    // Seat 1 follows one quest and has finished another; seat 2 follows one.
    const world::quest::QuestTypeManager& templates = host().getQuestTypeManager();
    const world::quest::Quest& foundations = templates.get("Factions/Alpha/AlphaFoundations", false);
    world::quest::Quest& running = hostPlayer(1).getQuests().startQuest(foundations);
    world::quest::Quest& finished = hostPlayer(1).getQuests().startQuest(templates.get("Factions/Alpha/AlphaLevies", false));
    while (!finished.isCompleted()) {
        finished.getCurrentStage()->completeNextObjective();
    }
    world::quest::Quest& rivals = hostPlayer(2).getQuests().startQuest(foundations);
    const std::uint32_t runningID = running.getID();
    const std::uint32_t finishedID = finished.getID();
    const std::uint32_t rivalsID = rivals.getID();
    const std::string finishedName = finished.getData().name;

    Joiner& ann = join("Ann", 1);
    world::World& replica = ann.world.get();
    world::quest::Quests& annQuests = replica.getPlayerManager().get(1).getQuests();
    world::quest::Quests& rivalQuests = replica.getPlayerManager().get(2).getQuests();
    ASSERT_EQ(questIDs(annQuests.getActiveQuests()), std::vector<std::uint32_t>{runningID});
    ASSERT_EQ(questIDs(annQuests.getCompletedQuests()), std::vector<std::uint32_t>{finishedID});
    ASSERT_EQ(questIDs(rivalQuests.getActiveQuests()), std::vector<std::uint32_t>{rivalsID});
    QuestRemovalRecorder recorder;
    replica.getQuestManager().getListeners().add(recorder);

    // The host takes a finished quest away: the replica's lists give it up before its listeners
    // hear of it, and it is freed after.
    hostPlayer(1).getQuests().remove(finished);
    ASSERT_TRUE(runUntil([&] { return !recorder.removed.empty(); }));
    EXPECT_EQ(recorder.removed, std::vector<std::uint32_t>{finishedID});
    EXPECT_EQ(recorder.names, std::vector<std::string>{finishedName});
    EXPECT_TRUE(recorder.slotEmptyWhenHeard);
    EXPECT_FALSE(recorder.listedWhenHeard);
    EXPECT_EQ(replica.getQuestManager().find(finishedID), nullptr);
    EXPECT_TRUE(annQuests.getCompletedQuests().empty());
    EXPECT_FALSE(annQuests.hasCompleted(finishedName));
    EXPECT_EQ(questIDs(annQuests.getActiveQuests()), std::vector<std::uint32_t>{runningID});

    // A host's removal of a running quest, as its bytes arrive.
    const auto removal = [](std::uint32_t id) {
        ferun::core::Packet body;
        body.encode(id);
        return ferun::network::Packet(MessageID::questRemoved, std::move(body), -1, Client::hostSlot);
    };
    ferun::network::Packet runningGoes = removal(runningID);
    ann.client().process(runningGoes);
    EXPECT_TRUE(runningGoes.isValid());
    EXPECT_EQ(recorder.removed, (std::vector<std::uint32_t>{finishedID, runningID}));
    EXPECT_TRUE(annQuests.getActiveQuests().empty());
    EXPECT_TRUE(annQuests.getActiveQuestNames().empty());

    // Refused whole, with nothing heard or freed: a quest the replica lacks (or no longer has), and
    // one that seat 1's record (as a hostile host may send it) lists though it is seat 2's.
    {
        world::quest::Quest* rivalsReplica = replica.getQuestManager().find(rivalsID);
        ASSERT_NE(rivalsReplica, nullptr);
        ferun::core::Packet record;
        record.encode(std::uint32_t{1});
        record.encodeEntityID(rivalsReplica);
        record.encode(std::uint32_t{0});
        record.encode(std::uint32_t{0});
        const int pass = replica.getSerializerPass();
        const ferun::core::Version version = replica.getSerializerVersion();
        replica.setSerializerState(2, ferun::core::Version::getRunning());
        annQuests.deserialize(record);
        replica.setSerializerState(pass, version);
        ASSERT_TRUE(record.isValid());
        ASSERT_EQ(questIDs(annQuests.getActiveQuests()), std::vector<std::uint32_t>{rivalsID});
    }
    for (const std::uint32_t id : {std::uint32_t{0xFFFFFF0u}, ferun::core::Entity::noID, finishedID, rivalsID}) {
        SCOPED_TRACE(id);
        ferun::network::Packet refused = removal(id);
        EXPECT_NO_THROW(ann.client().process(refused));
        // An id that names nothing is dropped as it is read; the quest of another's list reads
        // and is then refused.
        EXPECT_EQ(refused.isValid(), id != rivalsID);
        EXPECT_EQ(recorder.removed.size(), 2u);
        EXPECT_NE(replica.getQuestManager().find(rivalsID), nullptr);
        EXPECT_EQ(questIDs(annQuests.getActiveQuests()), std::vector<std::uint32_t>{rivalsID});
        EXPECT_EQ(questIDs(rivalQuests.getActiveQuests()), std::vector<std::uint32_t>{rivalsID});
    }
    replica.getQuestManager().getListeners().remove(recorder);
}

TEST_F(ClientTest, NotificationsReachOnlyTheReplicasOfThePlayersTheyConcern)
{
    Joiner& ann = join("Ann", 1);
    Joiner& bob = join("Bob", 2);
    NotificationRecorder annHeard;
    NotificationRecorder bobHeard;
    ann.world->getNotificationManager().getListeners().add(annHeard);
    bob.world->getNotificationManager().getListeners().add(bobHeard);
    world::NotificationManager& notifications = host().getNotificationManager();
    const auto occur = [&](auto made) {
        notifications.add(std::move(made)).broadcastOccured(notifications.getListeners());
    };
    world::Unit* annUnit = firstUnitOf(host(), 1);
    ASSERT_NE(annUnit, nullptr);
    occur(std::make_unique<world::GenericNotification<world::RegionDiscoveredNotification>>(hostPlayer(2),
                                                                                           annUnit->getTile()));
    occur(std::make_unique<world::GenericNotification<world::PlayerLostNotification>>(hostPlayer(1)));
    ASSERT_TRUE(runUntil([&] { return !annHeard.heard.empty() && bobHeard.heard.size() == 2; }));
    EXPECT_EQ(annHeard.heard, std::vector<std::string>{"PlayerLost"});
    EXPECT_EQ(bobHeard.heard, (std::vector<std::string>{"RegionDiscovered", "PlayerLost"}));
    // Stored in the replica as the host stored them.
    EXPECT_EQ(bob.world->getNotificationManager().getAll().size(), 2u);
    ann.world->getNotificationManager().getListeners().remove(annHeard);
    bob.world->getNotificationManager().getListeners().remove(bobHeard);
}

// Counts what the replica's own game list republishes.
class SessionRecorder : public CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const AcceptMessage&) override { ++accepts; }
    void onMessage(const SetControllerIDMessage&) override { ++controllers; }

    int accepts = 0;
    int controllers = 0;
};

TEST_F(ClientTest, OnlyTheHostsWholeMessagesTouchTheReplica)
{
    Joiner& ann = join("Ann", 1);
    world::World& replica = ann.world.get();
    Client& client = ann.client();
    SessionRecorder session;
    client.getGameListeners().add(session);
    UnitRecorder units;
    replica.getUnitManager().getListeners().add(units);
    const std::uint32_t unitID = firstUnitOf(replica, 1)->getID();
    const std::size_t unitCount = replica.getUnitManager().getAll().size();
    const std::uint32_t tileID = firstUnitOf(replica, 1)->getTile().getID();
    const auto raw = [](auto value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); };

    struct Case {
        const char* name;
        std::int32_t connection;
        std::uint16_t id;
        std::string body;
    };
    const std::vector<Case> cases = {
        // The master-server link poses as the host.
        {"an accept from the master-server link", 1, MessageID::accept, ""},
        {"a controller from another connection", 1, MessageID::setControllerID, std::string(1, '\x02')},
        {"a removal from another connection", 1, MessageID::unitRemoved, raw(unitID)},
        // A single tile never leaves: what stands on it holds it.
        {"the removal of one tile", 0, MessageID::tileRemoved, raw(tileID)},
        // The host's own connection, with bodies that do not read.
        {"a unit update cut short", 0, MessageID::unitUpdated, raw(unitID).substr(0, 2)},
        {"a unit update of a unit the replica lacks", 0, MessageID::unitUpdated, raw(std::uint32_t{0xFFFFFF0u})},
        {"a removal of a unit the replica lacks", 0, MessageID::unitRemoved, raw(std::uint32_t{0xFFFFFF0u})},
        {"a notification of no kind", 0, MessageID::regionDiscoveredNotification, raw(std::uint32_t{5}) + "x"},
        {"a controller without its byte", 0, MessageID::setControllerID, ""},
        {"a turn's player cut short", 0, MessageID::worldProcessingStarted, ""},
        // Ids the host never sends.
        {"an order request", 0, MessageID::unitOrderEnqueued, raw(unitID)},
        {"the unassigned id", 0, 68, ""},
        {"an id past the last", 0, 300, std::string(8, '\xAB')},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ferun::core::Packet body;
        body.encodeData(entry.body.data(), entry.body.size());
        ferun::network::Packet packet(entry.id, std::move(body), -1, entry.connection);
        EXPECT_NO_THROW(client.process(packet));
        EXPECT_EQ(session.accepts, 0);
        EXPECT_EQ(session.controllers, 0);
        EXPECT_TRUE(units.removed.empty());
        EXPECT_TRUE(units.updated.empty());
        EXPECT_EQ(replica.getControllerID(), 1u);
        EXPECT_EQ(replica.getUnitManager().getAll().size(), unitCount);
        EXPECT_NE(replica.getUnitManager().find(unitID), nullptr);
        EXPECT_EQ(replica.getTileManager().find(tileID), &firstUnitOf(replica, 1)->getTile());
    }
    replica.getUnitManager().getListeners().remove(units);
    client.getGameListeners().remove(session);
}

// The game list and the matchmaking lobby come from the master server alone: the same whole
// bodies on the host's connection, or on a slot nobody holds, never reach the menus.
TEST_F(ClientTest, TheMasterServersListsAreHeardOnlyOnItsLink)
{
    Joiner& ann = join("Ann", 1);
    Client& client = ann.client();
    struct ListRecorder : ferun::network::CommunicatorListener {
        using ferun::network::CommunicatorListener::onMessage;
        void onMessage(const ferun::network::ServersMessage&) override { ++lists; }
        void onMessage(const ferun::network::CreateMatchmakingLobbyMessage&) override { ++lobbies; }
        int lists = 0;
        int lobbies = 0;
    } recorder;
    auto& engineListeners =
        static_cast<ferun::core::Listenable<ferun::network::CommunicatorListener>&>(client).getListeners();
    engineListeners.add(recorder);
    ferun::test::MasterServer master;
    client.ferun::network::tcp::Client::connectToMasterServer("127.0.0.1", master.getPort());
    ASSERT_TRUE(runUntil([&] { return master.count(ferun::network::MessageID::announce) == 1; }));

    ferun::core::Packet serversBody;
    ferun::network::ServersMessage().serialize(serversBody);
    // The lobby request tells the host how the master server sees it.
    ferun::network::CreateMatchmakingLobbyMessage request;
    request.address = "203.0.113.7";
    request.connectionIDOnRelay = 42;
    ferun::core::Packet lobbyBody;
    request.serialize(lobbyBody);
    struct Case {
        const char* name;
        std::int32_t connection;
        int heard;
    };
    const std::vector<Case> cases = {
        {"the host's connection", Client::hostSlot, 0},
        {"a slot nobody holds", 7, 0},
        {"the master-server link", ferun::network::tcp::Client::masterServerSlot, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        recorder.lists = 0;
        recorder.lobbies = 0;
        ferun::network::Packet list(ferun::network::MessageID::servers, ferun::core::Packet(serversBody), -1,
                                    entry.connection);
        ferun::network::Packet lobby(ferun::network::MessageID::createMatchmakingLobby, ferun::core::Packet(lobbyBody),
                                     -1, entry.connection);
        EXPECT_NO_THROW(client.process(list));
        EXPECT_NO_THROW(client.process(lobby));
        EXPECT_EQ(recorder.lists, entry.heard);
        EXPECT_EQ(recorder.lobbies, entry.heard);
        ferun::network::ServerInfoMessage record;
        ann.machine.server().getServerInfo(record);
        EXPECT_EQ(record.address, entry.heard != 0 ? "203.0.113.7" : "");
        EXPECT_EQ(record.connectionIDOnRelay, entry.heard != 0 ? 42 : -1);
    }
    EXPECT_EQ(ann.world->getControllerID(), 1u);
    client.disconnectFromMasterServer();
    engineListeners.remove(recorder);
}

TEST_F(ClientTest, NoBodyOfAnyHostIDThrowsIntoTheFrameLoop)
{
    Joiner& ann = join("Ann", 1);
    Client& client = ann.client();
    const std::vector<std::string> bodies = {
        "",
        std::string(4, '\0'),
        std::string(3, '\x01'),
        std::string(64, '\xAB'),
        std::string("\x01\0\0\0", 4) + std::string(40, '\xFF'),
    };
    for (std::uint16_t id = MessageID::accept; id <= MessageID::last; ++id) {
        // Both empty the replica whole, which the cases after them would then find empty.
        if (id == MessageID::accept || id == MessageID::worldCreated) {
            continue;
        }
        for (const std::string& bytes : bodies) {
            SCOPED_TRACE(std::to_string(id) + " with " + std::to_string(bytes.size()) + " bytes");
            ferun::core::Packet body;
            body.encodeData(bytes.data(), bytes.size());
            ferun::network::Packet packet(id, std::move(body), -1, Client::hostSlot);
            EXPECT_NO_THROW(client.process(packet));
        }
    }
}

TEST_F(ClientTest, ACommandTakesEffectOnlyForWhatItsSenderOwns)
{
    Joiner& ann = join("Ann", 1);
    Joiner& bob = join("Bob", 2);
    Client& client = ann.client();
    world::World& replica = ann.world.get();
    world::Unit* annUnit = firstUnitOf(host(), 1);
    world::Unit* bobUnit = firstUnitOf(host(), 2);
    ASSERT_NE(annUnit, nullptr);
    ASSERT_NE(bobUnit, nullptr);
    world::Unit& annCopy = replica.getUnitManager().get(annUnit->getID());
    world::Unit& bobCopy = replica.getUnitManager().get(bobUnit->getID());
    world::action::Action* annAction = untargeted(annCopy);
    world::action::Action* bobAction = untargeted(bobCopy);
    ASSERT_NE(annAction, nullptr);
    ASSERT_NE(bobAction, nullptr);
    const auto hostAction = [&](const world::action::Action* copy) -> world::action::Action& {
        return host().getActionManager().get(copy->getID());
    };
    const std::string bobName = bobUnit->getName();
    // A switch is a passive action's: Bob's seat plays a faction whose units have one.
    world::action::Action* bobSwitch = nullptr;
    replica.getUnitManager().forEach([&](world::Unit& unit) {
        if (bobSwitch == nullptr && unit.findPlayer() != nullptr && unit.findPlayer()->getID() == 2) {
            for (world::action::Action* action : unit.getActions().getActions()) {
                if (action->getData().passive && bobSwitch == nullptr) {
                    bobSwitch = action;
                }
            }
        }
    });
    ASSERT_NE(bobSwitch, nullptr);
    world::action::Action* bobSwitchCopy = &bob.world->getActionManager().get(bobSwitch->getID());
    const bool bobEnabled = hostAction(bobSwitch).isEnabled();

    struct Case {
        const char* name;
        std::function<void()> publish;
        std::function<bool()> changed;
        bool applies;
        Joiner* sender = nullptr;
    };
    auto& listeners = client.getGameListeners();
    const std::vector<Case> cases = {
        {"renaming the sender's unit", [&] { listeners.send(SetUnitNameMessage(0, &annCopy, "Scout")); },
         [&] { return annUnit->getName() == "Scout"; }, true},
        {"renaming another seat's unit", [&] { listeners.send(SetUnitNameMessage(0, &bobCopy, "Mine")); },
         [&] { return bobUnit->getName() != bobName; }, false},
        {"switching the sender's passive action",
         [&] { bob.client().getGameListeners().send(ToggleEnabledActionMessage(0, bobSwitchCopy)); },
         [&] { return hostAction(bobSwitch).isEnabled() != bobEnabled; }, true, &bob},
        {"switching it back", [&] { bob.client().getGameListeners().send(ToggleEnabledActionMessage(0, bobSwitchCopy)); },
         [&] { return hostAction(bobSwitch).isEnabled() != bobEnabled; }, false, &bob},
        {"switching another seat's action", [&] { listeners.send(ToggleEnabledActionMessage(0, bobSwitch)); },
         [&] { return hostAction(bobSwitch).isEnabled() != bobEnabled; }, false},
        {"switching an action that is no switch", [&] { listeners.send(ToggleEnabledActionMessage(0, annAction)); },
         [&, before = hostAction(annAction).isEnabled()] { return hostAction(annAction).isEnabled() != before; }, false},
        {"levelling another seat's action", [&] { listeners.send(LevelUpActionMessage(0, bobAction)); },
         [&, rank = hostAction(bobAction).getRank()] { return hostAction(bobAction).getRank() != rank; }, false},
        {"a name with a control character", [&] { listeners.send(SetUnitNameMessage(0, &annCopy, "Sc\nout")); },
         [&] { return annUnit->getName() != "Scout"; }, false},
        {"a name longer than a player's",
         [&] { listeners.send(SetUnitNameMessage(0, &annCopy, std::string(ferun::core::limits::maxUserNameLength + 1, 'x'))); },
         [&] { return annUnit->getName() != "Scout"; }, false},
        {"an item put into a unit by the client's word",
         [&] { listeners.send(AddItemMessage(0, nullptr, &annCopy)); },
         [&, items = annUnit->getItems().getItemCount()] { return annUnit->getItems().getItemCount() != items; }, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (entry.sender != nullptr) {
            request(*entry.sender, 2, entry.publish);
        } else {
            request(ann, 1, entry.publish);
        }
        EXPECT_EQ(entry.changed(), entry.applies);
    }
}

TEST_F(ClientTest, LobbySettingsApplyOnlyInTheLobbyAndOnlyFromWhatTheLobbyOffers)
{
    Joiner& ann = join("Ann", 1);
    Client& client = ann.client();
    auto& listeners = client.getGameListeners();
    world::Player& seat = hostPlayer(1);
    const world::FactionManager& factions = host().getFactionManager();
    const world::Faction* hidden = nullptr;
    for (const world::Faction* faction : factions.getAll()) {
        if (!faction->isPlayable() && !faction->isAuxiliary()) {
            hidden = faction;
        }
    }
    ASSERT_NE(hidden, nullptr);
    ASSERT_GE(factions.getColors().size(), 2u);
    const world::FactionManager::Color color = factions.getColors()[1];
    std::string otherCase = color.name;
    otherCase[0] = static_cast<char>(std::islower(otherCase[0]) ? std::toupper(otherCase[0]) : std::tolower(otherCase[0]));

    struct Case {
        const char* name;
        bool live;
        std::function<void()> publish;
        std::function<bool()> changed;
        bool applies;
    };
    const std::vector<Case> cases = {
        {"a name in the lobby", false, [&] { listeners.send(SetPlayerNameMessage(0, "Annie")); },
         [&] { return seat.getName() == "Annie"; }, true},
        {"a name in a running game", true, [&] { listeners.send(SetPlayerNameMessage(0, "Late")); },
         [&] { return seat.getName() == "Late"; }, false},
        {"a name with a control character", false, [&] { listeners.send(SetPlayerNameMessage(0, "Ann\x1B[2J")); },
         [&] { return seat.getName() == "Ann\x1B[2J"; }, false},
        {"a team of the list", false, [&] { listeners.send(SetPlayerTeamMessage(0, 3)); },
         [&] { return seat.getTeam() == 3; }, true},
        {"a team past the list", false, [&] { listeners.send(SetPlayerTeamMessage(0, 9)); },
         [&] { return seat.getTeam() == 9; }, false},
        {"a team in a running game", true, [&] { listeners.send(SetPlayerTeamMessage(0, 5)); },
         [&] { return seat.getTeam() == 5; }, false},
        {"a playable faction", false, [&] { listeners.send(SetPlayerFactionMessage(0, &factions.get("Beta"))); },
         [&] { return &seat.getFaction() == &factions.get("Beta"); }, true},
        {"a faction the lobby does not offer", false, [&] { listeners.send(SetPlayerFactionMessage(0, hidden)); },
         [&] { return &seat.getFaction() == hidden; }, false},
        {"a listed colour", false, [&] { listeners.send(SetPlayerColorMessage(0, color.name)); },
         [&] { return seat.getColorName() == color.name; }, true},
        {"a colour in another letter case", false, [&] {
             seat.setColorName("none");
             listeners.send(SetPlayerColorMessage(0, otherCase));
         },
         [&] { return seat.getColorName() != "none"; }, false},
        {"a difficulty in a running game", true, [&] { listeners.send(SetPlayerDifficultyMessage(0, 0u)); },
         [&] { return seat.getDifficulty() == 0; }, false},
    };
    ferun::test::LogCapture log;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        host().setLive(entry.live);
        seat.setDifficulty(1);
        request(ann, 1, entry.publish);
        EXPECT_EQ(entry.changed(), entry.applies);
    }
    EXPECT_TRUE(log.contains("Player 1 setting invalid color \"" + otherCase + "\"."));
}

TEST_F(ClientTest, ASurrenderGivesUpTheSendersSeatAlone)
{
    Joiner& ann = join("Ann", 1);
    join("Bob", 2);
    const auto unitsOf = [&](std::uint32_t playerID) {
        std::size_t count = 0;
        host().getUnitManager().forEach([&](const world::Unit& unit) { count += unit.findPlayer() == &hostPlayer(playerID); });
        return count;
    };
    // Disbanding leaves the map by the unit's way out.
    const auto leaving = [&](std::uint32_t playerID) {
        bool found = false;
        host().getUnitManager().forEach([&](world::Unit& unit) {
            const world::action::Action* current = unit.getCurrentOrder().findAction();
            found = found || (unit.findPlayer() == &hostPlayer(playerID) && current != nullptr &&
                              current == unit.getActions().find("Disappear"));
        });
        return found;
    };
    const std::size_t bobUnits = unitsOf(2);
    auto& listeners = ann.client().getGameListeners();
    request(ann, 1, [&] { listeners.send(SurrenderMessage(0)); });
    // The seat lost, or its headquarters are being disbanded; the other seat is untouched.
    EXPECT_TRUE(hostPlayer(1).isLost() || leaving(1));
    EXPECT_FALSE(hostPlayer(2).isLost());
    EXPECT_FALSE(leaving(2));
    EXPECT_EQ(unitsOf(2), bobUnits);
}

TEST_F(ClientTest, BuildingSwitchesApplyOnlyToTheSendersOwnGroups)
{
    // A city of each seat with one farm: Ann's from the map's first free tiles, Bob's from its last.
    const auto freeTile = [&](bool fromEnd) -> world::Tile& {
        const std::vector<world::Tile*> tiles = host().getTileManager().getAll();
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            world::Tile* tile = tiles[fromEnd ? tiles.size() - 1 - index : index];
            if (tile != nullptr && tile->getCity() == nullptr && tile->getUnit() == nullptr) {
                return *tile;
            }
        }
        throw std::runtime_error("no free tile");
    };
    const auto farmOf = [&](std::uint32_t playerID, bool fromEnd) -> world::Building& {
        world::City& city =
            *host().getCityManager().add(std::make_unique<world::City>(hostPlayer(playerID), freeTile(fromEnd)));
        city.found();
        const world::BuildingType& type = host().getBuildingTypeManager().get("Alpha/Farm");
        world::Building& farm =
            *host().getBuildingManager().add(std::make_unique<world::Building>(type, freeTile(fromEnd), city, true));
        city.addBuilding(farm);
        return farm;
    };
    world::Building& annFarm = farmOf(1, false);
    world::Building& bobFarm = farmOf(2, true);
    ASSERT_NE(annFarm.getGroup(), nullptr);
    ASSERT_NE(bobFarm.getGroup(), nullptr);
    Joiner& ann = join("Ann", 1);
    world::World& replica = ann.world.get();
    world::BuildingGroup* annGroup = &replica.getBuildingGroupManager().get(annFarm.getGroup()->getID());
    world::BuildingGroup* bobGroup = &replica.getBuildingGroupManager().get(bobFarm.getGroup()->getID());
    auto& listeners = ann.client().getGameListeners();

    struct Case {
        const char* name;
        std::function<void()> publish;
        const world::Building& building;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"switching another seat's farm off", [&] { listeners.send(DisableBuildingMessage(0, bobGroup)); }, bobFarm, true},
        {"switching the sender's farm off", [&] { listeners.send(DisableBuildingMessage(0, annGroup)); }, annFarm, false},
        {"switching the sender's farm on", [&] { listeners.send(EnableBuildingMessage(0, annGroup)); }, annFarm, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        request(ann, 1, entry.publish);
        EXPECT_EQ(entry.building.isEnabled(), entry.enabled);
    }
}

// What a replica's game list hears of the host's announcements.
class AnnouncementRecorder : public CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const AnnounceMessage& message) override
    {
        heard.push_back(message.getKey() + ":" + (message.getArguments().empty() ? "" : message.getArguments()[0]));
    }

    std::vector<std::string> heard;
};

TEST_F(ClientTest, ItemCommandsApplyOnlyToTheSendersOwnUnits)
{
    // Seats rich enough for any item, and units with room for two.
    for (std::uint32_t id : {1u, 2u}) {
        world::resource::PlayerResources& stock = hostPlayer(id).getResources();
        for (auto set : {&world::resource::PlayerResources::setBiomass, &world::resource::PlayerResources::setEnergy,
                         &world::resource::PlayerResources::setFood, &world::resource::PlayerResources::setInfluence,
                         &world::resource::PlayerResources::setOre, &world::resource::PlayerResources::setRequisitions,
                         &world::resource::PlayerResources::setResearch}) {
            (stock.*set)(1.0e6, false);
        }
    }
    world::Unit* annUnit = firstUnitOf(host(), 1);
    world::Unit* bobUnit = firstUnitOf(host(), 2);
    ASSERT_NE(annUnit, nullptr);
    ASSERT_NE(bobUnit, nullptr);
    annUnit->getItems().setSlotCount(2);
    bobUnit->getItems().setSlotCount(2);
    Joiner& ann = join("Ann", 1);
    join("Bob", 2);
    world::World& replica = ann.world.get();
    const world::ItemType& type = host().getItemTypeManager().get("Medkit");
    const world::ItemType& typeCopy = replica.getItemTypeManager().get("Medkit");
    world::Item* bobItem = bobUnit->buyItem(type);
    ASSERT_NE(bobItem, nullptr);
    const std::uint32_t bobItemID = bobItem->getID();
    ASSERT_TRUE(runUntil([&] { return replica.getItemManager().find(bobItemID) != nullptr; }));
    world::Unit& annCopy = replica.getUnitManager().get(annUnit->getID());
    world::Unit& bobCopy = replica.getUnitManager().get(bobUnit->getID());
    world::Item& bobItemCopy = replica.getItemManager().get(bobItemID);
    auto& listeners = ann.client().getGameListeners();
    const auto annItems = [&] { return annUnit->getItems().getItemCount(); };
    const auto bobItems = [&] { return bobUnit->getItems().getItemCount(); };

    // Away from a trader even the sender's own unit neither buys nor sells.
    world::Item* annItem = annUnit->buyItem(type);
    ASSERT_NE(annItem, nullptr);
    const std::uint32_t annItemID = annItem->getID();
    ASSERT_TRUE(runUntil([&] { return replica.getItemManager().find(annItemID) != nullptr; }));
    world::Item& annItemCopy = replica.getItemManager().get(annItemID);
    const std::vector<std::pair<const char*, std::function<void()>>> away = {
        {"buying away from a trader", [&] { listeners.send(BuyItemMessage(0, &typeCopy, &annCopy)); }},
        {"selling away from a trader", [&] { listeners.send(SellItemMessage(0, &annItemCopy, &annCopy)); }},
    };
    for (const auto& [name, publish] : away) {
        SCOPED_TRACE(name);
        request(ann, 1, publish);
        EXPECT_EQ(annItems(), 1u);
    }
    // Both units stand at a trader of the type from here on: only the seat check refuses.
    for (world::Unit* unit : {annUnit, bobUnit}) {
        world::FeatureManager& features = host().getFeatureManager();
        world::Feature* bazaar = features.add(std::make_unique<world::Feature>(
            unit->getTile(), host().getFeatureTypeManager().get("Bazaar"), nullptr));
        features.getListeners().send(world::FeatureAddedMessage(*bazaar, host()));
    }

    struct Case {
        const char* name;
        std::function<void()> publish;
        std::function<unsigned()> count;
        int change;
    };
    const std::vector<Case> cases = {
        {"buying for the sender's unit", [&] { listeners.send(BuyItemMessage(0, &typeCopy, &annCopy)); }, annItems, 1},
        {"buying for another seat's unit", [&] { listeners.send(BuyItemMessage(0, &typeCopy, &bobCopy)); }, bobItems, 0},
        {"selling another seat's item", [&] { listeners.send(SellItemMessage(0, &bobItemCopy, &bobCopy)); }, bobItems, 0},
        {"removing another seat's item", [&] { listeners.send(RemoveItemMessage(0, &bobItemCopy, &bobCopy)); },
         bobItems, 0},
        {"taking another seat's item", [&] { listeners.send(MoveItemMessage(0, &bobItemCopy, 0, &bobCopy, 1, &annCopy)); },
         bobItems, 0},
        {"selling the sender's own item", [&] {
             world::Item* own = replica.getItemManager().find(annUnit->getItems().getSlots()[0] != nullptr
                                                                   ? annUnit->getItems().getSlots()[0]->getID()
                                                                   : 0);
             listeners.send(SellItemMessage(0, own, &annCopy));
         },
         annItems, -1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto before = static_cast<int>(entry.count());
        request(ann, 1, entry.publish);
        // The replica hears of the host's changes before the ready flag's.
        EXPECT_EQ(static_cast<int>(entry.count()) - before, entry.change);
    }
    EXPECT_TRUE(bobUnit->getItems().contains(*bobItem));

    // The sender's own unit, but outside the sender's turn: as on the host's own screen nothing
    // changes then; in its turn each command applies. One item of the unit goes back to the
    // player unclaimed, the other stays held.
    world::Item* loose = annUnit->buyItem(type);
    ASSERT_NE(loose, nullptr);
    const std::uint32_t looseID = loose->getID();
    ASSERT_TRUE(runUntil([&] { return replica.getItemManager().find(looseID) != nullptr; }));
    annUnit->getItems().remove(*loose);
    hostPlayer(1).addUnclaimedItem(*loose);
    world::Item* held = nullptr;
    for (world::Item* item : annUnit->getItems().getSlots()) {
        held = item != nullptr ? item : held;
    }
    ASSERT_NE(held, nullptr);
    world::Item& heldCopy = replica.getItemManager().get(held->getID());
    world::Item& looseCopy = replica.getItemManager().get(looseID);
    const auto slotOf = [&](const world::Item& item) {
        const auto& slots = annUnit->getItems().getSlots();
        return static_cast<std::uint32_t>(std::find(slots.begin(), slots.end(), &item) - slots.begin());
    };
    const std::int32_t ownGroup = hostPlayer(1).getTurnGroup();
    const std::int32_t turnGroup = host().getPlayerManager().getCurrentTurnGroup();
    struct Step {
        const char* name;
        bool inTurn;
        std::function<void()> publish;
        std::function<bool()> applied;
    };
    const std::vector<Step> steps = {
        {"claiming", false, [&] { listeners.send(ClaimItemMessage(0, &annCopy, &looseCopy)); },
         [&] { return annUnit->getItems().contains(*loose); }},
        {"removing", false, [&] { listeners.send(RemoveItemMessage(0, &heldCopy, &annCopy)); },
         [&] { return !annUnit->getItems().contains(*held); }},
        {"claiming", true, [&] { listeners.send(ClaimItemMessage(0, &annCopy, &looseCopy)); },
         [&] { return annUnit->getItems().contains(*loose); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.name) + (step.inTurn ? " in the sender's turn" : " out of the sender's turn"));
        hostPlayer(1).setTurnGroup(step.inTurn ? turnGroup : turnGroup + 2);
        request(ann, 1, step.publish);
        EXPECT_EQ(step.applied(), step.inTurn);
    }
    // Both slots are full now: a move within the unit swaps them, in the sender's turn only.
    const std::uint32_t from = slotOf(*held);
    for (const bool inTurn : {false, true}) {
        SCOPED_TRACE(inTurn ? "moving in the sender's turn" : "moving out of the sender's turn");
        hostPlayer(1).setTurnGroup(inTurn ? turnGroup : turnGroup + 2);
        request(ann, 1, [&] { listeners.send(MoveItemMessage(0, &heldCopy, from, &annCopy, 1 - from, &annCopy)); });
        EXPECT_EQ(slotOf(*held), inTurn ? 1 - from : from);
    }
    hostPlayer(1).setTurnGroup(ownGroup);
}

TEST_F(ClientTest, TheTurnTimerPausesForEveryoneAndEveryoneHearsWho)
{
    Joiner& ann = join("Ann", 1);
    Joiner& bob = join("Bob", 2);
    AnnouncementRecorder bobHeard;
    bob.client().getGameListeners().add(bobHeard);
    auto& listeners = ann.client().getGameListeners();
    host().getTurnTimer().start();
    request(ann, 1, [&] { listeners.send(PauseTurnTimerMessage(0)); });
    EXPECT_FALSE(host().getTurnTimer().isRunning());
    request(ann, 1, [&] { listeners.send(UnpauseTurnTimerMessage(0)); });
    EXPECT_TRUE(host().getTurnTimer().isRunning());
    ASSERT_TRUE(runUntil([&] { return bobHeard.heard.size() >= 2; }));
    EXPECT_EQ(bobHeard.heard, (std::vector<std::string>{"Messages/TurnTimerPaused:Ann", "Messages/TurnTimerUnpaused:Ann"}));
    bob.client().getGameListeners().remove(bobHeard);
}

TEST_F(ClientTest, AResearchQueueNamesOnlyTheSendersOwnTechnologies)
{
    // A generated map alone leaves the research trees to the game's start: the whole tree, nothing
    // researched yet.
    world::parameter::WorldParameters& parameters = host().getWorldParameters();
    parameters.getModifierOptions("maximumTechnologyTierOptions").setActiveByID(10);
    parameters.getModifierOptions("researchedTechnologyTierOptions").setActiveByID(0);
    hostPlayer(1).getResearch().initialize();
    hostPlayer(2).getResearch().initialize();
    Joiner& ann = join("Ann", 1);
    // The queue travels as names: the host's own technologies name them as well as the replica's.
    world::Research& own = hostPlayer(1).getResearch();
    std::vector<world::Technology*> wanted;
    for (world::Technology* technology : own.getTechnologies()) {
        if (!own.isResearched(*technology) && wanted.size() < 2) {
            wanted.push_back(technology);
        }
    }
    ASSERT_FALSE(wanted.empty());
    auto& listeners = ann.client().getGameListeners();
    request(ann, 1, [&] { listeners.send(SetResearchQueueMessage(0, &own, wanted)); });
    const std::vector<world::Technology*>& queue = hostPlayer(1).getResearch().getQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue, wanted);
    // The queue went to the sender's research alone.
    EXPECT_TRUE(hostPlayer(2).getResearch().getQueue().empty());
}

// The event moves on the host's turns alone. What players see of it reaches a joined machine as
// changes of their own (the unit it brings, the quests its coming starts); the event's own copy
// stays as the whole world brought it, and no id past the game's last is a message of the host.
TEST_F(ClientTest, TheWanderingUnitsEventRunsOnTheHostAndReachesTheReplicaAsItsUnitAndQuests)
{
    // A generated map alone has no events: the game's start gives it this one.
    host().getWorldParameters().setContentEnabled("Boneharrower", true);
    host().getWorldParameters().quests = true;
    host().getEvents().initialize();
    Joiner& ann = join("Ann", 1);
    world::Boneharrower* hostEvent = host().getEvents().getBoneharrower();
    world::Boneharrower* replicaEvent = ann.world->getEvents().getBoneharrower();
    ASSERT_NE(hostEvent, nullptr);
    ASSERT_NE(replicaEvent, nullptr);
    const double brought = hostEvent->getCountdown();
    EXPECT_EQ(replicaEvent->getCountdown(), brought);

    const std::size_t questsBefore = host().getQuestManager().getAll().size();
    hostEvent->setCountdown(1.0);
    host().getEvents().processTurn();
    ASSERT_NE(hostEvent->getUnit(), nullptr);
    const std::uint32_t unitID = hostEvent->getUnit()->getID();
    // The seats whose faction has the event's quest start it.
    const std::size_t quests = host().getQuestManager().getAll().size();
    EXPECT_GT(quests, questsBefore);
    ASSERT_TRUE(runUntil([&] {
        return ann.world->getUnitManager().find(unitID) != nullptr && ann.world->getQuestManager().getAll().size() == quests;
    }));
    EXPECT_EQ(ann.world->getUnitManager().get(unitID).getType().getName(), "Neutral/Boneharrower");
    EXPECT_EQ(replicaEvent->getCountdown(), brought);
    EXPECT_EQ(replicaEvent->getState(), world::Boneharrower::waiting);

    ferun::test::LogCapture log;
    ferun::core::Packet body;
    body.encode(-3.0);
    body.encode(world::Boneharrower::active);
    body.encode(unitID);
    ferun::network::Packet packet(static_cast<std::uint16_t>(MessageID::last + 1), std::move(body), -1,
                                  Client::hostSlot);
    EXPECT_NO_THROW(ann.client().process(packet));
    EXPECT_TRUE(log.contains("Dropped message 156 from the host: not a message the host sends."));
    EXPECT_EQ(replicaEvent->getCountdown(), brought);
}

// The host's lobbies and animation speed, as the joined machine's screens hear them.
class LobbyRecorder : public CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const EOSMatchmakingLobbyMessage& message) override
    {
        heard.push_back(std::to_string(message.getConnectionID()) + " services " + message.getLobbyID());
    }
    void onMessage(const SteamMatchmakingLobbyMessage& message) override
    {
        heard.push_back(std::to_string(message.getConnectionID()) + " store " + std::to_string(message.getLobbyID()));
    }

    std::vector<std::string> heard;
};

// The replica runs at the host's animation speed. The host's lobby ids reach the screens as the
// machine's own (no connection of theirs): a lobby id longer than any lobby's, or holding a line
// break for the log, is dropped with its message, as is a speed that is no number; a speed off the
// slider's scale takes the scale's end.
TEST_F(ClientTest, TheHostsAnimationSpeedAndLobbiesReachTheReplicaWithinTheirBounds)
{
    Joiner& ann = join("Ann", 1);
    const auto factor = [&] { return ann.world->getWorldParameters().animationSpeed; };
    // The host's slider stands at 0.75: 4 to the power 2 x (0.75 - 0.5).
    EXPECT_FLOAT_EQ(factor(), 2.0f);
    LobbyRecorder lobbies;
    ann.client().getGameListeners().add(lobbies);
    Server& server = hostMachine.server();
    server.getSessionListeners().send(EOSMatchmakingLobbyMessage(&server, -1, "9f2c41d07be84a6e93c5d1f08a7b2e64"));
    server.getSessionListeners().send(SteamMatchmakingLobbyMessage(&server, -1, 0x0186000000000042ull));
    ASSERT_TRUE(runUntil([&] { return lobbies.heard.size() == 2; }));
    EXPECT_EQ(lobbies.heard, (std::vector<std::string>{"-1 services 9f2c41d07be84a6e93c5d1f08a7b2e64",
                                                       "-1 store " + std::to_string(0x0186000000000042ull)}));

    const auto text = [](const std::string& value) { return std::string(value.data(), value.size() + 1); };
    const auto raw = [](auto value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); };
    struct Case {
        const char* name;
        std::uint16_t id;
        std::string body;
        // The factor after it; unchanged for a speed that is dropped.
        float factor;
    };
    const std::vector<Case> cases = {
        {"a lobby id past its bound", MessageID::eosMatchmakingLobby,
         text(std::string(ferun::core::limits::maxLobbyIDLength + 1, 'a')), 2.0f},
        {"a lobby id with a line break", MessageID::eosMatchmakingLobby, text("9f2c\n[12:00] forged"), 2.0f},
        {"a lobby id without its end", MessageID::eosMatchmakingLobby, "9f2c", 2.0f},
        {"a store lobby cut short", MessageID::steamMatchmakingLobby, raw(std::uint32_t{7}), 2.0f},
        {"a speed that is no number", MessageID::setAnimationSpeed, raw(std::numeric_limits<float>::quiet_NaN()), 2.0f},
        {"an endless speed", MessageID::setAnimationSpeed, raw(std::numeric_limits<float>::infinity()), 2.0f},
        {"a speed past the slider's end", MessageID::setAnimationSpeed, raw(9.0f), 4.0f},
        {"a speed below the slider's start", MessageID::setAnimationSpeed, raw(-9.0f), 0.25f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ferun::core::Packet body;
        body.encodeData(entry.body.data(), entry.body.size());
        ferun::network::Packet packet(entry.id, std::move(body), -1, Client::hostSlot);
        EXPECT_NO_THROW(ann.client().process(packet));
        EXPECT_EQ(lobbies.heard.size(), 2u);
        EXPECT_FLOAT_EQ(factor(), entry.factor);
    }
    ann.client().getGameListeners().remove(lobbies);
}

// A machine that joins a running game, or joins it again after its program was killed, holds the
// host's world byte for byte once it has shown it: the players' records came with the world, and
// the scene's replay of the entities it makes when it builds is no news to count again.
TEST(ClientLateJoinTest, AJoinedReplicaHoldsTheHostsBytesAfterTheScenesReplay)
{
    HostVersion version;
    test::TestWorld hostWorld;
    test::WholeGame game(hostWorld.get(), {{"Alpha", "Beta", "Beta"}, 0, 7, 1});
    // The host's scene announces the new game's entities, which its players' records count.
    hostWorld->sendCreationMessages();
    game.playTurn();
    Machine hostMachine(hostWorld.get());
    hostMachine.server().host();
    std::uint16_t port = 0;
    {
        auto lock = hostMachine.server().lock();
        port = hostMachine.server().getListeningPort(lock);
    }
    Joiner ann;
    ferun::network::tcp::ConnectParameters parameters;
    parameters.host = "127.0.0.1";
    parameters.port = port;
    ann.client().connect(parameters);
    const auto runUntil = [&](const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            hostMachine.frame();
            ann.machine.frame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return ann.client().isForwardingOrders(); }));
    ann.client().getGameListeners().send(VersionMessage(&ann.client(), Client::hostSlot));
    ann.client().getGameListeners().send(JoinMessage(Client::hostSlot, "Ann"));
    ASSERT_TRUE(runUntil([&] {
        return ann.world->getControllerID() == 1 &&
               ann.world->getUnitManager().getAll().size() == hostWorld->getUnitManager().getAll().size();
    }));
    ASSERT_FALSE(hostWorld->getPlayerManager().get(1).getStatistics().getUnitsAdded().empty());
    // The scene's build announces every entity once more.
    ann.world->sendCreationMessages();
    EXPECT_EQ(WorldChecksum::compute(ann.world.get()), WorldChecksum::compute(hostWorld.get()));
    EXPECT_EQ(ann.world->getPlayerManager().get(1).getStatistics().getUnitsAdded(),
              hostWorld->getPlayerManager().get(1).getStatistics().getUnitsAdded());
}

} // namespace
} // namespace brennix::network::clienttest
