#include "Brennix/World/Map/TileYieldTerms.h"

#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A shrine feeds its tile better only while no unit stands there, and a spring the tiles around
// it likewise: folds that ask about more than the tile's features. A temple takes two of its
// tile's building slots from one faction alone. An orchard feeds the tiles around it better
// whoever asks.
class TileYieldTermsTest : public testing::Test {
protected:
    TileYieldTermsTest() : world(TestMap::makeWorld(withTypes(data))), map(getWorld(), 16, 12)
    {
        testers = &map.addPlayer("Testers", true);
        growers = &map.addPlayer("Growers", true);
        // Ground with building slots everywhere, a few deposits: land near a deposit is a site.
        for (int row = 1; row + 1 < 12; ++row) {
            for (int column = 1; column + 1 < 16; ++column) {
                map.addFeature(column, row, "Plain");
            }
        }
        map.addFeature(5, 5, "Deposit");
        map.addFeature(10, 6, "Deposit");
        map.addFeature(6, 7, "Orchard");
        map.addFeature(10, 5, "Shrine");
        map.addFeature(5, 4, "Temple");
        map.addFeature(11, 8, "Spring");
        map.addFeature(7, 4, "WireWeed");
    }

    static const DataDirectory& withTypes(const DataDirectory& directory)
    {
        directory.write("Features/Shrine.xml", R"(<feature category="None">
	<modifiers><modifier><conditions><tile><noUnit/></tile></conditions><effects><food mul="0.5"/></effects></modifier></modifiers>
</feature>)");
        directory.write("Features/Spring.xml", R"(<feature category="None">
	<areas><area affects="Tile" radius="1" excludeRadius="0"><modifiers><modifier><conditions><tile><noUnit/></tile></conditions><effects><food mul="0.5"/></effects></modifier></modifiers></area></areas>
</feature>)");
        directory.write("Features/Temple.xml", R"(<feature category="None">
	<modifiers><modifier><conditions><player><faction name="Testers"/></player></conditions><effects><buildingSlots add="-2"/></effects></modifier></modifiers>
</feature>)");
        directory.write("Features/Orchard.xml", R"(<feature category="None">
	<areas><area affects="Tile" radius="1" excludeRadius="0"><modifiers><modifier><effects><food mul="0.5"/></effects></modifier></modifiers></area></areas>
</feature>)");
        return directory;
    }

    World& getWorld() const { return world->get(); }

    // A unit steps from its tile to another as a move leaves them.
    void step(Unit& unit, int column, int row) const
    {
        unit.getTile().setUnit(nullptr);
        unit.setTile(&map.tile(column, row));
        map.tile(column, row).setUnit(&unit);
    }

    void addTrait(Tile& tile) const
    {
        tile.getTraits().add(std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Mire"), nullptr));
    }

    // Every tile's city-site score for the player, once read off the tiles and once with the
    // map's facts (and their kept folds) as the computer players' passes score.
    std::vector<std::pair<double, double>> scores(Player& player, const CitySiteSurvey::MapFacts& facts) const
    {
        std::vector<double> yields(getWorld().getTileManager().getAllocatedSize(), std::numeric_limits<double>::quiet_NaN());
        CitySiteSurvey off(player, nullptr);
        CitySiteSurvey with(player, &yields, &facts);
        std::vector<std::pair<double, double>> both;
        getWorld().getTileManager().forEach([&](const Tile& tile) { both.emplace_back(off.score(tile), with.score(tile)); });
        return both;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* testers = nullptr;
    Player* growers = nullptr;
};

} // namespace

TEST_F(TileYieldTermsTest, SharedTermsWeighToEachPlayersOwnYieldsAndOnlyFoldsThatAskNoOneAreShared)
{
    map.finish();
    addTrait(map.tile(3, 9));
    const struct {
        int column;
        int row;
        bool shared;
        const char* why;
    } cases[] = {
        {3, 3, true, "plain ground"},
        {5, 5, true, "a deposit"},
        {6, 6, true, "beside an orchard, whose area asks nothing"},
        {7, 4, true, "wire weed"},
        {10, 5, false, "a shrine asks whether a unit stands there"},
        {10, 8, false, "beside a spring, whose area asks the same"},
        {3, 9, false, "a trait, whose activity asks about players"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(TileYieldTerms::isShared(map.tile(entry.column, entry.row)), entry.shared) << entry.why;
    }
    map.addFeature(10, 5, "Deposit");
    EXPECT_TRUE(TileYieldTerms::isShared(map.tile(10, 5))) << "a deposit alone gives a tile's yields";

    // Weighed for factions that use different kinds, the shared terms give each tile's yield to
    // the bit.
    std::size_t shared = 0;
    getWorld().getTileManager().forEach([&](const Tile& tile) {
        if (tile.getLevel() < 2 || !TileYieldTerms::isShared(tile)) {
            return;
        }
        ++shared;
        const TileYieldTerms terms(tile);
        const bool deposit = tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr;
        const bool wireWeed = tile.getFeatureByCategory(FeatureCategory::WireWeed) != nullptr;
        for (const Player* player : {testers, growers}) {
            EXPECT_EQ(terms.getYield(TileYieldTerms::getWeighing(*player), deposit, wireWeed), tile.getResourceYield(*player)) << tile.getCoordinatesText();
        }
    });
    EXPECT_GT(shared, 100u);
}

TEST_F(TileYieldTermsTest, KeptFoldsFollowEveryChangeOfTheMapBetweenReads)
{
    Unit* walker = &map.addUnit(3, 9, *testers, "Trooper");
    map.finish();
    CitySiteSurvey::MapFacts facts;
    Feature* orchard = nullptr;
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the first read", [] {}},
        {"an orchard beside a site", [&] { orchard = &map.addFeature(4, 6, "Orchard"); }},
        {"a unit onto the shrine and beside the spring", [&] {
             step(*walker, 10, 5);
             step(map.addUnit(3, 3, *growers, "Trooper"), 11, 7);
         }},
        {"a deposit gone", [&] { getWorld().getFeatureManager().take(map.tile(10, 6).getFeatureByCategory(FeatureCategory::Resource)->getID()); }},
        {"the orchard turned to a deposit", [&] { orchard->setType(&getWorld().getFeatureTypeManager().get("Deposit"), nullptr); }},
        {"a trait on a tile", [&] { addTrait(map.tile(6, 4)); }},
        {"a site's ground gone", [&] { getWorld().getFeatureManager().take(map.tile(5, 6).getFeatureByCategory(FeatureCategory::Ground)->getID()); }},
    };
    for (const auto& step : changes) {
        step.apply();
        facts.read(getWorld().getTileManager());
        std::size_t sites = 0;
        for (Player* player : {testers, growers}) {
            for (const auto& [off, with] : scores(*player, facts)) {
                EXPECT_EQ(with, off) << step.change;
                sites += off > 0.0 ? 1 : 0;
            }
        }
        EXPECT_GT(sites, 0u) << step.change;
    }
}
