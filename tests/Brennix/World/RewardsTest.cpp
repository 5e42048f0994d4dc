#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Parameter/WorldParameters.h"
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

namespace {

// Rewards delivered into a small live world: to a quest's player and to an exploring unit.
class RewardDeliveryTest : public testing::Test {
protected:
    RewardDeliveryTest() : world(brennix::test::TestMap::makeWorld(data)), map(getWorld(), 6, 6)
    {
        player = &map.addPlayer("Alpha");
        rival = &map.addPlayer("Alpha");
        map.finish();
    }

    brennix::world::World& getWorld() const { return world->get(); }

    std::unique_ptr<RewardType> reward(const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        return RewardFactory::create(getWorld(), *tree.begin());
    }

    brennix::test::DataDirectory data;
    std::unique_ptr<TestWorld> world;
    brennix::test::TestMap map;
    brennix::world::Player* player = nullptr;
    brennix::world::Player* rival = nullptr;
};

} // namespace

TEST_F(RewardDeliveryTest, PlayersReceiveResourcesItemsTraitsAndVictory)
{
    using brennix::world::Player;
    const double ore = player->getResources().getOre();
    reward(R"(<ore amount="12"/>)")->deliver(12.0, *player);
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore + 12.0);
    EXPECT_TRUE(player->isResourcesChanged());

    // Items round half away from zero.
    const auto items = reward(R"(<item type="Medkit"/>)");
    items->deliver(2.5, *player);
    EXPECT_EQ(player->getUnclaimedItems().size(), 3u);
    items->deliver(0.4, *player);
    EXPECT_EQ(player->getUnclaimedItems().size(), 3u);

    // Experience and unit traits act on units only.
    const std::size_t traits = player->getTraits().getCount();
    reward(R"(<unitTrait name="Burning"/>)")->deliver(1.0, *player);
    reward(R"(<experience amount="5"/>)")->deliver(5.0, *player);
    EXPECT_EQ(player->getTraits().getCount(), traits);
    const auto playerTrait = reward(R"(<playerTrait name="Burning"/>)");
    playerTrait->deliver(1.0, *player);
    playerTrait->deliver(1.0, *player);
    EXPECT_EQ(player->getTraits().getCount(), traits + 2);

    reward("<victory/>")->deliver(1.0, *player);
    EXPECT_TRUE(player->isWon());
    EXPECT_TRUE(player->isWonByQuest());
}

TEST_F(RewardDeliveryTest, UnitsReceiveExperienceTraitsAndTokenedUnits)
{
    // Headquarters can gain experience (up to level 3).
    brennix::world::Unit& explorer = map.addUnit(2, 2, *player, "Alpha/Headquarters");
    reward(R"(<experience amount="3"/>)")->deliver(3.0, explorer);
    EXPECT_DOUBLE_EQ(explorer.getExperience(), 3.0);

    const auto trait = reward(R"(<unitTrait name="Burning" duration="2"/>)");
    trait->deliver(1.0, explorer);
    trait->deliver(1.0, explorer);
    EXPECT_EQ(explorer.getTraits().getCount(), 1u);

    // The token is the receiving player's: each player's copy finds its own.
    const auto unit = reward(R"(<unit type="Alpha/Trooper" token="Guide" level="1"/>)");
    EXPECT_TRUE(unit->isApplicable(explorer));
    const std::size_t before = getWorld().getUnitManager().getEntities().size();
    unit->deliver(1.0, explorer);
    ASSERT_EQ(getWorld().getUnitManager().getEntities().size(), before + 1);
    const brennix::world::Unit& made = *getWorld().getUnitManager().getEntities().back();
    EXPECT_EQ(made.getToken(), player->getToken() + "Guide");
    EXPECT_DOUBLE_EQ(made.getExperience(), std::min(3.0, brennix::world::Unit::getExperienceForLevel(made.getLevelMax())));
    // Without a city a player's unit reward is skipped.
    unit->deliver(1.0, *rival);
    EXPECT_EQ(getWorld().getUnitManager().getEntities().size(), before + 1);
    // Another faction's unit is never drawn for the explorer.
    EXPECT_FALSE(reward(R"(<unit type="Beta/Headquarters"/>)")->isApplicable(explorer));
}

// A unit made at the explorer never shares its tile: a walker walks off, a tower that cannot
// walk stands on the nearest free tile; with every tile near taken the reward is not offered,
// and delivered anyway it makes no unit that stays.
TEST_F(RewardDeliveryTest, AMadeUnitNeverSharesTheExplorersTile)
{
    using brennix::world::Unit;
    Unit& explorer = map.addUnit(2, 2, *player, "Alpha/Trooper");
    brennix::world::UnitManager& units = getWorld().getUnitManager();
    for (const char* type : {"Alpha/Trooper", "Alpha/Tower"}) {
        SCOPED_TRACE(type);
        reward(std::string("<unit type=\"") + type + "\"/>")->deliver(1.0, explorer);
        const Unit& made = *units.getEntities().back();
        EXPECT_EQ(made.getType().getName(), type);
        EXPECT_NE(&made.getTile(), &explorer.getTile());
        EXPECT_EQ(made.getTile().getUnit(), &made);
        EXPECT_EQ(explorer.getTile().getUnit(), &explorer);
    }

    for (std::uint32_t row = 0; row < map.getHeight(); ++row) {
        for (std::uint32_t column = 0; column < map.getWidth(); ++column) {
            const brennix::world::Tile& tile = map.tile(static_cast<int>(column), static_cast<int>(row));
            if (!tile.isOnMapEdge() && tile.getUnit() == nullptr) {
                map.addUnit(static_cast<int>(column), static_cast<int>(row), *rival, "Alpha/Trooper");
            }
        }
    }
    const auto crowded = reward(R"(<unit type="Alpha/Trooper"/>)");
    EXPECT_FALSE(crowded->isApplicable(explorer));
    crowded->deliver(1.0, explorer);
    const Unit& unplaced = *units.getEntities().back();
    EXPECT_TRUE(units.isQueuedForRemoval(unplaced));
    EXPECT_EQ(explorer.getTile().getUnit(), &explorer);
}
