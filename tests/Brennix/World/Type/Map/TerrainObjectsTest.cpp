#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using brennix::world::TerrainObjects;
using brennix::world::Vegetation;

namespace {

template <typename Set>
Set load(const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    Set set;
    set.deserialize(*tree.begin());
    return set;
}

std::string failureOf(const std::string& xml)
{
    return ferun::test::anyMessageOf([&] { load<TerrainObjects>(xml); });
}

} // namespace

TEST(TerrainObjects, WeightsAreHundredthsAndTheDrawFollowsThem)
{
    const auto set = load<TerrainObjects>(R"(<rocks material="Rocks/Grey" clusterSizeMin="2" clusterSizeMax="5">
        <meshes>
            <mesh name="Pebble"/>
            <note name="Skipped"/>
            <mesh name="Boulder" weight="3"/>
            <mesh name="Dust" weight="0.004"/>
        </meshes>
    </rocks>)");
    EXPECT_EQ(set.getMeshes(), (std::vector<std::string>{"Pebble", "Boulder", "Dust"}));
    EXPECT_EQ(set.getMeshWeights(), (std::vector<std::int32_t>{100, 300, 0}));
    EXPECT_EQ(set.getTotalWeight(), 400);
    EXPECT_EQ(set.getMaterial(), "Rocks/Grey");
    EXPECT_EQ(set.getClusterSizeMax(), 5);
    EXPECT_EQ(set.getScaleMin(), 1.0);

    // Each draw is one integer in [0, 400) from the thread's engine: below 100 the first mesh,
    // then the second; the third (weight 0) never.
    std::map<std::string, int> counts;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        ferun::core::Random::seed(seed);
        const std::int32_t drawn = ferun::core::Random::getInt(0, 399);
        ferun::core::Random::seed(seed);
        const std::string& mesh = set.getRandomMesh();
        EXPECT_EQ(mesh, drawn < 100 ? "Pebble" : "Boulder") << seed;
        ++counts[mesh];
    }
    EXPECT_EQ(counts.count("Dust"), 0u);
    EXPECT_NEAR(counts["Boulder"] / 400.0, 0.75, 0.08);

    // A set that has nothing to draw fails the assertion the scene checks for.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] {
        load<TerrainObjects>(R"(<decals><meshes><mesh name="Dust" weight="0.004"/></meshes></decals>)").getRandomMesh();
    }), "Assertion \"id\" failed."));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { TerrainObjects().getRandomMesh(); }),
                                      "Assertion \"id\" failed."));
}

TEST(TerrainObjects, WeightsThatCouldNeverBeDrawnRightAreRefused)
{
    struct Case {
        const char* meshes;
        const char* message;
    };
    const Case cases[] = {
        {R"(<mesh name="A" weight="-1"/>)", "Invalid weight \"-1\" of mesh \"A\"."},
        {R"(<mesh name="A" weight="-0.5"/>)", "Invalid weight \"-0.5\" of mesh \"A\"."},
        // 3e7 x 100 does not fit the 32-bit sum.
        {R"(<mesh name="A" weight="30000000"/>)", "Invalid weight \"30000000\" of mesh \"A\"."},
        {R"(<mesh name="A" weight="20000000"/><mesh name="B" weight="2000000"/>)",
         "The mesh weights add up to more than 21474836.47 at mesh \"B\"."},
    };
    for (const Case& test : cases) {
        const std::string message = failureOf(std::string("<rocks><meshes>") + test.meshes + "</meshes></rocks>");
        EXPECT_TRUE(ferun::test::endsWith(message, test.message)) << message;
    }
    // The largest sum that fits is fine.
    EXPECT_EQ(load<TerrainObjects>(R"(<rocks><meshes>
            <mesh name="A" weight="21474836"/><mesh name="B" weight="0.46875"/><mesh name="C" weight="0.015625"/>
        </meshes></rocks>)")
                  .getTotalWeight(),
              2147483647);
    // Cluster sizes are how many objects the scene draws at each of a tile's places.
    for (const char* sizes : {R"(clusterSizeMin="-1")", R"(clusterSizeMin="4" clusterSizeMax="3")", R"(clusterSizeMax="33")"}) {
        const std::string message = failureOf(std::string("<rocks ") + sizes + "/>");
        EXPECT_NE(message.find("Invalid cluster sizes"), std::string::npos) << sizes << ": " << message;
    }
    EXPECT_EQ(load<TerrainObjects>(R"(<rocks clusterSizeMin="32" clusterSizeMax="32"/>)").getClusterSizeMax(), 32);
    // Not a number, or no name: the tree's own errors.
    EXPECT_NE(failureOf(R"(<rocks><meshes><mesh name="A" weight="heavy"/></meshes></rocks>)").find("conversion"),
              std::string::npos);
    EXPECT_NE(failureOf(R"(<rocks><meshes><mesh weight="1"/></meshes></rocks>)").find("No such node"), std::string::npos);
}

TEST(TerrainObjects, MergingKeepsTheLastMeshesMaterialAndRanges)
{
    const auto withMeshes = load<TerrainObjects>(
        R"(<trees material="Pine" clusterSizeMax="3" scaleMax="2" densityModifier="4"><meshes><mesh name="A"/><mesh name="B" weight="2"/></meshes></trees>)");
    const auto rangesOnly = load<TerrainObjects>(R"(<trees clusterSizeMin="1" clusterSizeMax="5"/>)");
    TerrainObjects merged;
    withMeshes.mergeInto(merged);
    rangesOnly.mergeInto(merged);
    EXPECT_EQ(merged.getMeshes(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(merged.getTotalWeight(), 300);
    EXPECT_EQ(merged.getMaterial(), "Pine");
    EXPECT_EQ(merged.getClusterSizeMin(), 1);
    EXPECT_EQ(merged.getClusterSizeMax(), 5);
    EXPECT_EQ(merged.getScaleMax(), 1.0);
    EXPECT_EQ(merged.getDensityModifier(), 1.0);
    EXPECT_EQ(withMeshes.getDensityModifier(), 4.0);

    // A vegetation merges its bushes and trees apart; keys it does not know pass in silence,
    // those of a set only warn.
    ferun::test::LogCapture log;
    const auto first = load<Vegetation>(
        R"(<vegetation><bushes><meshes><mesh name="Fern"/></meshes></bushes><flowers/><trees><meshes><mesh name="Oak"/></meshes></trees></vegetation>)");
    const auto second = load<Vegetation>(R"(<vegetation><trees colour="red"><meshes><mesh name="Pine"/></meshes></trees></vegetation>)");
    Vegetation combined;
    first.mergeInto(combined);
    second.mergeInto(combined);
    EXPECT_EQ(combined.getBushes().getMeshes(), (std::vector<std::string>{"Fern"}));
    EXPECT_EQ(combined.getTrees().getMeshes(), (std::vector<std::string>{"Pine"}));
    EXPECT_EQ(ferun::test::getWarnings(log), (std::vector<std::string>{"Invalid node \"colour\"."}));
}
