#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/UnitSpawner.h"
#include "Brennix/World/UnitSpecifications.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

using brennix::test::TestWorld;
using brennix::world::UnitSpawner;
using brennix::world::UnitSpecification;
using brennix::world::UnitSpecifications;

namespace {

UnitSpecifications listOf(brennix::world::World& world, const std::vector<std::string>& counts)
{
    UnitSpecifications list(world);
    for (const std::string& count : counts) {
        const auto tree = brennix::test::parseXML("<unit type=\"Neutral/Beast\" count=\"" + count + "\" token=\"T" +
                                                  std::to_string(list.size()) + "\"/>");
        UnitSpecification specification(world);
        specification.deserialize(*tree.begin());
        list.add(specification);
    }
    return list;
}

std::map<std::int32_t, std::uint32_t> weightsOf(const std::vector<std::uint32_t>& counts)
{
    std::map<std::int32_t, std::uint32_t> weights;
    for (std::size_t position = 0; position < counts.size(); ++position) {
        weights[static_cast<std::int32_t>(position)] = counts[position];
    }
    return weights;
}

} // namespace

TEST(UnitSpawner, ListsSetTheWeightsAndTheTilesAskedFor)
{
    TestWorld world;
    brennix::world::Player player(world.get());
    struct Case {
        std::vector<std::string> counts;
        std::int32_t requiredTiles;
        std::uint64_t totalWeight;
    };
    const Case cases[] = {
        {{}, 1, 0},
        {{"2", "3"}, 6, 5},
        {{"0"}, 1, 0},
        {{"10", "10"}, 12, 20},
        // Counts near the top of 32 bits: the sums neither wrap nor turn negative.
        {{"4294967295", "4294967295"}, 12, 2 * 4294967295ull},
    };
    for (const Case& test : cases) {
        const UnitSpecifications list = listOf(world.get(), test.counts);
        const UnitSpawner spawner(player, list);
        EXPECT_EQ(spawner.getRequiredTileCount(), test.requiredTiles) << test.counts.size();
        EXPECT_EQ(spawner.getTotalWeight(), test.totalWeight) << test.counts.size();
        std::vector<std::uint32_t> counts;
        for (const std::string& count : test.counts) {
            counts.push_back(static_cast<std::uint32_t>(std::stoul(count)));
        }
        EXPECT_EQ(spawner.getWeights(), weightsOf(counts));
    }

    // A shorter list replacing a longer one leaves no weight behind that a pick could land on.
    const UnitSpecifications longer = listOf(world.get(), {"1", "1", "5"});
    const UnitSpecifications shorter = listOf(world.get(), {"2"});
    UnitSpawner spawner(player, longer);
    spawner.setSpecifications(shorter);
    EXPECT_EQ(spawner.getWeights(), weightsOf({2}));
    EXPECT_EQ(spawner.getTotalWeight(), 2u);
    EXPECT_EQ(spawner.getRequiredTileCount(), 3);
    for (int draw = 0; draw < 50; ++draw) {
        EXPECT_EQ(&spawner.pickSpecification(), &shorter[0]);
    }
}

TEST(UnitSpawner, PicksFollowTheCountsAndTheSeed)
{
    TestWorld world;
    brennix::world::Player player(world.get());
    const UnitSpecifications list = listOf(world.get(), {"1", "0", "3"});
    const UnitSpawner spawner(player, list);
    const auto draw = [&](std::uint32_t seed) {
        ferun::core::Random::seed(seed);
        std::vector<std::string> tokens;
        for (int pick = 0; pick < 4000; ++pick) {
            tokens.push_back(spawner.pickSpecification().getToken());
        }
        return tokens;
    };
    const std::vector<std::string> tokens = draw(7);
    std::map<std::string, int> counts;
    for (const std::string& token : tokens) {
        ++counts[token];
    }
    EXPECT_EQ(counts.count("T1"), 0u); // Count 0: never chosen.
    EXPECT_NEAR(counts["T2"] / 4000.0, 0.75, 0.03);
    EXPECT_EQ(draw(7), tokens); // One seed, one sequence.

    // Ranks come from the whole range, both ends included.
    const auto tree = brennix::test::parseXML(R"(<unit type="Neutral/Beast" rankMin="1" rankMax="3"/>)");
    UnitSpecification ranked(world.get());
    ranked.deserialize(*tree.begin());
    std::map<std::uint32_t, int> ranks;
    for (int pick = 0; pick < 600; ++pick) {
        ++ranks[UnitSpawner::drawRank(ranked)];
    }
    EXPECT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks.begin()->first, 1u);
    EXPECT_EQ(ranks.rbegin()->first, 3u);

    // Nothing to pick from: no list, an empty one, or counts of 0.
    UnitSpawner empty(player);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { empty.pickSpecification(); }),
                                      "Assertion \"specifications\" failed."));
    const UnitSpecifications zeros = listOf(world.get(), {"0", "0"});
    empty.setSpecifications(zeros);
    EXPECT_TRUE(
        ferun::test::endsWith(ferun::test::messageOf([&] { empty.pickSpecification(); }), "Assertion \"id\" failed."));
}
