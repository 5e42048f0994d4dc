#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Skip.h"
#include "Brennix/World/Action/Sleep.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// What the probe actions of one world did, in order.
struct Journal {
    std::vector<std::string> lines;
};

// An action whose behaviour a test sets: duration, production, movement, validity; it writes
// each step it takes into the journal.
class Probe : public action::Action {
public:
    struct Setup {
        std::string name;
        double duration = 0.0;
        double productionCost = 0.0;
        double productionPerTurn = 0.0;
        double foodCost = 0.0;
        bool movement = false;
        bool valid = true;
        bool affordable = true;
        // Its begin holds the target tile, as an ability's area or a capture does.
        bool holdsTarget = false;
        // Its begin gives the actor Idle instead, as a move stopped by an enemy does.
        bool balks = false;
    };

    Probe(World& world, Setup setup, std::shared_ptr<Journal> journal)
        : Action(world), setup(std::move(setup)), journal(std::move(journal))
    {
        data->baseName = this->setup.name;
        updateTypeName();
    }
    Probe(const Probe& other) = default;

    std::unique_ptr<Action> clone() const override { return std::make_unique<Probe>(*this); }
    void accept(action::ActionListener&) override {}
    void begin() override
    {
        log("begin");
        if (setup.holdsTarget && getActor().getCurrentOrder().target != nullptr) {
            addAffectedTile(*getActor().getCurrentOrder().target);
        }
        if (setup.balks) {
            getActor().setOrderByActionName("Idle", nullptr);
        }
    }
    void cancel() override { log("abort"); }
    void payCost() override { log("pay"); }
    void refundCost() override { log("refund"); }
    void end() override
    {
        log("end");
        Action::end();
    }
    void execute(Tile*) override { log("execute"); }
    void processUse() override
    {
        log("use");
        Action::processUse();
    }
    void advanceProduction() override
    {
        log("produce");
        getActor().setProgress(getActor().getProgress() + setup.productionPerTurn);
    }
    bool isAffordable() const override { return setup.affordable; }
    bool isValid(const Tile*) const override { return setup.valid; }
    bool isMovement() const override { return setup.movement; }
    double getDurationInSeconds() const override { return setup.duration; }
    double getProductionCost(const ModifierParameters&) const override { return setup.productionCost; }
    double getFoodCost(const ModifierParameters&) const override { return setup.foodCost; }
    double getProductionPerTurn() const override { return setup.productionPerTurn; }

    Setup setup;

private:
    void log(const std::string& step) const { journal->lines.push_back(setup.name + " " + step); }

    std::shared_ptr<Journal> journal;
};

// Hears the units' order messages.
class UnitLog : public UnitListener, public TileListener {
public:
    explicit UnitLog(World& world) { world.getUnitManager().getListeners().add(*this); }
    // Also hears the tiles' updates, in the same list.
    UnitLog(World& world, bool tiles) : UnitLog(world)
    {
        if (tiles) {
            world.getTileManager().getListeners().add(*this);
        }
    }

    void onMessage(const TileUpdatedMessage& message) override
    {
        lines.push_back("tile " + std::to_string(message.getEntity().getID()));
    }
    void onMessage(const UnitUpdatedMessage&) override { lines.push_back("updated"); }
    void onMessage(const UnitOrderBegunMessage&) override { lines.push_back("begun"); }
    void onMessage(const UnitOrderEndedMessage&) override { lines.push_back("ended"); }
    void onMessage(const UnitOrderEnqueuedMessage& message) override
    {
        lines.push_back("enqueued " + message.getOrder().getAction().getData().baseName);
        enqueued.push_back(message.getOrder());
    }
    void onMessage(const UnitExecuteOrderMessage&) override { lines.push_back("execute"); }
    void onMessage(const UnitOrderCanceledMessage& message) override
    {
        lines.push_back("canceled " + std::to_string(message.getOrderID()));
    }

    std::vector<std::string> lines;
    std::vector<Order> enqueued;
};

// The Trooper of the map tests with probe actions beside its idle and move ones: Walk (a plain
// movement), Attack, Build (40 production at 15 a turn), Wait (a timed order of 2 s) and Sleep;
// every unit type brings Skip.
void addProbes(World& world, const std::shared_ptr<Journal>& journal)
{
    const UnitType& type = world.getUnitTypeManager().get("Trooper");
    const auto add = [&](Probe::Setup setup) {
        type.getActions().add(std::make_unique<Probe>(world, std::move(setup), journal), type.getActionPrefix());
    };
    add({.name = "Walk", .movement = true});
    add({.name = "Attack"});
    add({.name = "Build", .productionCost = 40.0, .productionPerTurn = 15.0});
    add({.name = "Wait", .duration = 2.0});
    add({.name = "Poor", .affordable = false});
    add({.name = "Hold", .duration = 2.0, .holdsTarget = true});
    add({.name = "Balk", .duration = 2.0, .balks = true});
    type.getActions().add(std::make_unique<action::GenericAction<action::Sleep>>(world), type.getActionPrefix());
}

class ActorTest : public testing::Test {
protected:
    ActorTest() : world(TestMap::makeWorld(data)), map(getWorld(), 6, 5), journal(std::make_shared<Journal>())
    {
        addProbes(getWorld(), journal);
        player = &map.addPlayer("Testers");
        map.finish();
        getWorld().getWorldParameters().setTurn(5);
        unit = &addUnit(getWorld(), map, *player);
        journal->lines.clear();
    }

    static Unit& addUnit(World& world, const TestMap& map, Player& owner)
    {
        Unit& added = map.addUnit(1, 1, owner, "Trooper");
        added.setTypeAndPlayer(world.getUnitTypeManager().get("Trooper"), owner);
        return added;
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }
    std::string current() const { return unit->getCurrentOrder().getAction().getData().baseName; }
    std::vector<std::string> queue() const
    {
        std::vector<std::string> names;
        for (const Order& order : unit->getOrders()) {
            names.push_back(order.getAction().getData().baseName);
        }
        return names;
    }
    void frame(double seconds = 0.1) const { unit->update(seconds); }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    std::shared_ptr<Journal> journal;
    Player* player = nullptr;
    Unit* unit = nullptr;
};

TEST_F(ActorTest, StartsIdleWithTheTypesActionsRegistered)
{
    EXPECT_EQ(current(), "Idle");
    EXPECT_TRUE(unit->getOrders().empty());
    ASSERT_EQ(unit->getActions().getActions().size(), getWorld().getUnitTypeManager().get("Trooper").getActions().getActions().size());
    for (action::Action* action : unit->getActions().getActions()) {
        EXPECT_EQ(getWorld().getActionManager().find(action->getID()), action);
        EXPECT_EQ(action->findActor(), unit);
    }
    EXPECT_TRUE(unit->needsOrders());
    EXPECT_THROW(unit->enqueueOrderByActionName("Fly", nullptr), ferun::core::Exception);
    try {
        unit->setOrderByActionName("Fly", nullptr);
        FAIL();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Invalid action: \"Fly\""), std::string::npos);
    }
}

TEST_F(ActorTest, OrderIdsCountUpOnTheAuthoritativeWorldAndAreZeroOnAReplica)
{
    action::Action& attack = *unit->getActions().find("Attack");
    const Order first(attack, nullptr);
    const Order second(attack, nullptr);
    EXPECT_GT(first.id, 0u);
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(Order::getLastID(), second.id);
    EXPECT_EQ(first.turn, 5);
    getWorld().setAuthoritative(false);
    EXPECT_EQ(Order(attack, nullptr).id, 0u);
    EXPECT_EQ(Order::getLastID(), second.id);
    EXPECT_THROW(Order().getAction(), ferun::core::Exception);
}

TEST_F(ActorTest, QueuedOrdersBeginWhenIdleAndEndThroughTheirAction)
{
    UnitLog log(getWorld());
    unit->enqueueOrderByActionName("Walk", &tile(2, 1));
    unit->enqueueOrderByActionName("Attack", &tile(3, 1));
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"Walk pay", "Attack pay"}));
    EXPECT_EQ(current(), "Idle");
    EXPECT_TRUE(log.lines.empty()) << "the authoritative world publishes no enqueue request";

    frame();
    EXPECT_EQ(current(), "Walk");
    EXPECT_EQ(unit->getCurrentOrder().id, unit->getOrders().front().id) << "the running order stays at the front";
    EXPECT_EQ(log.lines, (std::vector<std::string>{"updated", "begun"}));
    EXPECT_FALSE(unit->needsOrders());

    // The move waits for its action to end it; then the attack begins in the next frame.
    unit->getCurrentOrder().getAction().end();
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(queue(), std::vector<std::string>{"Attack"});
    frame();
    EXPECT_EQ(current(), "Attack");
    EXPECT_EQ(journal->lines.back(), "Attack begin");
}

TEST_F(ActorTest, AStandingOrderGivesWayToTheNextOrder)
{
    unit->setOrderByActionName("Sleep", nullptr);
    unit->enqueueOrderByActionName("Walk", &tile(2, 1));
    EXPECT_EQ(current(), "Idle");
    frame();
    EXPECT_EQ(current(), "Walk");
    // A move does not give way: the new order waits behind it.
    unit->enqueueOrderByActionName("Attack", &tile(2, 2));
    EXPECT_EQ(current(), "Walk");
    EXPECT_EQ(queue(), (std::vector<std::string>{"Walk", "Attack"}));

    // A queued standing order keeps the actor from needing orders.
    unit->cancelAllOrders();
    unit->enqueueOrderByActionName("Sleep", nullptr);
    EXPECT_FALSE(unit->needsOrders());
}

TEST_F(ActorTest, RefusedAndUnaffordableOrdersAreDroppedSilently)
{
    unit->enqueueOrderByActionName("Poor", nullptr);
    EXPECT_TRUE(unit->getOrders().empty());
    EXPECT_TRUE(journal->lines.empty());
}

// A stock that upkeep ran below zero refuses what costs some of it and still affords what costs
// none: a unit trained during a famine must still be able to walk off its city's tile.
TEST_F(ActorTest, AStockBelowZeroStillAffordsWhatCostsNothingOfIt)
{
    const struct {
        double stock;
        double cost;
        bool affordable;
    } cases[] = {{-2.5, 0.0, true}, {-2.5, 1.0, false}, {0.0, 0.0, true}, {3.0, 3.0, true}, {3.0, 3.5, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE("stock " + std::to_string(entry.stock) + ", cost " + std::to_string(entry.cost));
        player->getResources().setFood(entry.stock, false);
        const Probe probe(getWorld(), {.name = "Feast", .foodCost = entry.cost}, journal);
        EXPECT_EQ(unit->canAfford(probe, ModifierParameters()), entry.affordable);
    }
}

TEST_F(ActorTest, AUnitsOrderWaitsForTheTurnAndTurnGroupItWasGivenIn)
{
    unit->enqueueOrderByActionName("Attack", &tile(2, 1));
    getWorld().getWorldParameters().setTurn(6);
    frame();
    EXPECT_EQ(current(), "Idle");
    EXPECT_TRUE(unit->hasQueuedOrderFromEarlierTurn());
    unit->restampQueuedOrders();
    EXPECT_FALSE(unit->hasQueuedOrderFromEarlierTurn());

    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    frame();
    EXPECT_EQ(current(), "Idle") << "an order of turn group 0 waits while group 1 plays";
    getWorld().getPlayerManager().setCurrentTurnGroup(0);
    frame();
    EXPECT_EQ(current(), "Attack");
}

TEST_F(ActorTest, APlayersOrderBeginsInAnyLaterTurn)
{
    const Faction& faction = getWorld().getFactionManager().get("Testers");
    faction.getActions().add(std::make_unique<Probe>(getWorld(), Probe::Setup{.name = "Decree"}, journal),
                             faction.getActionPrefix());
    player->setTypeAndPlayer(faction, *player);
    player->enqueueOrderByActionName("Decree", nullptr);
    getWorld().getWorldParameters().setTurn(6);
    player->update(0.1);
    EXPECT_EQ(player->getCurrentOrder().getAction().getData().baseName, "Decree");
}

TEST_F(ActorTest, InvalidQueuedOrdersArePurgedWithARefund)
{
    unit->enqueueOrderByActionName("Attack", &tile(2, 1));
    static_cast<Probe&>(unit->getOrders().front().getAction()).setup.valid = false;
    frame();
    EXPECT_TRUE(unit->getOrders().empty());
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"Attack pay", "Attack refund"}));
}

TEST_F(ActorTest, CancellingTheRunningOrder)
{
    unit->enqueueOrderByActionName("Attack", &tile(2, 1));
    frame();
    journal->lines.clear();
    unit->cancelOrder(unit->getOrders().front().id);
    EXPECT_EQ(current(), "Idle");
    EXPECT_TRUE(unit->getOrders().empty());
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"Attack abort", "Attack refund"}));

    // A running timed order cannot be cancelled.
    unit->enqueueOrderByActionName("Wait", nullptr);
    frame();
    ASSERT_EQ(current(), "Wait");
    unit->cancelFirstQueuedOrder();
    unit->cancelAllOrders();
    EXPECT_EQ(current(), "Wait");
    EXPECT_EQ(queue(), std::vector<std::string>{"Wait"});
    EXPECT_TRUE(unit->isBusy());
}

TEST_F(ActorTest, CancellingAnUnknownOrderOnlyWarns)
{
    unit->enqueueOrderByActionName("Attack", &tile(2, 1));
    const ferun::test::LogCapture capture;
    unit->cancelOrder(987654);
    EXPECT_EQ(queue(), std::vector<std::string>{"Attack"});
    const std::vector<std::string> warnings = ferun::test::getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front().rfind("Could not find order with ID 987654 for ", 0), 0u) << warnings.front();
}

TEST_F(ActorTest, TimedOrdersEndAfterTheirDuration)
{
    UnitLog log(getWorld());
    unit->enqueueOrderByActionName("Wait", nullptr);
    frame();
    log.lines.clear();
    journal->lines.clear();
    frame(1.5);
    EXPECT_EQ(current(), "Wait");
    EXPECT_DOUBLE_EQ(unit->getRemainingOrderTime(), 0.5);
    unit->finishOrderSoon();
    EXPECT_DOUBLE_EQ(unit->getRemainingOrderTime(), 0.25);
    frame(0.25);
    EXPECT_EQ(current(), "Idle");
    EXPECT_TRUE(unit->getOrders().empty());
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"Wait use", "Wait end"}));
    EXPECT_EQ(log.lines.front(), "ended");
}

TEST_F(ActorTest, AnOrderHoldsItsTilesOnlyWhileItIsCurrent)
{
    Tile& held = tile(2, 1);
    unit->enqueueOrderByActionName("Hold", &held);
    UnitLog log(getWorld(), true);
    frame();
    ASSERT_EQ(current(), "Hold");
    EXPECT_EQ(held.getAffectingAction(), unit->getCurrentOrder().action);
    const std::string heldTile = "tile " + std::to_string(held.getID());
    // The tile is announced when it is taken and once more with the order's begin, before the
    // unit: a replica learns of the held tile before it hears that the order began.
    EXPECT_EQ(log.lines, (std::vector<std::string>{heldTile, heldTile, "updated", "begun"}));

    log.lines.clear();
    frame(2.0);
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(held.getAffectingAction(), nullptr) << "the next order released it";
    EXPECT_EQ(log.lines.front(), "ended");
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), heldTile), log.lines.end());

    // A second unit can take the tile for an order of its own.
    Unit& other = map.addUnit(3, 1, *player, "Trooper");
    other.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Trooper"), *player);
    other.enqueueOrderByActionName("Hold", &held);
    other.update(0.1);
    EXPECT_EQ(held.getAffectingAction(), other.getCurrentOrder().action);
}

TEST_F(ActorTest, ABeginThatSetsAnotherOrderLeavesOnlyThatOneAnnounced)
{
    UnitLog log(getWorld());
    unit->enqueueOrderByActionName("Balk", &tile(2, 1));
    journal->lines.clear();
    frame();
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"Balk begin"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"updated", "begun"})) << "Idle's begin alone, once";
    EXPECT_FALSE(unit->isBusy());
}

TEST_F(ActorTest, ProductionCompletesInTurnProcessingAndKeepsTheSurplus)
{
    unit->enqueueOrderByActionName("Build", nullptr);
    frame();
    ASSERT_EQ(current(), "Build");
    EXPECT_EQ(unit->getTurnsToComplete(), 3.0);
    EXPECT_EQ(unit->getTurnsToCompleteText(), "3");
    unit->processTurn();
    unit->processTurn();
    EXPECT_DOUBLE_EQ(unit->getProgress(), 30.0);
    EXPECT_EQ(unit->getTurnsToComplete(), 1.0);
    unit->processTurn();
    EXPECT_EQ(current(), "Idle");
    EXPECT_DOUBLE_EQ(unit->getProgress(), 5.0) << "the surplus carries over";
    EXPECT_EQ(unit->getTurnsToCompleteText(), "");

    // The surplus lasts until the next turn processing; then an order starts from 0.
    unit->enqueueOrderByActionName("Build", nullptr);
    frame();
    EXPECT_DOUBLE_EQ(unit->getProgress(), 5.0);
    unit->processTurn();
    EXPECT_DOUBLE_EQ(unit->getProgress(), 20.0);
    unit->setOrderByActionName("Idle", nullptr);
    EXPECT_DOUBLE_EQ(unit->getProgress(), 0.0);

    static_cast<Probe&>(*unit->getActions().find("Build")).setup.productionPerTurn = 0.0;
    unit->setOrderByActionName("Build", nullptr);
    EXPECT_EQ(unit->getTurnsToComplete(), 99.0);
}

TEST_F(ActorTest, SkipLastsUntilTheNextTurn)
{
    unit->setOrderByActionName("Skip", nullptr);
    unit->processTurn();
    EXPECT_EQ(current(), "Idle");
    unit->enqueueOrderByActionName("Skip", nullptr);
    unit->enqueueOrderByActionName("Attack", nullptr);
    unit->processTurn();
    EXPECT_EQ(queue(), std::vector<std::string>{"Attack"}) << "queued skips go at the turn";
}

TEST_F(ActorTest, NextOrderSkipsPlainMovements)
{
    EXPECT_EQ(unit->getNextOrder(), nullptr);
    unit->enqueueOrderByActionName("Walk", &tile(2, 1));
    unit->enqueueOrderByActionName("Walk", &tile(3, 1));
    EXPECT_EQ(unit->getNextOrder(), &unit->getOrders().front());
    unit->enqueueOrderByActionName("Attack", &tile(4, 1));
    EXPECT_EQ(unit->getNextOrder(), &unit->getOrders().back());
}

TEST_F(ActorTest, ItemOrdersAfterTheFrontAreCancelledWhenTheItemLeaves)
{
    Item item(getWorld());
    item.getActions().insert(*unit->getActions().find("Attack"));
    unit->enqueueOrderByActionName("Attack", nullptr);
    unit->enqueueOrderByActionName("Walk", nullptr);
    unit->enqueueOrderByActionName("Attack", nullptr);
    unit->cancelOrdersUsingItem(item);
    EXPECT_EQ(queue(), (std::vector<std::string>{"Attack", "Walk"}));
    item.getActions().release();
}

TEST_F(ActorTest, ChangingThePlayerCancelsTheQueue)
{
    unit->enqueueOrderByActionName("Attack", nullptr);
    Player& other = map.addPlayer("Testers");
    unit->setPlayer(&other);
    EXPECT_TRUE(unit->getOrders().empty());
    EXPECT_EQ(&unit->getPlayer(), &other);
    EXPECT_EQ(&unit->getOwner(), player);
}

// The actor's record at one game version: passes 1 to 3 in one packet.
ferun::core::Packet writeActor(World& world, const Actor& actor, const std::string& version)
{
    ferun::core::Packet packet;
    for (int pass = 1; pass <= 3; ++pass) {
        world.setSerializerState(pass, ferun::core::Version(version));
        actor.serialize(packet);
    }
    return packet;
}

bool readActor(World& world, Actor& actor, ferun::core::Packet& packet, const std::string& version)
{
    for (int pass = 1; pass <= 3 && packet.isValid(); ++pass) {
        world.setSerializerState(pass, ferun::core::Version(version));
        actor.deserialize(packet);
    }
    return packet.isValid();
}

TEST_F(ActorTest, RecordsCarryTheTurnGroupFromVersion173)
{
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    unit->enqueueOrderByActionName("Attack", &tile(2, 1));
    unit->enqueueOrderByActionName("Walk", &tile(3, 1));
    getWorld().getPlayerManager().setCurrentTurnGroup(0);
    const ferun::core::Packet recent = writeActor(getWorld(), *unit, "1.7.3");
    const ferun::core::Packet older = writeActor(getWorld(), *unit, "1.7.2");
    // Three orders (the current and two queued) lose four bytes each.
    EXPECT_EQ(recent.getSize() - older.getSize(), 12u);

    const std::vector<Order> written(unit->getOrders().begin(), unit->getOrders().end());
    for (const auto& [version, expectedGroup] : {std::pair<std::string, std::int32_t>{"1.7.3", 1}, {"1.7.2", 0}}) {
        ferun::core::Packet packet = writeActor(getWorld(), *unit, version);
        unit->cancelAllOrders();
        ASSERT_TRUE(unit->getOrders().empty());
        ASSERT_TRUE(readActor(getWorld(), *unit, packet, version)) << version;
        EXPECT_EQ(packet.getRemainingSize(), 0u);
        ASSERT_EQ(unit->getOrders().size(), 2u);
        EXPECT_EQ(unit->getOrders().front().turnGroup, expectedGroup) << version;
        EXPECT_EQ(unit->getOrders().front().id, written.front().id);
        EXPECT_EQ(unit->getOrders().front().action, written.front().action);
        EXPECT_EQ(unit->getOrders().back().target, &tile(3, 1));
        EXPECT_EQ(unit->getOrders().back().turn, 5);
        EXPECT_EQ(current(), "Idle");
        EXPECT_EQ(&unit->getPlayer(), player);
    }
}

TEST_F(ActorTest, ACorruptRecordChangesNothing)
{
    unit->enqueueOrderByActionName("Attack", &tile(2, 1));
    const ferun::core::Packet good = writeActor(getWorld(), *unit, "1.7.6");
    const std::vector<std::string> before = queue();
    // Every cut of the record fails as a whole and leaves the unit as it was.
    for (std::size_t size = 0; size < good.getSize(); size += 7) {
        ferun::core::Packet cut;
        cut.encodeData(good.getData().data(), size);
        EXPECT_FALSE(readActor(getWorld(), *unit, cut, "1.7.6")) << size;
        EXPECT_EQ(queue(), before);
    }
    // A queued order naming an action id that does not exist.
    ferun::core::Packet bad = good;
    const std::size_t last = bad.getSize() - 4 * 4 - 4;
    const std::uint32_t missing = 99999;
    std::memcpy(bad.getData().data() + last, &missing, sizeof(missing));
    EXPECT_FALSE(readActor(getWorld(), *unit, bad, "1.7.6"));
    EXPECT_EQ(queue(), before);
}

// A joined client: its world is a replica that the host's records keep up to date.
TEST_F(ActorTest, AReplicaRequestsAndTheHostsRecordsApply)
{
    DataDirectory replicaData;
    std::unique_ptr<TestWorld> replicaWorld = TestMap::makeWorld(replicaData);
    World& replica = replicaWorld->get();
    addProbes(replica, journal);
    TestMap replicaMap(replica, 6, 5);
    Player& replicaPlayer = replicaMap.addPlayer("Testers");
    replicaMap.finish();
    replica.getWorldParameters().setTurn(5);
    replica.setAuthoritative(false);
    Unit& mirror = *replica.getUnitManager().add(std::make_unique<Unit>(replica, nullptr, nullptr), unit->getID());
    const auto sync = [&]() {
        // The host's actions reach the replica first, announced as the host added them.
        for (action::Action* action : unit->getActions().getActions()) {
            if (replica.getActionManager().find(action->getID()) == nullptr) {
                ferun::core::Packet announced;
                action::ActionAddedMessage(*action, getWorld()).serialize(announced);
                action::ActionAddedMessage received(replica);
                received.deserialize(announced);
                ASSERT_TRUE(announced.isValid()) << action->getRegisteredName();
            }
        }
        ferun::core::Packet packet = writeActor(getWorld(), *unit, "1.7.6");
        ASSERT_TRUE(readActor(replica, mirror, packet, "1.7.6"));
    };
    sync();
    ASSERT_EQ(&mirror.getPlayer(), &replicaPlayer);
    ASSERT_EQ(mirror.getCurrentOrder().getAction().getData().baseName, "Idle");
    ASSERT_EQ(mirror.getActions().getActions().size(), unit->getActions().getActions().size());

    // The replica's enqueue changes nothing there; its request reaches the host.
    UnitLog requests(replica);
    journal->lines.clear();
    mirror.enqueueOrderByActionName("Attack", &replicaMap.tile(2, 1));
    EXPECT_TRUE(mirror.getOrders().empty());
    EXPECT_TRUE(journal->lines.empty()) << "no cost is paid on a replica";
    ASSERT_EQ(requests.enqueued.size(), 1u);
    EXPECT_EQ(requests.enqueued.front().id, 0u);
    const Order& request = requests.enqueued.front();
    unit->enqueueOrder(Order(getWorld().getActionManager().get(request.getAction().getID()),
                             &getWorld().getTileManager().get(request.target->getID())));
    frame();
    sync();
    EXPECT_EQ(mirror.getCurrentOrder().getAction().getData().baseName, "Attack");
    EXPECT_EQ(mirror.getCurrentOrder().id, unit->getCurrentOrder().id);
    EXPECT_EQ(mirror.getOrders().size(), 1u);

    // Cancelling and executing only ask; the queue stays until the host's record says otherwise.
    mirror.cancelOrder(mirror.getOrders().front().id);
    mirror.executeOrder(Order(*mirror.getActions().find("Attack"), nullptr));
    mirror.update(10.0);
    EXPECT_EQ(mirror.getOrders().size(), 1u);
    EXPECT_EQ(requests.lines, (std::vector<std::string>{"enqueued Attack", "canceled " + std::to_string(unit->getCurrentOrder().id), "execute"}));
    unit->cancelOrder(unit->getOrders().front().id);
    sync();
    EXPECT_TRUE(mirror.getOrders().empty());
    EXPECT_EQ(mirror.getCurrentOrder().getAction().getData().baseName, "Idle");
}

} // namespace
