#include "Brennix/World/Feature.h"
#include "Brennix/World/LoseEffect.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerLostNotification.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerResources.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/UnitListener.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/PlayerWonEliminationNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/WinEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The Zubs' balance: the influence stock over three turns of their warbands' influence upkeep
// (1 each), clamped to [-10, 10]; past 1 either way one ranked trait, the other taken away.
TEST_F(PlayerTest, TheZubsBalanceCarriesOneRankedTraitAndNeverANaN)
{
    Player& zubs = map.addPlayer("Zubs");
    map.finish();
    struct Case {
        int warbands;
        double influence;
        double balance;
        const char* trait;
        std::int32_t rank;
    };
    const Case cases[] = {
        {3, 90.0, 10.0, "Skrava", 9},
        {3, 30.0, 30.0 / 9.0, "Skrava", 2},
        {3, -6.0, -6.0 / 9.0, "", 0},
        {3, -30.0, -30.0 / 9.0, "Animosity", 2},
        // Without upkeep the stock alone decides; an empty one leaves no trait and no NaN.
        {0, 5.0, 10.0, "Skrava", 9},
        {0, -5.0, -10.0, "Animosity", 9},
        {0, 0.0, 0.0, "", 0},
    };
    for (const Case& test : cases) {
        while (static_cast<int>(zubs.getUnits().size()) < test.warbands) {
            map.addUnit(static_cast<int>(zubs.getUnits().size()) + 2, 3, zubs, "Zubs/Warband");
        }
        if (test.warbands == 0) {
            for (Unit* unit : zubs.getUnits()) {
                getWorld().getUnitManager().remove(*unit);
            }
            getWorld().getUnitManager().update(0.0);
        }
        ASSERT_EQ(static_cast<int>(zubs.getUnits().size()), test.warbands);
        zubs.getResources().setInfluence(test.influence, false);
        const Trait* before = zubs.getTraits().find(test.trait);
        zubs.updateSkrava();
        const std::string label = std::to_string(test.warbands) + " warbands, " + std::to_string(test.influence);
        EXPECT_DOUBLE_EQ(zubs.getSkravaBalance(), test.balance) << label;
        const std::string other = std::string(test.trait) == "Skrava" ? "Animosity" : "Skrava";
        EXPECT_EQ(zubs.getTraits().find(other), nullptr) << label;
        if (std::string(test.trait).empty()) {
            EXPECT_EQ(zubs.getTraits().find("Animosity"), nullptr) << label;
            continue;
        }
        const Trait* trait = zubs.getTraits().find(test.trait);
        ASSERT_NE(trait, nullptr) << label;
        EXPECT_EQ(trait->getRank(), test.rank) << label;
        EXPECT_EQ(trait->getRankMax(), 9) << label;
        EXPECT_EQ(trait->getSourcePlayer(), &zubs) << label;
        if (before != nullptr) {
            EXPECT_EQ(trait, before) << "a trait already borne only changes its rank: " << label;
        }
    }

    // Other factions keep no balance.
    Player& other = addPlayer("T", 0, 0);
    other.getResources().setInfluence(90.0, false);
    other.updateSkrava();
    EXPECT_EQ(other.getSkravaBalance(), 0.0);
    EXPECT_EQ(other.getTraits().find("Skrava"), nullptr);
}

namespace {

// What the Zubs' fights and experience earn them, as their listeners hear it.
class Earnings : public PlayerListener, public UnitListener {
public:
    using PlayerListener::onMessage;
    using UnitListener::onMessage;
    void onMessage(const PlayerGainedInfluenceFromCombatMessage& message) override
    {
        log.push_back("Influence " + message.getEntity().getName() + " " + std::to_string(message.getInfluence()));
    }
    void onMessage(const UnitGeneratedResearchFromExperienceMessage& message) override
    {
        log.push_back("Research " + std::to_string(message.getResearch()));
    }
    std::vector<std::string> log;
};

} // namespace

// A Zubs warband that attacks earns its player its upkeep in influence, the unit it attacks
// earns nothing; experience won from someone pays research, experience from nowhere does not.
TEST_F(PlayerTest, ZubsFightsPayInfluenceAndTheirExperiencePaysResearch)
{
    Player& zubs = map.addPlayer("Zubs");
    zubs.setName("Z");
    Player& enemy = addPlayer("E", 2, 6);
    Unit& warband = map.addUnit(3, 3, zubs, "Zubs/Warband");
    Unit& target = map.addUnit(4, 3, enemy, "Trooper");
    warband.initializeActions();
    map.finish();
    Earnings earnings;
    getWorld().getPlayerManager().getListeners().add(earnings);
    getWorld().getUnitManager().getListeners().add(earnings);
    zubs.getResources().setInfluence(0.0, false);

    warband.setOrderByActionName("Attack", &map.tile(4, 3));
    EXPECT_DOUBLE_EQ(zubs.getResources().getInfluence(), 1.0);
    ASSERT_FALSE(earnings.log.empty());
    EXPECT_EQ(earnings.log.front(), "Influence Z " + std::to_string(1.0));
    EXPECT_EQ(std::count(earnings.log.begin(), earnings.log.end(), earnings.log.front()), 1);

    earnings.log.clear();
    const double research = zubs.getResources().getResearch();
    warband.setExperience(warband.getExperience() + 4.0, &target);
    EXPECT_DOUBLE_EQ(zubs.getResources().getResearch(), research + 2.0);
    warband.setExperience(warband.getExperience() + 4.0, nullptr);
    EXPECT_DOUBLE_EQ(zubs.getResources().getResearch(), research + 2.0);
    EXPECT_EQ(earnings.log, std::vector<std::string>{"Research " + std::to_string(2.0)});

    getWorld().getPlayerManager().getListeners().remove(earnings);
    getWorld().getUnitManager().getListeners().remove(earnings);
}
