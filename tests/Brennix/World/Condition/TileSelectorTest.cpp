#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// The concrete selectors of the map's users bring their own masks; these mask one chosen tile.
template <typename Base>
class Masking : public Base {
public:
    using Base::Base;
    bool isExcluded(const Tile& tile) const override { return &tile == excluded; }
    const Tile* excluded = nullptr;
};

// Every tile scores the same: ties go to the lowest tile id.
class Flat : public Masking<TileSelector> {
public:
    using Masking<TileSelector>::Masking;
    double getScore(const Tile&) const override { return 1.0; }
};

class TileSelectorTest : public testing::Test {
protected:
    TileSelectorTest() : world(TestMap::makeWorld(data)), map(world->get(), 12, 10)
    {
        map.finish();
    }

    World& getWorld() const { return world->get(); }

    std::vector<std::uint32_t> picks(std::uint32_t seed, int count) const
    {
        ferun::core::Random::seed(seed);
        Masking<CenterBiasedTileSelector> selector(getWorld());
        selector.initialize();
        std::vector<std::uint32_t> ids;
        for (int pick = 0; pick < count; ++pick) {
            ids.push_back(selector.select()->getID());
        }
        return ids;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
};

} // namespace

TEST_F(TileSelectorTest, TheSameSeedGivesTheSamePicksSpreadApart)
{
    const std::vector<std::uint32_t> first = picks(11, 8);
    EXPECT_EQ(picks(11, 8), first);
    EXPECT_NE(picks(12, 8), first);
    EXPECT_EQ(std::set<std::uint32_t>(first.begin(), first.end()).size(), first.size()) << "no tile twice";
    // The second pick is never next to the first: the first's neighbours fell to 0.
    const Tile& one = getWorld().getTileManager().get(first[0]);
    const Tile& two = getWorld().getTileManager().get(first[1]);
    EXPECT_GE(one.getDistance(two), 2U);
}

TEST_F(TileSelectorTest, ScoresMasksAndExhaustion)
{
    Flat flat(getWorld());
    flat.excluded = &map.tile(0, 0);
    flat.initialize();
    EXPECT_EQ(flat.getUnmaskedCount(), 12U * 10U - 1U);
    EXPECT_TRUE(flat.isMasked(map.tile(0, 0)));
    // Equal scores: the lowest id that is not masked; its neighbours then fall to 0 or below.
    EXPECT_EQ(flat.select(), &map.tile(1, 0));
    EXPECT_TRUE(flat.isMasked(map.tile(1, 0)));
    flat.setMasked(map.tile(0, 0), false);
    EXPECT_NE(flat.select(), &map.tile(0, 0)) << "beside the last pick, it scores 0";
    for (const Tile* neighbor : map.tile(1, 0).getNeighbors()) {
        if (neighbor != nullptr) {
            EXPECT_LE(flat.getScores()[neighbor->getID()].score, 0.0);
        }
    }
    for (int pick = 2; pick < 12 * 10; ++pick) {
        ASSERT_NE(flat.select(), nullptr) << pick;
    }
    EXPECT_EQ(flat.select(), nullptr);
    EXPECT_EQ(flat.getLastSelected(), TileSelector::none);

    Flat early(getWorld());
    EXPECT_EQ(early.select(), nullptr);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { early.isMasked(map.tile(0, 0)); }),
                                      "Assertion \"tile.getID() < scores.size()\" failed."));

    // The edge factor by ring, and the proximity factor of a player without cities.
    EXPECT_EQ(CenterBiasedTileSelector::getEdgeFactor(map.tile(0, 4)), 0.421875);
    EXPECT_EQ(CenterBiasedTileSelector::getEdgeFactor(map.tile(1, 4)), 0.5625);
    EXPECT_EQ(CenterBiasedTileSelector::getEdgeFactor(map.tile(2, 4)), 0.75);
    EXPECT_EQ(CenterBiasedTileSelector::getEdgeFactor(map.tile(5, 5)), 1.0);
    Player& homeless = map.addPlayer("Testers");
    Masking<NearCityTileSelector> nowhere(homeless);
    EXPECT_EQ(nowhere.getScore(map.tile(5, 5)), 0.0);
}

TEST_F(TileSelectorTest, NearCityScoresPeakAtThePreferredDistance)
{
    Player& player = map.addPlayer("Testers");
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(getWorld(), &player));
    city.setTile(&map.tile(5, 5));
    Masking<NearCityTileSelector> selector(player);
    selector.preferredDistance = 3.0;
    ferun::core::Random::seed(3);
    const Tile& atThree = map.tile(8, 5);
    ASSERT_EQ(atThree.getDistance(map.tile(5, 5)), 3U);
    const double peak = selector.getScore(atThree);
    EXPECT_GE(peak, 0.99);
    EXPECT_LT(peak, 1.0);
    // On the city itself the difference is one preferred distance: half, times the draw.
    const double centre = selector.getScore(map.tile(5, 5));
    EXPECT_GE(centre, 0.5 * 0.99);
    EXPECT_LT(centre, 0.5);
}

TEST_F(TileSelectorTest, RegionsGrowFromTheStartThroughFreeTiles)
{
    ferun::core::Random::seed(5);
    Flat selector(getWorld());
    selector.initialize();
    EXPECT_TRUE(selector.selectRegion(map.tile(5, 5), 0).empty());
    EXPECT_FALSE(selector.isMasked(map.tile(5, 5)));
    const std::vector<Tile*> region = selector.selectRegion(map.tile(5, 5), 7);
    ASSERT_EQ(region.size(), 7U);
    EXPECT_EQ(region.front(), &map.tile(5, 5));
    for (const Tile* tile : region) {
        EXPECT_TRUE(selector.isMasked(*tile));
        EXPECT_LE(tile->getDistance(map.tile(5, 5)), 2U);
    }
    // Hemmed in by masked tiles, a region is its start alone.
    const std::vector<Tile*> alone = selector.selectRegion(map.tile(5, 5), 3);
    EXPECT_EQ(alone, std::vector<Tile*>{&map.tile(5, 5)});
    // The same seed grows the same region.
    ferun::core::Random::seed(5);
    Flat again(getWorld());
    again.initialize();
    again.selectRegion(map.tile(5, 5), 0);
    EXPECT_EQ(again.selectRegion(map.tile(5, 5), 7), region);
}
