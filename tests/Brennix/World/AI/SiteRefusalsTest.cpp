#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/AI/SiteRefusals.h"
#include "Brennix/World/AI/ThreatSources.h"
#include "Brennix/World/AI/TileRecordPass.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class SiteRefusalsTest : public testing::Test {
protected:
    SiteRefusalsTest() : world(TestMap::makeWorld(data)), map(getWorld(), 24, 16)
    {
        computer = &map.addPlayer("Alpha", true);
        computer->setDifficulty(1);
        enemy = &map.addPlayer("Alpha", true);
        enemy->setTeam(2);
        // Ground with building slots, so that the land with a deposit near is a site.
        for (int row = 1; row + 1 < 16; ++row) {
            for (int column = 1; column + 1 < 24; ++column) {
                map.addFeature(column, row, "Plain");
            }
        }
        map.finish();
        computer->getStrategy().resizeTileData();
    }

    World& getWorld() const { return world->get(); }
    ai::PlayerStrategy& strategy() const { return computer->getStrategy(); }

    City& found(int column, int row, Player& owner) const
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    }

    void move(Unit& unit, int column, int row) const
    {
        unit.getTile().setUnit(nullptr);
        unit.setTile(&map.tile(column, row));
        map.tile(column, row).setUnit(&unit);
    }

    // The pass of the records as the computer players' pass makes it, with the map's facts: it
    // keeps the refusals.
    void pass() const
    {
        const std::lock_guard<std::mutex> lock(strategy().getMutex());
        ai::ThreatSources threats;
        threats.reset(getWorld().getTileManager());
        CitySiteSurvey::MapFacts facts;
        facts.read(getWorld().getTileManager());
        ai::TileRecordPass records(strategy(), {}, &threats, &facts);
        const std::size_t count = records.begin();
        std::vector<double> yields;
        records.setRecords(0, count, yields);
        records.setSurroundings(0, count);
        records.end();
    }

    // Every entry of every record, by tile id.
    auto snapshot() const
    {
        std::vector<std::tuple<double, double, double, double, double, double, double, double, double, bool, double,
                               double, bool, std::uint32_t>>
            records;
        getWorld().getTileManager().forEach([&](const Tile& tile) {
            const ai::TileData& record = strategy().getTileData(tile);
            records.emplace_back(record.targetable, record.safety, record.outpostValue, record.citySiteScore,
                                 record.enemyStrength, record.enemyStrengthNearby, record.explorationValue,
                                 record.stagingValue, record.markProximity, record.needsAttention, record.ownStrength,
                                 record.ownStrengthNearby, record.synapseLinked, record.claimant);
        });
        return records;
    }

    std::size_t countRefused() const
    {
        std::size_t count = 0;
        getWorld().getTileManager().forEach(
            [&](const Tile& tile) { count += strategy().getSiteRefusals().isRefused(tile.getID()) ? 1 : 0; });
        return count;
    }

    // Of the explored tiles, whose records the passes set.
    std::size_t countSites() const
    {
        std::size_t count = 0;
        getWorld().getTileManager().forEach(
            [&](const Tile& tile) { count += computer->hasExplored(tile) && strategy().getTileData(tile).citySiteScore > 0.0 ? 1 : 0; });
        return count;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* computer = nullptr;
    Player* enemy = nullptr;
};

} // namespace

TEST_F(SiteRefusalsTest, KeptRefusalsGiveTheRecordsOfAWholeRewriteAsTheMapChanges)
{
    found(5, 5, *computer);
    found(19, 11, *enemy);
    Unit& own = map.addUnit(8, 8, *computer, "Alpha/Trooper");
    Unit& foe = map.addUnit(14, 4, *enemy, "Alpha/Trooper");
    map.addFeature(10, 6, "Deposit");
    Feature* added = nullptr;

    struct Step {
        std::string name;
        std::function<void()> change;
        // The step makes or unmakes a site: the refusals it forgets matter.
        bool sitesChange;
    };
    const std::vector<Step> steps = {
        {"the first pass", [] {}, false},
        {"nothing changed", [] {}, false},
        {"units move", [&] { move(own, 9, 9); move(foe, 13, 5); }, false},
        {"a deposit appears", [&] { added = &map.addFeature(15, 8, "Deposit"); }, true},
        {"a city takes the land around it", [&] { found(16, 9, *computer); }, true},
        {"the deposit is gone", [&] { map.tile(15, 8).removeFeature(*added); }, false},
        // The sites around the first deposit know of it no longer, then again.
        {"land is unexplored", [&] { computer->setExplored(map.tile(10, 6), false); }, true},
        {"and explored again", [&] { computer->setExplored(map.tile(10, 6), true); }, true},
        {"the height of a tile changes", [&] { map.setLevel(11, 7, 1); }, true},
        {"the map is loaded", [&] {
             getWorld().getAI().initialize();
             EXPECT_EQ(countRefused(), 0u);
         }, false},
    };
    std::size_t sites = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        pass();
        const auto kept = snapshot();
        const std::size_t forgotten = strategy().getSiteRefusals().getForgotten();
        const std::size_t refused = countRefused();
        // The whole rewrite: the update without the map's facts keeps no refusal.
        const ai::SiteRefusals refusals = strategy().getSiteRefusals();
        strategy().setTileData();
        EXPECT_EQ(kept, snapshot());
        EXPECT_EQ(countRefused(), 0u);
        strategy().getSiteRefusals() = refusals;

        // Most tiles are refused by the tiles, and a change forgets those around it only.
        EXPECT_GT(refused, getWorld().getTileManager().getAllocatedSize() / 4);
        if (step.name == "nothing changed") {
            EXPECT_EQ(forgotten, 0u);
        } else if (step.name != "the first pass" && step.name != "the map is loaded") {
            EXPECT_GT(forgotten, 0u);
            EXPECT_LT(forgotten, refused / 2);
        }
        const std::size_t now = countSites();
        if (step.sitesChange) {
            EXPECT_NE(now, sites);
        }
        sites = now;
    }
}
