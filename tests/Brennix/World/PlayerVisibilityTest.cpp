#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/EntityPointers.h"
#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerDiscoveredNotification.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/RegionDiscoveredNotification.h"
#include "Brennix/World/WorldParameters.h"
#include "Brennix/World/Order.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/TraitType.h"
#include "Brennix/World/TraitTypeManager.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class Discoveries : public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<PlayerDiscoveredNotification>& message) override
    {
        log.push_back("Player " + message.getNotification().getPlayer().getName());
    }
    void onMessage(const NotificationOccuredMessage<UnitTypeDiscoveredNotification>& message) override
    {
        log.push_back("UnitType " + message.getNotification().getPlayer().getName());
    }
    void onMessage(const NotificationOccuredMessage<RegionDiscoveredNotification>& message) override
    {
        log.push_back("Region " + message.getNotification().getPlayer().getName() + " " +
                      message.getNotification().getTile().getLabel());
    }
    std::vector<std::string> log;
};

// Ada and her team mate Bo against Eve of another faction, on a strip of map.
class PlayerVisibilityTest : public testing::Test {
protected:
    PlayerVisibilityTest() : world(TestMap::makeWorld(data)), map(getWorld(), 12, 3)
    {
        ada = &addPlayer("Ada", "Testers", 1);
        bo = &addPlayer("Bo", "Testers", 1);
        eve = &addPlayer("Eve", "Growers", 2);
        map.addUnit(0, 0, *ada, "Trooper");
        map.addUnit(11, 2, *bo, "Trooper");
        map.addUnit(6, 1, *eve, "Trooper");
        map.finish();
        getWorld().getNotificationManager().getListeners().add(discoveries);
    }
    ~PlayerVisibilityTest() override { getWorld().getNotificationManager().getListeners().remove(discoveries); }

    World& getWorld() const { return world->get(); }

    Player& addPlayer(const std::string& name, const std::string& faction, std::int32_t team) const
    {
        Player& player = map.addPlayer(faction);
        player.setName(name);
        player.setTeam(team);
        player.setStartTile(&map.tile(0, 0));
        return player;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Discoveries discoveries;
    Player* ada = nullptr;
    Player* bo = nullptr;
    Player* eve = nullptr;
};

} // namespace

TEST_F(PlayerVisibilityTest, TeamMatesShareSightAndRevealsAndEachDiscoveryIsAnnouncedOnce)
{
    ada->updateVisibility();
    EXPECT_FALSE(ada->isVisibilityOutOfDate());
    EXPECT_TRUE(ada->isVisible(map.tile(0, 0)));
    EXPECT_TRUE(ada->isVisible(map.tile(11, 2))) << "Bo's unit sees for her";
    EXPECT_FALSE(ada->isLost());
    EXPECT_EQ(discoveries.log, std::vector<std::string>());

    // A reveal reaches the team, not the enemy, and lasts until the end of Ada's turn.
    ada->revealTile(map.tile(6, 1));
    EXPECT_TRUE(bo->hasRevealed(map.tile(6, 1)));
    EXPECT_FALSE(eve->hasRevealed(map.tile(6, 1)));
    ada->updateVisibility();
    EXPECT_TRUE(ada->isVisible(map.tile(6, 1)));
    EXPECT_EQ(discoveries.log, (std::vector<std::string>{"Player Ada", "UnitType Ada"}));
    ada->updateVisibility();
    EXPECT_EQ(discoveries.log.size(), 2u) << "announced once";
    ada->endTurn();
    EXPECT_FALSE(ada->hasRevealed(map.tile(6, 1)));
    EXPECT_TRUE(eve->isVisibilityOutOfDate());

    // With the fog lifted for Ada, her reveals are her own.
    ada->setFogOfWar(false);
    EXPECT_TRUE(ada->hasRevealed(map.tile(5, 1)));
    EXPECT_FALSE(bo->hasRevealed(map.tile(5, 1)));
    EXPECT_FALSE(ada->hasRevealed(map.tile(0, 0))) << "never the map's edge";
}

TEST_F(PlayerVisibilityTest, APlayerWhoSeesNothingHasLost)
{
    Player& lonely = addPlayer("Lonely", "Testers", 3);
    lonely.setVisibilityOutOfDate(true);
    getWorld().setGameLoaded(false);
    lonely.update(0.016);
    EXPECT_FALSE(lonely.isLost()) << "nothing is decided before a game is there";
    getWorld().setGameLoaded(true);
    lonely.update(0.016);
    EXPECT_TRUE(lonely.isLost());
}

// Beyond units and cities: allied outposts with their ring (never the map's edge, never for
// the neutral player), the wilds' gates for a faction that travels by them, a dead unit while its
// timed order plays, and named regions announced once each.
TEST_F(PlayerVisibilityTest, OutpostsGatesTheDyingAndRegionsAddToTheView)
{
    Player& wilds = map.addPlayer();
    wilds.setNeutral(true);
    map.addFeature(4, 1, "Outpost", bo);
    map.addFeature(2, 1, "Outpost", &wilds);
    map.addUnit(8, 1, wilds, "Oravi/LumveyGate");
    Player& keeper = addPlayer("Keeper", "Oravi", 3);
    map.tile(5, 1).setLabel("The Shallows");

    ada->updateVisibility();
    for (const auto& [column, row] : {std::pair{4, 1}, std::pair{3, 1}, std::pair{5, 1}}) {
        EXPECT_TRUE(ada->isVisible(map.tile(column, row))) << column << "," << row;
    }
    EXPECT_FALSE(ada->isVisible(map.tile(4, 0))) << "the map's edge";
    EXPECT_FALSE(ada->isVisible(map.tile(2, 1))) << "the wilds' outpost";
    EXPECT_FALSE(ada->isVisible(map.tile(8, 1))) << "a gate only for those who travel by it";
    eve->updateVisibility();
    EXPECT_FALSE(eve->isVisible(map.tile(4, 1)));
    wilds.updateVisibility();
    EXPECT_FALSE(wilds.isVisible(map.tile(2, 1))) << "no outpost sight for the neutral player";
    keeper.updateVisibility();
    EXPECT_FALSE(keeper.isLost()) << "the gate is something to see";
    EXPECT_TRUE(keeper.isVisible(map.tile(8, 1)));
    EXPECT_FALSE(keeper.isVisible(map.tile(7, 1)));

    // The region is announced once to each who has explored it.
    ada->updateVisibility();
    EXPECT_EQ(std::count(discoveries.log.begin(), discoveries.log.end(), "Region Ada The Shallows"), 1);
    EXPECT_EQ(std::count(discoveries.log.begin(), discoveries.log.end(), "Region Eve The Shallows"), 1);

    // A dead unit sees while its last timed order plays, not after.
    Unit& fallen = map.addUnit(9, 1, *eve, "Trooper");
    const auto order = [this, &fallen](const std::string& xml) {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<action::Action> made = getWorld().getActionFactory().create(*tree.begin());
        made->setActor(&fallen);
        fallen.setOrder(Order(*getWorld().getActionManager().add(std::move(made)), &map.tile(9, 1)));
    };
    fallen.setHitpoints(0.0);
    ASSERT_TRUE(fallen.isDead());
    order(R"(<sleep durationInSeconds="2"/>)");
    eve->updateVisibility();
    EXPECT_TRUE(eve->isVisible(map.tile(9, 1)));
    order("<sleep/>");
    eve->updateVisibility();
    EXPECT_FALSE(eve->isVisible(map.tile(9, 1)));
}

// Seeing a unit type for the first time starts the discovery quest its type names, for a player
// of the faction that has it, in a game played with quests.
TEST_F(PlayerVisibilityTest, ADiscoveredUnitTypeStartsItsQuest)
{
    Player& compact = addPlayer("Compact", "Alpha", 4);
    Player& zubs = addPlayer("Zubs", "Zubs", 5);
    map.addUnit(2, 1, compact, "Alpha/Trooper");
    map.addUnit(3, 1, zubs, "Zubs/Warband");
    getWorld().getWorldParameters().quests = false;
    compact.updateVisibility();
    EXPECT_TRUE(compact.getQuests().getActiveQuests().empty()) << "quests are off";

    Player& later = addPlayer("Later", "Alpha", 6);
    map.addUnit(1, 1, later, "Alpha/Trooper");
    getWorld().getWorldParameters().quests = true;
    later.updateVisibility();
    later.updateVisibility();
    std::vector<std::string> names;
    for (const quest::Quest* quest : later.getQuests().getActiveQuests()) {
        names.push_back(quest->getData().name);
    }
    EXPECT_EQ(names, std::vector<std::string>{"AlphaWarbands"}) << "once";
}

TEST_F(PlayerVisibilityTest, TheRecordTravelsWholeAndVersionGatesHold)
{
    ada->setColorName("Porvin Blue");
    ada->setHost(true);
    ada->setTurnEnded(true);
    ada->setTurnGroup(4);
    ada->setDisconnected(true);
    ada->revealTile(map.tile(6, 1));
    ada->updateVisibility();
    Serializer& serializer = getWorld().getSerializer();

    const auto write = [&](const std::string& version) {
        serializer.setVersion(ferun::core::Version(version));
        ferun::core::Packet packet;
        serializer.serialize(packet, *ada);
        return packet;
    };
    ferun::core::Packet packet = write("1.13.0");
    Player& copy = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld()));
    serializer.deserialize(packet, copy);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_EQ(copy.getName(), "Ada");
    EXPECT_EQ(copy.findFaction(), ada->findFaction());
    EXPECT_EQ(copy.getColorName(), "Porvin Blue");
    EXPECT_EQ(copy.getTeam(), 1);
    EXPECT_EQ(copy.getTurnGroup(), 4);
    EXPECT_TRUE(copy.isHost());
    EXPECT_TRUE(copy.isTurnEnded());
    EXPECT_TRUE(copy.isDisconnected());
    EXPECT_EQ(copy.getStartTile(), &map.tile(0, 0));
    EXPECT_TRUE(copy.hasRevealed(map.tile(6, 1)));
    EXPECT_TRUE(copy.isVisible(map.tile(6, 1)));
    EXPECT_EQ(copy.getDiscoveredPlayers(), ada->getDiscoveredPlayers());
    EXPECT_EQ(copy.getDiscoveredUnitTypes(), ada->getDiscoveredUnitTypes());

    // Older layouts: no won-by-quest flag before 1.11.0, no disconnected flag before 1.5.5. The
    // statistics inside change there too: no broken-unit flag, but their retired 8-byte field.
    EXPECT_EQ(write("1.10.9").getSize(), write("1.11.0").getSize() - 1 - 1 + 8);
    ferun::core::Packet old = write("1.5.4");
    Player& older = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld()));
    serializer.deserialize(old, older);
    EXPECT_TRUE(old.isValid());
    EXPECT_FALSE(older.isDisconnected());
    EXPECT_EQ(older.getName(), "Ada");

    // A record cut short changes nothing of the player.
    serializer.setVersion(ferun::core::Version("1.13.0"));
    ferun::core::Packet cut = write("1.13.0");
    cut.getData().resize(cut.getData().size() / 2);
    Player& untouched = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld()));
    untouched.setName("Unchanged");
    serializer.deserialize(cut, untouched);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(untouched.getName(), "Unchanged");
}

// Sets of players and of trait types travel as ids and names in ascending order, whatever the
// sets' own order; an id that names nothing spoils the record, a name nobody knows reads back
// as the fallback type.
TEST_F(PlayerVisibilityTest, SetsOfEntitiesAndTypesTravelByIdAndName)
{
    const std::set<Player*> players{eve, ada};
    ferun::core::Packet packet;
    serializeEntityPointers(packet, players);
    ferun::core::Packet expected;
    expected.encode(std::uint32_t(2));
    expected.encode(std::min(ada->getID(), eve->getID()));
    expected.encode(std::max(ada->getID(), eve->getID()));
    EXPECT_EQ(packet.getData(), expected.getData());
    std::set<Player*> read{bo};
    deserializeEntityPointers(packet, read, getWorld().getPlayerManager());
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(read, players);

    ferun::core::Packet missing;
    missing.encode(std::uint32_t(1));
    missing.encode(std::uint32_t(999));
    deserializeEntityPointers(missing, read, getWorld().getPlayerManager());
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(read, players) << "a spoilt record changes nothing";

    TraitTypeManager& types = getWorld().getTraitTypeManager();
    const std::set<const TraitType*> seen{&types.get("Skrava", false), &types.get("Animosity", false)};
    ferun::core::Packet names;
    serializeResourcePointers(names, seen);
    ferun::core::Packet sorted;
    sorted.encode(std::uint32_t(2));
    sorted.encode(std::string("Animosity"));
    sorted.encode(std::string("Skrava"));
    EXPECT_EQ(names.getData(), sorted.getData());
    names.encode(std::uint32_t(1));
    names.encode(std::string("Gone/Trait"));
    std::set<const TraitType*> known;
    deserializeResourcePointers(names, known, types);
    EXPECT_EQ(known, seen);
    std::set<const TraitType*> fallback;
    deserializeResourcePointers(names, fallback, types);
    ASSERT_TRUE(names.isValid());
    EXPECT_EQ(fallback, (std::set<const TraitType*>{&types.get("Unknown", false)}));
    EXPECT_EQ(names.getRemainingSize(), 0u);

    // A record cut short leaves the set as it was.
    ferun::core::Packet cut;
    cut.encode(std::uint32_t(3));
    cut.encode(std::string("Skrava"));
    deserializeResourcePointers(cut, known, types);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(known, seen);
}
