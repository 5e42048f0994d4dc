#include "Brennix/World/Feature.h"
#include "Brennix/World/LoseEffect.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerLostNotification.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerWonEliminationNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/WinEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// The outcome notifications in the order they were announced: "Lost A", "Won B".
class Outcomes : public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<PlayerLostNotification>& message) override
    {
        log.push_back("Lost " + message.getNotification().getPlayer().getName());
    }
    void onMessage(const NotificationOccuredMessage<PlayerWonEliminationNotification>& message) override
    {
        log.push_back("Won " + message.getNotification().getPlayer().getName());
    }
    std::vector<std::string> log;
};

class PlayerTest : public testing::Test {
protected:
    PlayerTest() : world(TestMap::makeWorld(data)), map(getWorld(), 12, 8)
    {
        map.addPlayer().setNeutral(true);
        getWorld().getNotificationManager().getListeners().add(outcomes);
    }
    ~PlayerTest() override { getWorld().getNotificationManager().getListeners().remove(outcomes); }

    World& getWorld() const { return world->get(); }

    Player& addPlayer(const std::string& name, std::int32_t team, int startColumn) const
    {
        Player& player = map.addPlayer("Testers");
        player.setName(name);
        player.setTeam(team);
        player.setStartTile(&map.tile(startColumn, 0));
        return player;
    }

    Player& neutral() const { return *getWorld().getPlayerManager().findNeutral(); }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Outcomes outcomes;
};

} // namespace

TEST_F(PlayerTest, TheLoserLeavesAllToItsNearestAllyAndTheLastAllianceWins)
{
    Player& a = addPlayer("A", 1, 0);
    Player& b = addPlayer("B", 1, 8);
    Player& d = addPlayer("D", 1, 3);
    Player& c = addPlayer("C", 2, 11);
    Unit& trooper = map.addUnit(4, 4, a, "Trooper");
    Feature& outpost = map.addFeature(5, 5, "Outpost", &a);
    Unit& raider = map.addUnit(9, 6, c, "Trooper");
    map.finish();

    // A's units and outpost go to D, whose start is nearest of its allies; B and D fight on.
    a.lose();
    EXPECT_TRUE(a.isLost());
    EXPECT_EQ(&trooper.getPlayer(), &d);
    EXPECT_EQ(trooper.getHomeTile(), &map.tile(4, 4));
    EXPECT_EQ(outpost.getPlayer(), &d);
    EXPECT_FALSE(b.isWon() || d.isWon() || c.isLost());
    EXPECT_EQ(outcomes.log, (std::vector<std::string>{"Lost A"}));

    // C, defeated by an effect, has no ally: its unit goes to the neutral player, and team 1 is
    // the last alliance. Its players win in manager order before C hears of its defeat; A stays
    // lost.
    LoseEffect(getWorld()).affect(c, ModifierParameters::getDefault());
    EXPECT_EQ(&raider.getPlayer(), &neutral());
    EXPECT_TRUE(b.isWon() && d.isWon() && !b.isWonByQuest());
    EXPECT_FALSE(a.isWon());
    EXPECT_EQ(outcomes.log, (std::vector<std::string>{"Lost A", "Won B", "Won D", "Lost C"}));

    // Decided and neutral players are not changed again.
    for (Player* player : {&a, &b, &neutral()}) {
        player->lose();
        player->win(true);
    }
    EXPECT_TRUE(a.isLost() && !a.isWon() && b.isWon() && !b.isLost() && !neutral().isLost() && !neutral().isWon());
    EXPECT_EQ(outcomes.log.size(), 4u);
}

TEST_F(PlayerTest, AVictoryDecidesEveryoneAndOnlyTheHostDecides)
{
    Player& winner = addPlayer("W", 1, 0);
    Player& ally = addPlayer("F", 1, 2);
    Player& enemy = addPlayer("E", 2, 4);
    Unit& unit = map.addUnit(4, 4, enemy, "Trooper");
    map.finish();

    getWorld().setAuthoritative(false);
    winner.win(true);
    enemy.lose();
    EXPECT_FALSE(winner.isWon() || enemy.isLost());
    getWorld().setAuthoritative(true);

    // The ally wins too, but not by the quest; the loser keeps its units; the winner's own
    // announcement is its caller's.
    winner.win(true);
    EXPECT_TRUE(winner.isWon() && winner.isWonByQuest());
    EXPECT_TRUE(ally.isWon() && !ally.isWonByQuest());
    EXPECT_TRUE(enemy.isLost());
    EXPECT_EQ(&unit.getPlayer(), &enemy);
    EXPECT_EQ(outcomes.log, (std::vector<std::string>{"Lost E"}));
}

TEST_F(PlayerTest, TheWinEffectQueuesItsAnnouncementEachTime)
{
    Player& first = addPlayer("A", 0, 0);
    Player& second = addPlayer("B", 0, 6);
    map.finish();
    const ModifierParameters& parameters = ModifierParameters::getDefault();

    WinEffect win(getWorld());
    win.affect(first, parameters);
    win.affect(first, parameters);
    EXPECT_TRUE(first.isWon() && !first.isWonByQuest() && second.isLost());
    EXPECT_EQ(outcomes.log, (std::vector<std::string>{"Lost B"}));
    getWorld().getNotificationManager().update(0.0);
    EXPECT_EQ(outcomes.log, (std::vector<std::string>{"Lost B", "Won A", "Won A"}));
}
