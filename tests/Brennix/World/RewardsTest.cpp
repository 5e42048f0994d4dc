#include "Brennix/World/ItemType.h"
#include "Brennix/World/Rewards.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/UnitType.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using brennix::test::TestWorld;
using brennix::world::RewardFactory;
using brennix::world::RewardType;

namespace {

class RewardsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        world = std::make_unique<TestWorld>();
        // The middle pace and resource costs: costs as written.
        (*world)->getWorldParameters().getModifierOptions("paces").setActiveByID(2);
        (*world)->getWorldParameters().getModifierOptions("resourceCosts").setActiveByID(2);
    }
    static void TearDownTestSuite() { world.reset(); }

    static std::unique_ptr<RewardType> reward(const std::string& xml)
    {
        const auto tree = brennix::test::parseXML(xml);
        return RewardFactory::create(world->get(), *tree.begin());
    }

    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<TestWorld> RewardsTest::world;

} // namespace

TEST_F(RewardsTest, KindsWeightsAndAmounts)
{
    const auto biomass = reward(R"(<biomass amount="40" amountVariation="10"/>)");
    EXPECT_EQ(biomass->getWeight(), 100);
    EXPECT_EQ(biomass->getConditions(), nullptr);
    // A quest stage (turn 0) delivers in [30, 50); an explore reward's top grows with the turn,
    // up to four times the variation from turn 200 on.
    ferun::core::Random::seed(11);
    double low = 100.0;
    double high = 0.0;
    for (int draw = 0; draw < 2000; ++draw) {
        const double amount = biomass->rollAmount(0);
        low = std::min(low, amount);
        high = std::max(high, amount);
    }
    EXPECT_GE(low, 30.0);
    EXPECT_LT(high, 50.0);
    EXPECT_GT(high, 49.0);
    double highLate = 0.0;
    for (int draw = 0; draw < 2000; ++draw) {
        highLate = std::max(highLate, biomass->rollAmount(400));
    }
    EXPECT_LT(highLate, 80.0);
    EXPECT_GT(highLate, 75.0);
    EXPECT_EQ(reward("<research/>")->rollAmount(150), 1.0);

    // Items are the rarer the dearer they are in influence; units are rare.
    EXPECT_EQ(reward(R"(<item type="Medkit"/>)")->getWeight(), 80);
    EXPECT_EQ(reward(R"(<item type="Relic"/>)")->getWeight(), 40);
    EXPECT_EQ(reward(R"(<unit type="Neutral/Beast" level="2" token="Pet"/>)")->getWeight(), 1);
    EXPECT_EQ(reward(R"(<upgrade name="Alpha/Smelting"/>)")->getWeight(), 100);
    const auto trait = reward(R"(<unitTrait name="Veteran" duration="3"/>)");
    EXPECT_EQ(dynamic_cast<const brennix::world::TraitRewardType&>(*trait).getDuration(), 3.0);
    EXPECT_NE(reward(R"(<playerTrait name="Hero"><conditions/></playerTrait>)")->getConditions(), nullptr);

    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<gold/>", "Unknown reward \"gold\"."},
        {R"(<ore><bonus/></ore>)", "Invalid element \"bonus\"."},
        {R"(<ore amountVariation="-3"/>)", "Invalid amountVariation \"-3\": it must not be negative."},
        {"<item/>", "No such node (<xmlattr>.type)"},
        {R"(<upgrade name="Alpha/Nothing"/>)", "\"Alpha/Nothing\" does not exist."},
    };
    for (const Case& test : cases) {
        const std::string message = ferun::test::anyMessageOf([&] { reward(test.xml); });
        EXPECT_TRUE(ferun::test::endsWith(message, test.message)) << message;
    }
}

TEST_F(RewardsTest, DescriptionsAndTheTextOfADeliveredReward)
{
    ferun::core::Language& language = (*world).getApplication().getLanguage();
    language.set("Attributes/OreIcon", "<ore-icon/>");
    language.set("Attributes/Ore", "ORE");
    language.set("Notifications/PlayerWon", "Victory");
    const auto ore = reward("<ore/>");
    EXPECT_EQ(ore->getDescription(), "<ore-icon/> ore");
    EXPECT_EQ(reward("<experience/>")->getDescription(), "experience");
    EXPECT_EQ(reward("<victory/>")->getDescription(),
              "<icon texture='Icons/Notifications/PlayerWon' height='20'/> Victory");
    EXPECT_EQ(reward(R"(<item type="Medkit"/>)")->getDescription(),
              "<icon texture='Icons/Items/Medkit' height='20'/> <style color='GUI/Uncommon'/>Medkit<style color='Default'/>");
    EXPECT_EQ(brennix::world::getRewardText(1.4, *ore), "<ore-icon/> ore");
    EXPECT_EQ(brennix::world::getRewardText(0.2, *ore), "<ore-icon/> ore");
    EXPECT_EQ(brennix::world::getRewardText(-7.0, *ore), "<ore-icon/> ore");
    EXPECT_EQ(brennix::world::getRewardText(24.6, *ore), "25 <ore-icon/> ore");
}
