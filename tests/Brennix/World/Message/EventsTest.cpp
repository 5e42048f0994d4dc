#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Notification/BoneharrowerAppearedNotification.h"
#include "Brennix/World/Notification/BoneharrowerDisappearedNotification.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Counts the event's updates and the notifications about the unit.
class EventLog : public BoneharrowerListener, public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const BoneharrowerUpdatedMessage&) override { ++updates; }
    void onMessage(const NotificationOccuredMessage<BoneharrowerAppearedNotification>& message) override
    {
        lines.push_back("appeared " + message.getNotification().getUnitType().getName());
        EXPECT_TRUE(message.getNotification().isAlert());
    }
    void onMessage(const NotificationOccuredMessage<BoneharrowerDisappearedNotification>&) override
    {
        lines.push_back("disappeared");
    }

    int updates = 0;
    std::vector<std::string> lines;
};

class EventsTest : public testing::Test {
protected:
    EventsTest() : world(TestMap::makeWorld(data)), map(getWorld(), 12, 12)
    {
        player = &map.addPlayer("Alpha");
        player->setDifficulty(1);
        rival = &map.addPlayer("Alpha");
        rival->setDifficulty(1);
        neutral = &map.addPlayer("Neutral");
        neutral->setNeutral(true);
        map.finish();
        ferun::core::Random::seed(11);
        getWorld().getCityManager().add(std::make_unique<City>(*player, map.tile(5, 5)))->found();
        getWorld().getWorldParameters().setContentEnabled("Boneharrower", true);
        getWorld().getNotificationManager().getListeners().add(log);
    }

    World& getWorld() const { return world->get(); }

    Boneharrower& start()
    {
        getWorld().getEvents().initialize();
        Boneharrower* event = getWorld().getEvents().getBoneharrower();
        EXPECT_NE(event, nullptr);
        event->getListeners().add(log);
        return *event;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* rival = nullptr;
    Player* neutral = nullptr;
    EventLog log;
};

} // namespace

TEST_F(EventsTest, TheContentSwitchDecidesWhetherANewGameHasTheEvent)
{
    getWorld().getWorldParameters().setContentEnabled("Boneharrower", false);
    getWorld().getEvents().initialize();
    EXPECT_EQ(getWorld().getEvents().getBoneharrower(), nullptr);
    EXPECT_TRUE(getWorld().getEvents().getEvents().empty());

    getWorld().getWorldParameters().setContentEnabled("Boneharrower", true);
    const double pace = getWorld().getWorldParameters().getPaceModifier();
    Boneharrower& event = start();
    EXPECT_GE(event.getCountdown(), 105 * pace);
    EXPECT_LE(event.getCountdown(), 115 * pace);
    EXPECT_EQ(event.getState(), Boneharrower::waiting);
    EXPECT_THROW(getWorld().getEvents().initialize(), ferun::core::Exception);
}

TEST_F(EventsTest, TheUnitComesNearTheStrongestPlayerStaysTenTurnsAndReturns)
{
    map.addUnit(8, 8, *player, "Alpha/Trooper");
    Boneharrower& event = start();
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    EXPECT_EQ(event.getState(), Boneharrower::active);
    EXPECT_EQ(event.getCountdown(), -10.0);
    ASSERT_NE(event.getUnit(), nullptr);
    Unit& visitor = *event.getUnit();
    EXPECT_EQ(&visitor.getPlayer(), neutral);
    EXPECT_EQ(visitor.getType().getName(), "Neutral/Boneharrower");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"appeared Neutral/Boneharrower"}));

    for (int turn = 0; turn < 9; ++turn) {
        getWorld().getEvents().processTurn();
    }
    EXPECT_EQ(event.getCountdown(), -1.0);
    getWorld().getEvents().processTurn();
    const double pace = getWorld().getWorldParameters().getPaceModifier();
    EXPECT_GE(event.getCountdown(), 25 * pace);
    EXPECT_LE(event.getCountdown(), 35 * pace);
    EXPECT_EQ(log.lines.back(), "disappeared");
    EXPECT_EQ(log.updates, 11);

    // Leaving without dying keeps the event going; dying ends it for good.
    getWorld().getUnitManager().remove(visitor);
    getWorld().getUnitManager().update(0.0);
    EXPECT_EQ(event.getUnit(), nullptr);
    EXPECT_EQ(event.getState(), Boneharrower::active);
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    ASSERT_NE(event.getUnit(), nullptr);
    Unit& second = *event.getUnit();
    getWorld().getUnitManager().getListeners().send(UnitKilledMessage(second, getWorld(), nullptr));
    EXPECT_EQ(event.getState(), Boneharrower::ended);
    EXPECT_EQ(event.getUnit(), nullptr);
    const int updates = log.updates;
    getWorld().getEvents().processTurn();
    EXPECT_EQ(log.updates, updates) << "an ended event says nothing more";
}

TEST_F(EventsTest, TiesGoToTheLowerIdAndNobodyWithoutUnitsIsTheTarget)
{
    Boneharrower& event = start();
    // A city's headquarters is a unit worth its buildings: with it the city's player is a target.
    Unit* headquarters = map.tile(5, 5).getUnit();
    ASSERT_NE(headquarters, nullptr);
    ASSERT_TRUE(headquarters->isHeadquarters());
    EXPECT_EQ(event.findStrongestPlayer(), player);
    getWorld().getUnitManager().remove(*headquarters);
    getWorld().getUnitManager().update(0.0);
    EXPECT_EQ(event.findStrongestPlayer(), nullptr);
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    EXPECT_EQ(event.getUnit(), nullptr) << "no target, no unit";
    EXPECT_TRUE(log.lines.empty());

    map.addUnit(8, 8, *rival, "Alpha/Trooper");
    map.addUnit(9, 9, *player, "Alpha/Trooper");
    EXPECT_EQ(event.findStrongestPlayer(), player);
}

TEST_F(EventsTest, TheEventIsSavedPassByPass)
{
    map.addUnit(8, 8, *player, "Alpha/Trooper");
    Boneharrower& event = start();
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    ASSERT_NE(event.getUnit(), nullptr);

    std::vector<ferun::core::Packet> passes(5);
    for (int pass = 1; pass <= 5; ++pass) {
        getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
        getWorld().getEvents().serialize(passes[pass - 1]);
    }
    EXPECT_EQ(passes[0].getSize(), 4u + 4u + 8u + 4u);
    EXPECT_EQ(passes[1].getSize(), 4u);
    EXPECT_EQ(passes[2].getSize(), 0u);

    Events copy(getWorld());
    for (int pass = 1; pass <= 5; ++pass) {
        getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
        copy.deserialize(passes[pass - 1]);
        ASSERT_TRUE(passes[pass - 1].isValid()) << pass;
    }
    ASSERT_NE(copy.getBoneharrower(), nullptr);
    EXPECT_EQ(copy.getBoneharrower()->getCountdown(), -10.0);
    EXPECT_EQ(copy.getBoneharrower()->getState(), Boneharrower::active);
    EXPECT_EQ(copy.getBoneharrower()->getUnit(), event.getUnit());

    // A save whose unit is of another type ends the event; an unknown kind fails the load.
    Events other(getWorld());
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    ferun::core::Packet first;
    first.getData() = passes[0].getData();
    other.deserialize(first);
    getWorld().setSerializerState(2, getWorld().getSerializerVersion());
    ferun::core::Packet trooper;
    trooper.encode(map.tile(8, 8).getUnit()->getID());
    other.deserialize(trooper);
    EXPECT_EQ(other.getBoneharrower()->getState(), Boneharrower::ended);
    EXPECT_EQ(other.getBoneharrower()->getUnit(), nullptr);

    // A countdown that is no count of turns fails the read.
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    ferun::core::Packet endless;
    endless.encodeRecord(std::uint32_t(1), std::uint32_t(0), std::numeric_limits<double>::infinity(), std::int32_t(0));
    Events unbounded(getWorld());
    unbounded.deserialize(endless);
    EXPECT_FALSE(endless.isValid());

    ferun::core::Packet unknown;
    unknown.encodeRecord(std::uint32_t(1), std::uint32_t(3), 0.0, std::int32_t(0));
    Events broken(getWorld());
    try {
        broken.deserialize(unknown);
        ADD_FAILURE() << "an unknown event kind must fail the load";
    } catch (const ferun::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Invalid event type \"3\"."), std::string::npos) << error.what();
    }
}

TEST_F(EventsTest, ProcessingMessagesCarryThePlayerInOneByte)
{
    rival->setTurnGroup(3);
    ferun::core::Packet packet;
    WorldProcessingStartedMessage(*rival).serialize(packet);
    ASSERT_EQ(packet.getSize(), 1u);
    EXPECT_EQ(packet.getData()[0], static_cast<char>(rival->getID()));
    WorldProcessingStartedMessage received(getWorld());
    received.deserialize(packet);
    EXPECT_EQ(&received.getPlayer(), rival);
    EXPECT_EQ(getWorld().getPlayerManager().getCurrentTurnGroup(), 3);

    ferun::core::Packet unknown;
    unknown.encode(std::uint8_t(200));
    WorldProcessingCompleteMessage missing(getWorld());
    EXPECT_THROW(missing.deserialize(unknown), ferun::core::Exception);
}

TEST_F(EventsTest, TheFirstAppearanceStartsTheFactionsQuestOfTheEventOnce)
{
    const auto named = [](const Player& owner) {
        std::vector<std::string> names;
        for (const quest::Quest* quest : owner.getQuests().getActiveQuests()) {
            names.push_back(quest->getData().name);
        }
        return names;
    };
    getWorld().getWorldParameters().quests = true;
    map.addUnit(8, 8, *player, "Alpha/Trooper");
    Boneharrower& event = start();
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    ASSERT_NE(event.getUnit(), nullptr);
    const std::vector<std::string> expected{"Boneharrower"};
    EXPECT_EQ(named(*player), expected);
    EXPECT_EQ(named(*rival), expected);
    EXPECT_TRUE(named(*neutral).empty());

    // Coming back is no first appearance.
    event.setCountdown(-1.0);
    getWorld().getEvents().processTurn();
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    EXPECT_EQ(named(*player), expected);
}

TEST_F(EventsTest, WithQuestsOffTheEventStartsNoQuest)
{
    getWorld().getWorldParameters().quests = false;
    map.addUnit(8, 8, *player, "Alpha/Trooper");
    Boneharrower& event = start();
    event.setCountdown(1.0);
    getWorld().getEvents().processTurn();
    ASSERT_NE(event.getUnit(), nullptr);
    EXPECT_TRUE(player->getQuests().getActiveQuests().empty());
}
