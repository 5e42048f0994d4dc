#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Model/FeatureModel.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <map>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::FeatureCategory;
using brennix::world::FeatureType;
using brennix::world::RewardType;

namespace {

class FeatureTypeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Features/Shrine.xml", R"(<feature category="HolySite" ambientSound="Ambient/Shrine" ambientSoundLayer="4"
                ambientSoundPriority="7" audioEffectSystem="Chimes" explorable="1" exploreCooldown="5" removeOnExplore="1">
            <ground channel="6"/>
            <model>
                <simpleModel mesh="First"/>
                <simpleModel mesh="Second"/>
            </model>
            <decals><meshes><mesh name="FirstDecal"/></meshes></decals>
            <decals><meshes><mesh name="SecondDecal"/></meshes></decals>
            <items>
                <item type="Medkit"/>
                <offer type="Relic"/>
            </items>
            <rewards>
                <ore amount="20"/>
                <research amount="10"/>
                <experience/>
            </rewards>
            <traits>
                <trait name="Hero" requiredUpgrade="Alpha/Smelting"/>
                <trait name="Melee" requiredUpgrade="Alpha/Ballistics"/>
            </traits>
            <modifiers><modifier requiredUpgrade="Alpha/Irrigation"/></modifiers>
        </feature>)");
        mod->write("Features/Plain.xml", R"(<feature audioEffectSystem="" exploreConditions=""/>)");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        world = std::make_unique<TestWorld>(options);
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const FeatureType& feature(const std::string& name)
    {
        return (*world)->getFeatureTypeManager().get(name, false);
    }

    static std::string failureOf(const std::string& definition)
    {
        const std::vector<std::string> chain = TestWorld::loadFailureWith("Features/Broken.xml", definition);
        return chain.empty() ? "(loaded)" : chain.back();
    }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<DataDirectory> FeatureTypeTest::mod;
std::unique_ptr<TestWorld> FeatureTypeTest::world;

} // namespace

TEST_F(FeatureTypeTest, CategoriesKeepTheirNumbersAndExactWords)
{
    const std::pair<const char*, int> categories[] = {
        {"None", 0},        {"Bedrock", 1},      {"Brush", 2},         {"Building", 3},   {"Forest", 4},
        {"GravityWaves", 5}, {"Ground", 6},      {"HolySite", 7},      {"HegemonRuins", 8}, {"LightBrush", 9},
        {"OssurnTomb", 10}, {"ZuboidFungus", 11}, {"Resource", 12},    {"River", 13},     {"Rocks", 14},
        {"Outpost", 15},    {"WireWeed", 16},
    };
    for (const auto& [text, value] : categories) {
        EXPECT_EQ(static_cast<int>(FeatureType::getCategory(text)), value) << text;
    }
    for (const char* text : {"forest", "Forests", "", " Forest"}) {
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { FeatureType::getCategory(text); }),
                                          std::string("Invalid category: \"") + text + "\"."))
            << text;
    }
    EXPECT_EQ(feature("Plain").getCategory(), FeatureCategory::None);
}

TEST_F(FeatureTypeTest, KeysSoundsAndTheLastModelAndSetOfAKind)
{
    const FeatureType& shrine = feature("Shrine");
    EXPECT_EQ(shrine.getCategory(), FeatureCategory::HolySite);
    EXPECT_EQ(shrine.getAmbientSound(), "Ambient/Shrine");
    EXPECT_EQ(shrine.getAmbientSoundLayer(), 4);
    EXPECT_EQ(shrine.getAmbientSoundPriority(), 7);
    EXPECT_EQ(shrine.getAudioEffectSystem(), "EffectSystems/Chimes");
    EXPECT_EQ(feature("Plain").getAudioEffectSystem(), "");
    ASSERT_TRUE(shrine.getGround().has_value());
    EXPECT_EQ(*shrine.getGround(), 6);
    EXPECT_FALSE(feature("Plain").getGround().has_value());
    ASSERT_NE(shrine.getModel(), nullptr);
    EXPECT_EQ(shrine.getModel()->getMesh(), "Second");
    ASSERT_NE(shrine.getDecals(), nullptr);
    EXPECT_EQ(shrine.getDecals()->getMeshes(), (std::vector<std::string>{"SecondDecal"}));
    EXPECT_EQ(shrine.getRocks(), nullptr);
    // Every element of "items" names an item type, whatever it is called.
    ASSERT_EQ(shrine.getItems().size(), 2u);
    EXPECT_EQ(shrine.getItems()[1]->getName(), "Relic");
    EXPECT_TRUE(shrine.isExplorable());
    EXPECT_EQ(shrine.getExploreCooldown(), 5);
    EXPECT_TRUE(shrine.isRemoveOnExplore());
    EXPECT_EQ(shrine.getExploreConditions(), nullptr);
    // Conditions alone make nothing explorable.
    EXPECT_FALSE(feature("Plain").isExplorable());
    EXPECT_NE(feature("Plain").getExploreConditions(), nullptr);
}

TEST_F(FeatureTypeTest, BadValuesFailTheLoadNamingThem)
{
    struct Case {
        const char* definition;
        const char* message;
    };
    const Case cases[] = {
        {R"(<feature ambientSoundLayer="5"/>)", "ambientSoundLayer=\"5\" not allowed, max is 4."},
        {R"(<feature ambientSoundLayer="-1"/>)", "ambientSoundLayer=\"4294967295\" not allowed, max is 4."},
        {R"(<feature category="forest"/>)", "Invalid category: \"forest\"."},
        {R"(<feature><model><castle/></model></feature>)", "Invalid feature model \"castle\"."},
        {R"(<feature><rewards><gold/></rewards></feature>)", "Unknown reward \"gold\"."},
        {R"(<feature><rewards><ore amount="5" amountVariation="-1"/></rewards></feature>)",
         "Invalid amountVariation \"-1\": it must not be negative."},
        {R"(<feature><rewards><ore><when/></ore></rewards></feature>)", "Invalid element \"when\"."},
        {R"(<feature><items><item type="Nothing"/></items></feature>)", "\"Nothing\" does not exist."},
        {R"(<feature height="3"/>)", "Invalid node \"height\"."},
        {R"(<feature><rocks><meshes><mesh name="A" weight="-2"/></meshes></rocks></feature>)",
         "Invalid weight \"-2\" of mesh \"A\"."},
    };
    for (const Case& test : cases) {
        const std::string message = failureOf(test.definition);
        EXPECT_TRUE(ferun::test::endsWith(message, test.message)) << test.definition << "\n" << message;
    }
    EXPECT_NE(failureOf(R"(<feature><ground/></feature>)").find("No such node"), std::string::npos);
}

TEST_F(FeatureTypeTest, ExploreRewardsAreDrawnByWeightFromThoseTheUnitAccepts)
{
    const FeatureType& shrine = feature("Shrine");
    ASSERT_EQ(shrine.getRewards().size(), 3u);
    const RewardType& ore = *shrine.getRewards()[0];
    const RewardType& research = *shrine.getRewards()[1];
    const auto all = [](const RewardType&) { return true; };
    const auto none = [](const RewardType&) { return false; };
    EXPECT_TRUE(shrine.pickExploreRewards(none).empty());
    EXPECT_TRUE(feature("Plain").pickExploreRewards(all).empty());

    // Three rewards of weight 100: one integer draw in [0, 300) picks in list order, then the
    // amount is drawn (a fixed amount still takes its draw).
    std::map<const RewardType*, int> counts;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        ferun::core::Random::seed(seed);
        const std::uint64_t drawn = ferun::core::Random::getInt(std::uint64_t(0), std::uint64_t(299));
        ferun::core::Random::seed(seed);
        const auto picked = shrine.pickExploreRewards(all);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0].second, shrine.getRewards()[drawn / 100].get()) << seed;
        ++counts[picked[0].second];
    }
    EXPECT_EQ(counts.size(), 3u);
    // Only the accepted ones take part.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        ferun::core::Random::seed(seed);
        const auto picked = shrine.pickExploreRewards([&](const RewardType& reward) { return &reward != &ore; });
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_NE(picked[0].second, &ore);
    }
    const auto onlyResearch = shrine.pickExploreRewards([&](const RewardType& reward) { return &reward == &research; });
    ASSERT_EQ(onlyResearch.size(), 1u);
    EXPECT_EQ(onlyResearch[0].first, 10.0);
}

TEST_F(FeatureTypeTest, PropertiesAndUpgradesComeFromTheInnateTraits)
{
    const FeatureType& shrine = feature("Shrine");
    const auto& traits = (*world)->getTraitTypeManager();
    const auto section = [](const brennix::world::TraitType& trait) {
        return "<style name='Heading'/>" + trait.getIconText(20, "") + " " + trait.getLocalizedName() +
               "<style name='Default'/><br/>" + trait.getProperties(brennix::world::ModifierParameters::getDefault());
    };
    EXPECT_EQ(shrine.getProperties(brennix::world::ModifierParameters::getDefault()),
              section(traits.get("Hero", false)) + "<br/><nbsp/><br/>" + section(traits.get("Melee", false)));
    EXPECT_EQ(feature("Plain").getProperties(brennix::world::ModifierParameters::getDefault()), "");

    // The modifier's upgrade does not count; the traits' do, in name order.
    const auto& upgrades = (*world)->getUpgradeManager();
    EXPECT_EQ(shrine.getRequiredUpgrades(),
              (std::vector<const brennix::world::Upgrade*>{&upgrades.get("Alpha/Ballistics", false),
                                                            &upgrades.get("Alpha/Smelting", false)}));
    EXPECT_TRUE(feature("Plain").getRequiredUpgrades().empty());
}

TEST_F(FeatureTypeTest, TheProjectsFeaturesCarryTheirRulesAndScenery)
{
    const std::map<std::string, FeatureCategory> categories = {
        {"AlphaCity", FeatureCategory::Building}, {"BetaCity", FeatureCategory::Building},
        {"NeutralCity", FeatureCategory::Building}, {"Forest", FeatureCategory::Forest},
        {"Brush", FeatureCategory::Brush},         {"LightBrush", FeatureCategory::LightBrush},
        {"Outpost", FeatureCategory::Outpost},     {"OreField", FeatureCategory::Resource},
        {"WireWeed", FeatureCategory::WireWeed},   {"Bedrock", FeatureCategory::Bedrock},
        {"Ruin", FeatureCategory::HegemonRuins},
    };
    for (const auto& [name, category] : categories) {
        const FeatureType& type = feature(name);
        EXPECT_EQ(type.getCategory(), category) << name;
        ASSERT_NE(type.getModel(), nullptr) << name;
        // Every authored feature scatters something to draw from.
        const bool scenery = (type.getDecals() != nullptr && type.getDecals()->getTotalWeight() > 0) ||
                             (type.getRocks() != nullptr && type.getRocks()->getTotalWeight() > 0) ||
                             (type.getVegetation() != nullptr && type.getVegetation()->getBushes().getTotalWeight() > 0);
        EXPECT_TRUE(scenery) << name;
        EXPECT_EQ(type.isBlockingSight(), name == "Forest") << name;
        EXPECT_EQ(type.isExplorable(), name == "Ruin") << name;
        // Forest and wire weed slow whoever crosses them; the rest cost the plain step.
        const bool slowing = name == "Forest" || name == "WireWeed";
        EXPECT_DOUBLE_EQ(type.getAttributeValue<brennix::world::attribute::MovementCost>(1.0), slowing ? 2.0 : 1.0)
            << name;
    }
    const FeatureType& ore = feature("OreField");
    EXPECT_DOUBLE_EQ(ore.getAttributeValue<brennix::world::attribute::Ore>(0.0), 2.0);
    EXPECT_DOUBLE_EQ(ore.getAttributeValue<brennix::world::attribute::BuildingSlots>(0.0), 1.0);
    const FeatureType& ruin = feature("Ruin");
    EXPECT_GT(ruin.getExploreCooldown(), 0);
    EXPECT_EQ(ruin.getRewards().size(), 5u);
    EXPECT_EQ(ruin.getItems().size(), 2u);
    EXPECT_EQ(feature("Forest").getVegetation()->getTrees().getMeshes().size(), 3u);
}
