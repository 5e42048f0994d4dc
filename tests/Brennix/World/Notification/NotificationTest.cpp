#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Hears only the deposits' reports.
class ReportLog : public NotificationListener {
public:
    void onMessage(const NotificationOccuredMessage<ResourcesGainedTileNotification>& message) override
    {
        ids.push_back(message.getNotification().getID());
    }
    using NotificationListener::onMessage;

    std::vector<std::uint32_t> ids;
};

class NotificationTest : public testing::Test {
protected:
    NotificationTest() : world(TestMap::makeWorld(data)), map(world->get(), 8, 8) {}

    World& getWorld() const { return world->get(); }

    std::unique_ptr<GenericNotification<ResourcesGainedTileNotification>> makeReport(Player& player, double amount) const
    {
        return std::make_unique<GenericNotification<ResourcesGainedTileNotification>>(player, map.tile(3, 3), "Ore", amount);
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
};

} // namespace

TEST_F(NotificationTest, RecordsKeepTheLowBitsOfTheStampsAndLoseUnknownPlayers)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    getWorld().getPlayerManager().setCurrentTurnGroup(258);
    getWorld().getWorldParameters().setTurn(65541);
    auto original = makeReport(player, 2.5);

    ferun::core::Packet packet;
    original->serialize(packet);
    GenericNotification<ResourcesGainedTileNotification> copy(getWorld());
    copy.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(copy.findPlayer(), &player);
    EXPECT_EQ(copy.getTurnGroup(), 2);
    EXPECT_EQ(copy.getTurn(), 5);
    EXPECT_EQ(copy.getAmount(), 2.5);
    EXPECT_EQ(copy.getResource(), "Ore");
    EXPECT_EQ(&copy.getTile(), &map.tile(3, 3));

    // A notification without a player, and a short record that changes nothing it did not read.
    GenericNotification<TileCapturedNotification> orphan(getWorld());
    ferun::core::Packet orphanPacket;
    orphan.serialize(orphanPacket);
    GenericNotification<TileCapturedNotification> orphanCopy(getWorld());
    orphanCopy.deserialize(orphanPacket);
    ASSERT_TRUE(orphanPacket.isValid());
    EXPECT_EQ(orphanCopy.findPlayer(), nullptr);
    EXPECT_THROW(orphanCopy.getPlayer(), ferun::core::Exception);
    EXPECT_THROW(orphanCopy.getTile(), ferun::core::Exception);

    ferun::core::Packet shortPacket;
    original->serialize(shortPacket);
    shortPacket.getData().resize(5);
    GenericNotification<ResourcesGainedTileNotification> cut(getWorld());
    cut.deserialize(shortPacket);
    EXPECT_FALSE(shortPacket.isValid());
    EXPECT_EQ(cut.getTurn(), 0);
}

TEST_F(NotificationTest, QueuedNotificationsTakeFreeIdsInOrderAndLateListenersHearThemAll)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    NotificationManager& manager = getWorld().getNotificationManager();
    ReportLog live;
    manager.getListeners().add(live);

    manager.add(makeReport(player, 1.0));
    manager.enqueue(makeReport(player, 2.0));
    manager.enqueue(makeReport(player, 3.0));
    EXPECT_TRUE(live.ids.empty()) << "added and queued notifications are announced by their raisers and the update";
    manager.update(0.0);
    EXPECT_EQ(live.ids, (std::vector<std::uint32_t>{1, 2}));

    ReportLog late;
    manager.notifyAll(late);
    EXPECT_EQ(late.ids, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(live.ids.size(), 2u) << "a replay goes to the late listener alone";
}

TEST_F(NotificationTest, RecentUntilTheControlledPlayersGroupComesRoundAgain)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    getWorld().setControlledPlayer(&player);
    getWorld().getWorldParameters().setTurn(5);
    getWorld().getPlayerManager().setCurrentTurnGroup(2);
    const auto notification = std::make_unique<GenericNotification<TileCapturedNotification>>(
        map.tile(3, 3), map.addUnit(3, 3, player, "Trooper"), &player);
    struct Case {
        std::uint32_t turn;
        std::int32_t group;
        bool recent;
    };
    for (const Case& step : {Case{5, 9, true}, Case{6, 1, true}, Case{6, 2, false}, Case{7, 0, false}}) {
        getWorld().getWorldParameters().setTurn(step.turn);
        player.setTurnGroup(step.group);
        EXPECT_EQ(notification->isRecent(), step.recent) << step.turn << " " << step.group;
    }
    EXPECT_TRUE(notification->isAlert()) << "the controlled player lost the outpost";
}
