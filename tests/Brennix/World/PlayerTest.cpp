#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Effect/LoseEffect.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Effect/WinEffect.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    PlayerTest() : world(makeWorld(data)), map(getWorld(), 12, 8)
    {
        map.addPlayer().setNeutral(true);
        getWorld().getNotificationManager().getListeners().add(outcomes);
    }
    ~PlayerTest() override { getWorld().getNotificationManager().getListeners().remove(outcomes); }

    // The map's types and an item with an action of its own.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Items/Flare.xml", "<item><actions><sleep/></actions></item>");
        return TestMap::makeWorld(directory);
    }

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

    // A unit as the game makes one: whole, with its type's weapons and actions, idling.
    Unit& addWholeUnit(int column, int row, Player& owner, const std::string& type) const
    {
        const UnitType& unitType = getWorld().getUnitTypeManager().get(type);
        return *getWorld().getUnitManager().add(std::make_unique<Unit>(unitType, owner, map.tile(column, row), nullptr));
    }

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
    EXPECT_TRUE(getWorld().getUnitManager().find(trooper.getID()) != nullptr && a.getUnits().empty())
        << "nothing on the map is the loser's any more";
    // The loser's turn is over for good and it sees the whole map.
    EXPECT_TRUE(a.isTurnEnded());
    EXPECT_FALSE(a.isFogOfWar());
    EXPECT_FALSE(b.isWon() || d.isWon() || c.isLost());
    EXPECT_EQ(outcomes.log, (std::vector<std::string>{"Lost A"}));

    // C, defeated by an effect, has no ally: its unit goes to the neutral player, and team 1 is
    // the last alliance. Its players win in manager order before C hears of its defeat; A stays
    // lost.
    LoseEffect(getWorld()).affect(c, ModifierParameters::getDefault());
    EXPECT_EQ(&raider.getPlayer(), &neutral());
    EXPECT_TRUE(c.getUnits().empty() && c.isTurnEnded() && !c.isFogOfWar());
    EXPECT_TRUE(b.isWon() && d.isWon() && !b.isWonByQuest());
    // The last of the winning alliance, the one the walk kept, sees the whole map.
    EXPECT_FALSE(d.isFogOfWar());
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

// The colour drawn is never too dark to see and always opaque; a player read from a save or a
// peer derives it as setColor does.
TEST_F(PlayerTest, TheDisplayColourIsLightEnoughAndOpaqueAlsoWhenRead)
{
    Player& player = addPlayer("A", 0, 0);
    map.finish();
    struct Case {
        ferun::core::Vector chosen;
        ferun::core::Vector shown;
    };
    const Case cases[] = {
        // Lightness 0.05: the same red at lightness 0.25.
        {{0.1f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0.25f, 0.25f, 0.25f, 1.0f}},
        // Light enough: drawn as chosen, but opaque.
        {{0.2f, 0.6f, 0.9f, 0.5f}, {0.2f, 0.6f, 0.9f, 1.0f}},
        {{0.5f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 1.0f}},
        // No colour chosen yet, and channels that are no numbers.
        {{-1.0f, -1.0f, -1.0f, -1.0f}, {0.25f, 0.25f, 0.25f, 1.0f}},
        {{std::nanf(""), 0.0f, 0.0f, 1.0f}, {0.25f, 0.25f, 0.25f, 1.0f}},
    };
    const auto expectShown = [](const Player& subject, const ferun::core::Vector& shown, const std::string& label) {
        const ferun::core::Vector& display = subject.getDisplayColor();
        EXPECT_NEAR(display.x, shown.x, 1e-5) << label;
        EXPECT_NEAR(display.y, shown.y, 1e-5) << label;
        EXPECT_NEAR(display.z, shown.z, 1e-5) << label;
        EXPECT_EQ(display.w, 1.0f) << label;
    };
    for (const Case& test : cases) {
        const std::string label = std::to_string(test.chosen.x) + " " + std::to_string(test.chosen.y);
        player.setColor(test.chosen);
        expectShown(player, test.shown, label);

        ferun::core::Packet packet;
        getWorld().setSerializerState(1, getWorld().getSerializerVersion());
        player.serialize(packet);
        Player read(getWorld());
        read.deserialize(packet);
        ASSERT_TRUE(packet.isValid()) << label;
        expectShown(read, test.shown, label + " read");
    }
}

// A save or a host's lobby may name a faction this game lacks (a mod's that is not installed):
// the player could be neither set up nor played, so the record is refused, naming the faction.
TEST_F(PlayerTest, APlayerWhoseFactionThisGameLacksIsRefusedByName)
{
    Player& player = addPlayer("Ada", 0, 0);
    map.finish();
    // A faction's file beside the data the world was loaded from, so no registry holds it.
    data.write("Stray/Wanderers.xml", "<faction/>");
    const Faction stray(getWorld(), "Wanderers", data.getPath() / "World" / "Stray" / "Wanderers.xml");
    struct Case {
        const Faction* faction;
        std::string error;
    };
    const Case cases[] = {
        {&player.getFaction(), ""},
        {&stray, "Player \"Ada\" has the faction \"Wanderers\", which is not installed."},
        {nullptr, "Player \"Ada\" has no faction."},
    };
    const Faction* own = &player.getFaction();
    for (const Case& test : cases) {
        player.setFaction(test.faction);
        ferun::core::Packet packet;
        getWorld().setSerializerState(1, getWorld().getSerializerVersion());
        player.serialize(packet);
        player.setFaction(own);
        Player read(getWorld());
        const std::string message = ferun::test::messageOf([&] { read.deserialize(packet); });
        if (test.error.empty()) {
            EXPECT_EQ(message, "(no exception)");
            EXPECT_TRUE(packet.isValid());
            EXPECT_EQ(&read.getFaction(), own);
        } else {
            EXPECT_TRUE(ferun::test::endsWith(message, test.error)) << message;
        }
    }
}

// What the local user may see of a player, and the colour of a seat's ping.
TEST_F(PlayerTest, ThePrivateViewAndThePingColour)
{
    Player& me = addPlayer("Me", 1, 0);
    Player& friendly = addPlayer("Friend", 1, 2);
    Player& foe = addPlayer("Foe", 2, 4);
    map.finish();
    getWorld().setControlledPlayer(&me);
    ferun::core::Configuration& configuration = getWorld().getConfiguration();
    EXPECT_TRUE(me.isVisibleToControlledPlayer());
    EXPECT_TRUE(friendly.isVisibleToControlledPlayer());
    EXPECT_FALSE(foe.isVisibleToControlledPlayer());
    configuration.set("General/Debug", "1");
    EXPECT_TRUE(foe.isVisibleToControlledPlayer());
    configuration.set("General/Debug", "0");
    // Once the controlled player's game is decided, every player is open to it.
    me.setLost(true);
    EXPECT_TRUE(foe.isVisibleToControlledPlayer());
    me.setLost(false);
    me.win(false);
    EXPECT_TRUE(foe.isVisibleToControlledPlayer());
    // With nobody controlled, only debugging shows anything.
    getWorld().setControlledPlayer(nullptr);
    EXPECT_FALSE(me.isVisibleToControlledPlayer());

    const std::pair<double, const char*> pings[] = {
        {0.0, "GUI/Green"}, {0.49, "GUI/Green"}, {0.5, "GUI/Yellow"}, {0.99, "GUI/Yellow"}, {1.0, "GUI/Red"}, {7.0, "GUI/Red"}};
    for (const auto& [ping, color] : pings) {
        me.setPing(ping);
        EXPECT_EQ(me.getPingColor(), color) << ping;
    }
}

// Units and cities waiting for orders, and the one nearest a tile first: nearest in map space,
// the earlier on a tie, the excluded ones left out.
TEST_F(PlayerTest, TheNearestUnitAndCityWaitingForOrders)
{
    Player& owner = map.addPlayer("Alpha");
    Player& other = addPlayer("B", 0, 11);
    map.finish();
    Unit& west = addWholeUnit(1, 2, owner, "Trooper");
    Unit& east = addWholeUnit(3, 2, owner, "Trooper");
    Unit& far = addWholeUnit(9, 6, owner, "Trooper");
    Unit& spent = addWholeUnit(2, 4, owner, "Trooper");
    addWholeUnit(2, 3, other, "Trooper");
    // Holding its position, it waits for nothing.
    spent.setOrderByActionName("HoldPosition", nullptr);

    EXPECT_EQ(owner.getUnitsNeedingOrders(), (std::vector<Unit*>{&west, &east, &far}));
    const Tile& centre = map.tile(2, 2);
    EXPECT_EQ(owner.getNearestUnitNeedingOrders(centre), &west);
    EXPECT_EQ(owner.getNearestUnitNeedingOrders(centre, {&west}), &east);
    EXPECT_EQ(owner.getNearestUnitNeedingOrders(centre, {&west, &east}), &far);
    EXPECT_EQ(owner.getNearestUnitNeedingOrders(centre, {&west, &east, &far}), nullptr);
    EXPECT_EQ(owner.getNearestUnitNeedingOrders(map.tile(8, 6)), &far);

    City& near = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(4, 5)));
    near.found();
    City& distant = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(9, 2)));
    distant.found();
    ASSERT_TRUE(near.needsOrders() && distant.needsOrders());
    EXPECT_EQ(owner.getCitiesNeedingOrders(), (std::vector<City*>{&near, &distant}));
    EXPECT_EQ(owner.getNearestCityNeedingOrders(map.tile(8, 1)), &distant);
    EXPECT_EQ(owner.getNearestCityNeedingOrders(map.tile(8, 1), {&distant}), &near);
    EXPECT_EQ(other.getNearestCityNeedingOrders(map.tile(8, 1)), nullptr);
    // A city whose groups are all busy waits for nothing.
    for (BuildingGroup* group : distant.getBuildingGroups()) {
        const bool trains = group->getActions().find("ProduceUnit/Alpha/Trooper") != nullptr;
        group->setOrderByActionName(trains ? "ProduceUnit/Alpha/Trooper" : "Skip", nullptr);
    }
    EXPECT_EQ(owner.getCitiesNeedingOrders(), std::vector<City*>{&near});
}

// The player's units by type, its heroes by their type, its queued productions and its outposts.
TEST_F(PlayerTest, UnitsOfATypeHeroesProductionsAndOutposts)
{
    Player& owner = map.addPlayer("Alpha");
    Player& other = addPlayer("B", 0, 11);
    const UnitType& trooper = getWorld().getUnitTypeManager().get("Alpha/Trooper");
    const UnitType& transport = getWorld().getUnitTypeManager().get("Alpha/Transport");
    Unit& first = map.addUnit(1, 1, owner, "Alpha/Trooper");
    Unit& saint = map.addUnit(2, 1, owner, "VowsOfValsennet/SaintMiravelle");
    Unit& second = map.addUnit(3, 1, owner, "Alpha/Trooper");
    map.addUnit(4, 1, other, "Alpha/Transport");
    map.addUnit(5, 1, other, "VowsOfValsennet/SaintMiravelle");
    map.addFeature(1, 6, "Outpost", &owner);
    map.addFeature(3, 6, "Outpost", &owner);
    map.addFeature(5, 6, "Outpost", &other);
    map.finish();
    // A hero trait of the unit's own does not make a hero: the type decides.
    map.addTrait(second, "Hero");

    EXPECT_EQ(owner.getUnitsOfType(trooper), (std::vector<Unit*>{&first, &second}));
    EXPECT_TRUE(owner.hasUnitOfType(trooper));
    EXPECT_FALSE(owner.hasUnitOfType(transport));
    EXPECT_TRUE(other.hasUnitOfType(transport));
    EXPECT_EQ(owner.getHeroes(), std::vector<Unit*>{&saint});
    EXPECT_EQ(owner.getOutpostCount(), 2u);
    EXPECT_EQ(other.getOutpostCount(), 1u);

    owner.getResources().setOre(500.0, false);
    owner.getResources().setInfluence(500.0, false);
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(6, 4)));
    city.found();
    EXPECT_EQ(owner.getProductionCount(trooper), 0u);
    BuildingGroup* headquarters = nullptr;
    for (BuildingGroup* group : city.getBuildingGroups()) {
        if (group->getActions().find("ProduceUnit/Alpha/Trooper") != nullptr) {
            headquarters = group;
        }
    }
    ASSERT_NE(headquarters, nullptr);
    headquarters->enqueueOrderByActionName("ProduceUnit/Alpha/Trooper", nullptr);
    headquarters->updateOrder(0.0);
    headquarters->enqueueOrderByActionName("ProduceUnit/Alpha/Trooper", nullptr);
    EXPECT_EQ(owner.getProductionCount(trooper), 2u) << "the order begun and the one waiting";
    EXPECT_EQ(owner.getProductionCount(transport), 0u);
    EXPECT_EQ(other.getProductionCount(trooper), 0u);
}

// Surrender disbands the headquarters and leaves the defeat to the ordinary rules; a player
// without a headquarters unit loses at once.
TEST_F(PlayerTest, SurrenderDisbandsTheHeadquartersElseLosesAtOnce)
{
    Player& founder = map.addPlayer("Alpha");
    founder.setStartTile(&map.tile(3, 3));
    Player& wanderer = addPlayer("W", 0, 8);
    Unit& scout = map.addUnit(9, 5, wanderer, "Trooper");
    map.finish();
    Unit& guard = addWholeUnit(5, 5, founder, "Alpha/Trooper");
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(founder, map.tile(3, 3)));
    city.found();
    Unit& headquarters = city.getHeadquartersUnit();

    founder.surrender();
    EXPECT_FALSE(founder.isLost());
    EXPECT_EQ(headquarters.getCurrentOrder().getAction().getData().getName(), "Disappear");
    EXPECT_TRUE(guard.getCurrentOrder().getAction().isIdle()) << "only headquarters go";
    EXPECT_TRUE(outcomes.log.empty());

    wanderer.surrender();
    EXPECT_TRUE(wanderer.isLost());
    EXPECT_EQ(&scout.getPlayer(), &neutral()) << "the ordinary defeat: no ally inherits";
    ASSERT_FALSE(outcomes.log.empty());
    EXPECT_EQ(outcomes.log.back(), "Lost W");
}

// Unclaimed items belong to no unit: their actions have no actor while they wait, and taking
// one back marks the player changed.
TEST_F(PlayerTest, UnclaimedItemsWaitWithoutAnActor)
{
    Player& owner = addPlayer("A", 0, 0);
    Unit& holder = map.addUnit(2, 2, owner, "Alpha/Trooper");
    map.finish();
    const ItemType& flare = getWorld().getItemTypeManager().get("Flare");
    Item& kit = *getWorld().getItemManager().add(std::make_unique<Item>(flare));
    Item& spare = *getWorld().getItemManager().add(std::make_unique<Item>(flare));
    ASSERT_FALSE(kit.getActions().getActions().empty());
    owner.addUnclaimedItem(kit);
    holder.addItem(kit);
    ASSERT_EQ(kit.getHolder(), &holder);
    EXPECT_EQ(kit.getActions().getActions().front()->findActor(), &holder);

    kit.returnToPlayer(owner);
    EXPECT_EQ(owner.getUnclaimedItems(), std::vector<Item*>{&kit});
    for (const action::Action* action : kit.getActions().getActions()) {
        EXPECT_EQ(action->findActor(), nullptr);
    }
    owner.onUpdated();
    EXPECT_FALSE(owner.removeUnclaimedItem(spare));
    EXPECT_FALSE(owner.isUpdated());
    EXPECT_TRUE(owner.removeUnclaimedItem(kit));
    EXPECT_TRUE(owner.isUpdated());
    EXPECT_TRUE(owner.getUnclaimedItems().empty());
    EXPECT_FALSE(owner.removeUnclaimedItem(kit));
}
