#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Notification/PlayerDiscoveredNotification.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <random>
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

// An outpost watches from when it is placed or a feature becomes one until it goes or becomes
// something else, sight worked out again after each change.
TEST_F(PlayerVisibilityTest, AnOutpostWatchesOnlyWhileItStands)
{
    const FeatureType& outpostType = getWorld().getFeatureTypeManager().get("Outpost");
    const FeatureType& forestType = getWorld().getFeatureTypeManager().get("Forest");
    Feature* outpost = &map.addFeature(4, 1, "Outpost", bo);
    Feature& forest = map.addFeature(8, 1, "Forest", bo);
    const struct Step {
        const char* change;
        std::function<void()> make;
        bool watchesAt4;
        bool watchesAt8;
    } steps[] = {
        {"placed", [] {}, true, false},
        {"a forest becomes one", [&] { forest.setType(&outpostType, bo); }, true, true},
        {"destroyed", [&] { getWorld().getFeatureManager().take(outpost->getID()).reset(); }, false, true},
        {"becomes a forest again", [&] { forest.setType(&forestType, bo); }, false, false},
        {"placed again", [&] { outpost = &map.addFeature(4, 1, "Outpost", bo); }, true, false},
    };
    for (const Step& step : steps) {
        step.make();
        ada->updateVisibility();
        EXPECT_EQ(ada->isVisible(map.tile(3, 1)), step.watchesAt4) << step.change;
        EXPECT_EQ(ada->isVisible(map.tile(7, 1)), step.watchesAt8) << step.change;
    }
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

// With units enough for the sight to be worked out on the world's workers, each player marks
// exactly what tracing every allied unit's lines one by one marks, with the allied outposts
// outside cities and their rings (for all but the neutral player).
// Hills, forests, flyers and fortifications on both ends of the lines; sights of 1 to 10, past
// the range lists kept on the tiles.
TEST(PlayerSightTest, ALargeMapMarksWhatEachUnitsLinesMarkOneByOne)
{
    DataDirectory data;
    constexpr int longestSight = 10;
    for (int sight = 1; sight <= longestSight; ++sight) {
        data.write("Units/Lookout" + std::to_string(sight) + ".xml",
                   R"(<unit faction="Testers"><modifiers><modifier><effects><hitpointsMax add="9"/><sight base=")" +
                       std::to_string(sight) + R"("/></effects></modifier></modifiers></unit>)");
    }
    const std::unique_ptr<TestWorld> made = TestMap::makeWorld(data);
    World& world = made->get();
    constexpr int width = 72;
    constexpr int height = 64;
    TestMap map(world, width, height);
    Player& ada = map.addPlayer("Testers");
    Player& bo = map.addPlayer("Testers");
    Player& eve = map.addPlayer("Growers");
    Player& wilds = map.addPlayer();
    ada.setTeam(1);
    bo.setTeam(1);
    eve.setTeam(2);
    wilds.setNeutral(true);
    const std::vector<Player*> players{&ada, &bo, &eve, &wilds};
    std::mt19937 draws(20261216);
    const auto draw = [&draws](int below) { return static_cast<int>(draws() % static_cast<std::uint32_t>(below)); };
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            map.setLevel(column, row, static_cast<std::uint32_t>(draw(6)));
            const int feature = draw(40);
            if (feature < 6) {
                map.addFeature(column, row, "Forest");
            } else if (feature < 16) {
                map.addFeature(column, row, "Outpost", draw(5) == 0 ? nullptr : players[static_cast<std::size_t>(draw(4))]);
            }
        }
    }
    for (Player* player : players) {
        for (int placed = 0; placed < 60;) {
            const int column = 1 + draw(width - 2);
            const int row = 1 + draw(height - 2);
            if (map.tile(column, row).getUnit() != nullptr) {
                continue;
            }
            const int kind = draw(10);
            const std::string type = "Lookout" + std::to_string(1 + draw(longestSight));
            if (kind == 0) {
                map.addUnit(column, row, *player, type, {"Flyer"});
            } else if (kind == 1) {
                map.addUnit(column, row, *player, type, {"Fortification"});
            } else {
                map.addUnit(column, row, *player, type);
            }
            ++placed;
        }
    }
    map.finish();

    TileManager& tiles = world.getTileManager();
    const std::size_t count = tiles.getAllocatedSize();
    for (Player* player : players) {
        std::vector<std::uint8_t> seen(count, 0);
        std::vector<std::uint8_t> found(count, 0);
        const auto both = [&seen, &found](const Tile& tile) {
            seen[tile.getID()] = 1;
            found[tile.getID()] = 1;
        };
        std::size_t viewers = 0;
        world.getUnitManager().forEach([&](const Unit& unit) {
            if (!unit.getPlayer().isAlly(*player)) {
                return;
            }
            ++viewers;
            const Tile& own = unit.getTile();
            both(own);
            const int sight = unit.getSight();
            for (const Tile* around : own.getTilesInRange(static_cast<std::uint32_t>(sight), 0)) {
                bool visible = false;
                bool explored = false;
                own.traceLineOfSight(*around, sight, visible, explored, &unit, around->getUnit());
                seen[around->getID()] |= visible ? 1 : 0;
                found[around->getID()] |= explored ? 1 : 0;
            }
        });
        ASSERT_GE(viewers, 60u);
        if (!player->isNeutral()) {
            tiles.forEach([&](const Tile& tile) {
                if (tile.getCity() == nullptr && tile.getPlayer() != nullptr && tile.getPlayer()->isAlly(*player)) {
                    both(tile);
                    for (const Tile* near : tile.getNeighbors()) {
                        if (near != nullptr && !near->isOnMapEdge()) {
                            both(*near);
                        }
                    }
                }
            });
        }
        tiles.forEach([player](const Tile& tile) { player->setExplored(tile, false); });
        player->updateVisibility();
        std::size_t visibleCount = 0;
        std::vector<std::string> wrong;
        tiles.forEach([&](const Tile& tile) {
            visibleCount += seen[tile.getID()];
            if (player->isVisible(tile) != (seen[tile.getID()] != 0) || player->hasExplored(tile) != (found[tile.getID()] != 0)) {
                // The tile, then its visible and explored flags: the player's, then the expected.
                wrong.push_back(std::to_string(tile.getID()) + ":" + std::to_string(player->isVisible(tile)) +
                                std::to_string(seen[tile.getID()]) + std::to_string(player->hasExplored(tile)) +
                                std::to_string(found[tile.getID()]));
            }
        });
        EXPECT_TRUE(wrong.empty()) << "player " << player->getID() << ", tiles " << testing::PrintToString(wrong);
        EXPECT_GT(visibleCount, count / 10) << "player " << player->getID();
        EXPECT_LT(visibleCount, count) << "player " << player->getID();
    }
}

// A player who has explored most of a large map has its tiles looked at for discoveries in ranges
// on the world's workers. Each new feature type is still announced once, on its first explored
// tile, and each new region tile once, all in tile id order (a tile's features before its label),
// with marks on both sides of the ranges' bounds.
TEST(PlayerSightTest, AWideExploredMapAnnouncesEachDiscoveryOnceInTileOrder)
{
    class Log : public NotificationListener {
    public:
        using NotificationListener::onMessage;
        void onMessage(const NotificationOccuredMessage<FeatureTypeDiscoveredNotification>& message) override
        {
            entries.push_back("Feature " + message.getNotification().getFeatureType().getName() + " " +
                              std::to_string(message.getNotification().getTile().getID()));
        }
        void onMessage(const NotificationOccuredMessage<RegionDiscoveredNotification>& message) override
        {
            entries.push_back("Region " + std::to_string(message.getNotification().getTile().getID()));
        }
        std::vector<std::string> entries;
    };
    DataDirectory data;
    const std::unique_ptr<TestWorld> made = TestMap::makeWorld(data);
    World& world = made->get();
    constexpr int width = 72;
    constexpr int height = 64;
    TestMap map(world, width, height);
    Player& ada = map.addPlayer("Testers");
    map.addUnit(1, 1, ada, "Trooper");
    map.finish();
    Log log;
    world.getNotificationManager().getListeners().add(log);
    const auto id = [&map](int column, int row) { return map.tile(column, row).getID(); };
    const auto at = [&map](std::uint32_t tile) -> std::pair<int, int> {
        return {static_cast<int>(tile % width), static_cast<int>(tile / width)};
    };
    // Tiles on both sides of the bounds of ranges of 512 ids, and the map's last inner tile.
    const std::vector<std::uint32_t> marked{511 - width, 511, 512, 1023, 1024, 2047, 2600, 4095, 4096,
                                            static_cast<std::uint32_t>(width * (height - 1) - 2)};
    std::vector<std::string> expected;
    std::set<std::string> known;
    const std::vector<std::string> kinds{"Deposit", "Forest", "WireWeed", "Deposit", "Cache", "Grove", "WireWeed", "TestersCity", "Deposit", "Trove"};
    for (std::size_t index = 0; index < marked.size(); ++index) {
        const auto [column, row] = at(marked[index]);
        ASSERT_FALSE(map.tile(column, row).isOnMapEdge()) << marked[index];
        map.addFeature(column, row, kinds[index]);
        const std::string& kind = kinds[index];
        if (kind != "Forest" && kind != "Grove" && known.insert(kind).second) {
            expected.push_back("Feature " + kind + " " + std::to_string(marked[index]));
        }
        if (index % 3 != 1) {
            map.tile(column, row).setLabel("Region " + std::to_string(index));
            expected.push_back("Region " + std::to_string(marked[index]));
        }
    }
    ada.setFogOfWar(false);
    ada.updateVisibility();
    EXPECT_EQ(log.entries, expected);

    // Nothing is new the second time; a new label is, and a known type on a new tile is not.
    log.entries.clear();
    ada.updateVisibility();
    EXPECT_EQ(log.entries, std::vector<std::string>());
    map.tile(30, 30).setLabel("Late");
    map.addFeature(40, 40, "Deposit");
    ada.updateVisibility();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Region " + std::to_string(id(30, 30))}));
    // A look goes again only over the tiles changed since the last: a new type on a tile
    // explored long ago is new, and nothing is the time after.
    log.entries.clear();
    map.addFeature(20, 20, "GrowersCity");
    ada.updateVisibility();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Feature GrowersCity " + std::to_string(id(20, 20))}));
    log.entries.clear();
    ada.updateVisibility();
    EXPECT_EQ(log.entries, std::vector<std::string>());
    // A label that arrives in the tile's own record, as a host's update brings it, is new too.
    Tile& sent = map.tile(35, 35);
    sent.setLabel("Sent");
    ferun::core::Packet packet;
    world.setSerializerState(1, world.getSerializerVersion());
    sent.serialize(packet);
    sent.setLabel("");
    ada.updateVisibility();
    sent.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(sent.getLabel(), "Sent");
    ada.updateVisibility();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Region " + std::to_string(id(35, 35))}));
    world.getNotificationManager().getListeners().remove(log);
}
