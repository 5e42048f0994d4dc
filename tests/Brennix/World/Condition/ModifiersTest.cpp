#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Type/Effects.h"
#include "Brennix/World/Type/Modifier.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace brennix::world;

namespace {

// Parameters with a chosen rank fraction and no source.
class RankedForModifiers : public ModifierParameters {
public:
    explicit RankedForModifiers(double rank) { t = rank; }
};

class ModifiersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { world = std::make_unique<brennix::test::TestWorld>(); }
    static void TearDownTestSuite() { world.reset(); }

    static std::unique_ptr<Modifiers> load(const std::string& xml)
    {
        auto modifiers = std::make_unique<Modifiers>();
        const auto tree = brennix::test::parseXML(xml);
        modifiers->load(world->get(), *tree.begin());
        return modifiers;
    }

    static std::unique_ptr<AttributeEffect> effect(const std::string& xml)
    {
        EffectFactory::AttributeEffects list;
        const auto tree = brennix::test::parseXML(xml);
        brennix::test::createEffect(world->get(), *tree.begin(), list);
        return std::move(list.front());
    }

    static std::unique_ptr<brennix::test::TestWorld> world;
};

std::unique_ptr<brennix::test::TestWorld> ModifiersTest::world;

constexpr double largestValue = std::numeric_limits<double>::max();

} // namespace

TEST_F(ModifiersTest, AttributeEffectsFoldFlatOrInterpolated)
{
    struct Case {
        std::string element;
        double t;
        double base;
        double expected;
    };
    const std::vector<Case> cases = {
        {"<accuracy/>", -1, 4, 4},
        {"<accuracy add=\"2\" mul=\"0.5\"/>", -1, 4, 9},
        {"<accuracy add=\"2\"/>", 0.5, 4, 6},
        {"<accuracy addMin=\"1\" addMax=\"5\"/>", -1, 0, 0},
        {"<accuracy addMin=\"1\" addMax=\"5\"/>", 0.5, 0, 3},
        {"<accuracy addMin=\"1\" addMax=\"5\"/>", 1, 0, 5},
        {"<accuracy addMin=\"1\" addMax=\"5\"/>", -2, 0, 0},
        {"<accuracy base=\"3\" set=\"5\"/>", -1, 9, 3},
        {"<accuracy set=\"5\" add=\"1\"/>", 0.5, 9, 6},
        {"<accuracy max=\"10\"/>", -1, 40, 10},
        {"<accuracy min=\"2\"/>", -1, -5, 2},
        {"<accuracy mul=\"-0.5\"/>", -1, 8, 4},
        {"<accuracy add=\"abc\"/>", 1, 1, 1},
        {"<accuracy add=\" 2 \" mul=\"0.25x\"/>", -1, 0, 2},
    };
    for (const Case& testCase : cases) {
        GenericAttribute<attribute::Accuracy> accuracy(testCase.base);
        const auto read = effect(testCase.element);
        accuracy.modify(*read, RankedForModifiers(testCase.t));
        EXPECT_DOUBLE_EQ(accuracy.getValue(), testCase.expected) << testCase.element << " t=" << testCase.t;
    }
    // Effects of another kind pass the accumulator by.
    GenericAttribute<attribute::Hitpoints> hitpoints(5);
    const auto other = effect("<hitpointsMax add=\"7\"/>");
    hitpoints.modify(*other, RankedForModifiers(-1));
    EXPECT_FALSE(hitpoints.matches(*other));
    EXPECT_EQ(hitpoints.getValue(), 5);
    EXPECT_EQ(other->getName(), "HitpointsMax");
    // Caps lower, floors raise, whatever the order.
    GenericAttribute<attribute::Armor> armor(0);
    armor.max = 8;
    armor.modify(*effect("<armor max=\"10\" min=\"2\"/>"), RankedForModifiers(-1));
    armor.modify(*effect("<armor min=\"1\"/>"), RankedForModifiers(-1));
    EXPECT_EQ(armor.max, 8);
    EXPECT_EQ(armor.min, 2);
}

TEST_F(ModifiersTest, TheAccumulatorsRule)
{
    struct Case {
        double value, add, mult, mult2, min, max, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const Case& testCase : std::vector<Case>{
             {7, 0, 1, 1, -largestValue, largestValue, 7},
             {4, 2, 1.5, 1, -largestValue, largestValue, 9},
             {20, 0, 1, 1.5, -largestValue, largestValue, 30},
             {4, 0, 1, 1, 5, 3, 3},
             {infinity, 0, 1, 1, -largestValue, largestValue, largestValue},
             {-infinity, 0, 1, 1, -largestValue, largestValue, -largestValue},
             {nan, 0, 1, 1, -2, largestValue, -2},
         }) {
        Attribute attribute(AttributeKind::Damage, testCase.value);
        attribute.add = testCase.add;
        attribute.mult = testCase.mult;
        attribute.mult2 = testCase.mult2;
        attribute.min = testCase.min;
        attribute.max = testCase.max;
        EXPECT_EQ(attribute.getValue(), testCase.expected) << testCase.value;
    }
    EXPECT_TRUE(Attribute(AttributeKind::ProductionCost).isCost());
    EXPECT_TRUE(Attribute(AttributeKind::Growth).isYield());
    EXPECT_TRUE(Attribute(AttributeKind::HitpointsMax).isLevelScaled());
    EXPECT_FALSE(Attribute(AttributeKind::Growth).isResource());
    EXPECT_TRUE(effect("<biomassUpkeep/>")->affectsResources());
    EXPECT_TRUE(effect("<biomassUpkeep/>")->isInverted());
    EXPECT_TRUE(effect("<moraleLossFactor/>")->isPercentage());
    EXPECT_FALSE(effect("<armor/>")->affectsResources());
}

TEST_F(ModifiersTest, OnlyNamedKindsAreEffects)
{
    for (const std::string name : {"Armor", "buildScore", "fightScore", "requiredMovement", "count", "armour"}) {
        EffectFactory::AttributeEffects list;
        const auto tree = brennix::test::parseXML("<" + name + "/>");
        EXPECT_TRUE(ferun::test::endsWith(
            ferun::test::messageOf([&] { brennix::test::createEffect(world->get(), *tree.begin(), list); }),
            "Invalid effect: \"" + name + "\"."))
            << name;
        EXPECT_TRUE(list.empty());
    }
    // A plain list takes no attribute; a random one takes its count.
    Effects plain(world->get());
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([&] { plain.deserialize(*brennix::test::parseXML("<effects count=\"3\"/>").begin()); }),
        "Invalid effect: \"count\"."));
    RandomEffects random(world->get());
    random.deserialize(*brennix::test::parseXML("<randomEffects count=\"3\"><armor add=\"1\"/><armor add=\"10\"/></randomEffects>").begin());
    EXPECT_EQ(random.getCount(), 3u);
    ferun::core::Random::seed(11);
    GenericAttribute<attribute::Armor> armor;
    random.modify(armor, RankedForModifiers(-1));
    const double drawn = armor.add;
    EXPECT_TRUE(drawn == 3 || drawn == 12 || drawn == 21 || drawn == 30) << drawn;
    ferun::core::Random::seed(11);
    GenericAttribute<attribute::Armor> again;
    random.modify(again, RankedForModifiers(-1));
    EXPECT_EQ(again.add, drawn); // The same seed draws the same effects.
    RandomEffects none(world->get());
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([&] { none.deserialize(*brennix::test::parseXML("<randomEffects count=\"-1\"/>").begin()); }),
        "Invalid count \"-1\"."));
}

TEST_F(ModifiersTest, ListsLoadTestAndDescribe)
{
    const auto list = load(R"(<modifiers endure="0">
	<modifier comment="ignored"><effects><armor add="2"/></effects></modifier>
	<modifier requiredUpgrade="Alpha/Smelting" visible="1"><effects><armor add="5"/></effects></modifier>
	<modifier visible="0"><effects><armor add="7"/></effects></modifier>
	<modifier><randomEffects><armor add="1"/></randomEffects><effects><accuracy add="1"/></effects></modifier>
	<modifier/>
</modifiers>)");
    EXPECT_FALSE(list->isEndure());
    ASSERT_EQ(list->getModifiers().size(), 5u);
    // The later of "effects" and "randomEffects" is the one kept.
    EXPECT_EQ(dynamic_cast<const RandomEffects*>(list->getModifiers()[3]->getEffects()), nullptr);

    Player player(world->get());
    const ModifierParameters forPlayer(player);
    GenericAttribute<attribute::Armor> armor;
    list->modify(armor, forPlayer);
    EXPECT_EQ(armor.getValue(), 9); // Without the upgrade: 2 + 7.
    GenericAttribute<attribute::Armor> anyone;
    list->modify(anyone, ModifierParameters::getDefault());
    EXPECT_EQ(anyone.getValue(), 14); // No source player: the upgrade is not asked.
    player.getUpgrades().add((*world)->getUpgradeManager().get("Alpha/Smelting", false));
    GenericAttribute<attribute::Armor> researched;
    list->modify(researched, forPlayer);
    EXPECT_EQ(researched.getValue(), 14);

    // Hidden modifiers and modifiers without effects leave no line.
    const std::string bullet = "<icon texture='GUI/Bullet'/>";
    const std::string plus = "<style color='GUI/Green'/>+";
    const std::string end = "<style color='Default'/>";
    const std::string upgrade = " (<icon texture='Icons/Upgrades/Alpha/Smelting' height='20' color='GUI/Upgrade'/> Smelting)";
    const std::string armour = " <icon texture='Icons/Attributes/Armor' height='20'/> armour";
    EXPECT_EQ(list->getProperties(ModifierParameters::getDefault(), PropertiesFilter()),
              bullet + plus + "2.0" + end + armour + "<br/>" + bullet + plus + "5.0" + end + armour + upgrade +
                  "<br/>" + bullet + plus + "1.0" + end + " <icon texture='Icons/Attributes/Accuracy' height='20'/> accuracy");

    EXPECT_TRUE(load("<modifiers><modifier/></modifiers>")->isActive(forPlayer));
    EXPECT_FALSE(load("<modifiers/>")->isActive(forPlayer));
    EXPECT_FALSE(load("<modifiers><modifier requiredUpgrade=\"Alpha/Irrigation\"/></modifiers>")->isActive(forPlayer));
    const auto any = load("<modifiers><modifier><conditions match=\"Any\"/></modifier></modifiers>");
    EXPECT_FALSE(any->isActive(forPlayer)); // An empty "Any" group never holds for a player...
    EXPECT_TRUE(any->isActive(ModifierParameters::getDefault())); // ...but universal parameters hold always.

    for (const auto& [xml, ending] : std::vector<std::pair<std::string, std::string>>{
             {"<modifiers lasting=\"1\"/>", "Invalid element \"lasting\""},
             {"<modifiers><rule/></modifiers>", "Invalid element \"rule\""},
             {"<modifiers><modifier><conditions match=\"all\"/></modifier></modifiers>", "Invalid match=\"all\"."},
         }) {
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { load(xml); }), ending)) << xml;
    }
}

TEST_F(ModifiersTest, DescriptionsFollowTheRankFraction)
{
    const std::string bullet = "<icon texture='GUI/Bullet'/>";
    const std::string green = "<style color='GUI/Green'/>";
    const std::string red = "<style color='GUI/Red'/>";
    const std::string end = "<style color='Default'/>";
    const std::string accuracy = " <icon texture='Icons/Attributes/Accuracy' height='20'/> accuracy";
    struct Case {
        std::string element;
        double t;
        std::string text;
    };
    for (const Case& testCase : std::vector<Case>{
             {"<accuracy add=\"2\"/>", -1, bullet + green + "+2.0" + end + accuracy},
             {"<accuracy add=\"2\" mul=\"0.25\"/>", -1,
              bullet + green + "+2.0" + end + accuracy + "<br/>" + bullet + green + "+25" + end + "%" + accuracy},
             {"<accuracy mul=\"0.125\"/>", -1, bullet + green + "+12.5" + end + "%" + accuracy},
             {"<accuracy min=\"1\"/>", -1, bullet + "At least " + green + "1.0" + end + accuracy},
             {"<accuracy addMin=\"1\" addMax=\"3\"/>", -2,
              bullet + green + "+1.0" + end + "..." + green + "+3.0" + end + accuracy},
             {"<accuracy addMin=\"1\" addMax=\"3\"/>", 0.5, bullet + green + "+2.0" + end + accuracy},
             {"<productionCost add=\"-1\"/>", -1,
              bullet + green + "-1.0" + end + " <icon texture='Icons/Attributes/ProductionCost' height='20'/> production cost"},
             {"<productionCost add=\"1\"/>", -1,
              bullet + red + "+1.0" + end + " <icon texture='Icons/Attributes/ProductionCost' height='20'/> production cost"},
             {"<accuracy set=\"5\"/>", -1, bullet + green + "+5.0" + end + accuracy},
             {"<accuracy set=\"5\"/>", 0.5, ""},
             {"<accuracy set=\"5\"/>", -2, ""},
             {"<influence add=\"1\"/>", -1,
              bullet + green + "+1.0" + end + " <icon texture='Icons/Attributes/Influence' height='20'/> influence"},
             {"<accuracy/>", 0.3, ""},
         }) {
        EXPECT_EQ(effect(testCase.element)->getDescription(testCase.t), testCase.text)
            << testCase.element << " t=" << testCase.t;
    }
}
