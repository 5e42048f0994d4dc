#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Effect/GenericAttributeEffect.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Ferun/Core/Language.h"
#include "Support/LogCapture.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace brennix::world;

namespace {

constexpr double largest = std::numeric_limits<double>::max();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Parameters with a chosen rank fraction and no source.
class RankedAt : public ModifierParameters {
public:
    explicit RankedAt(double rank) { t = rank; }
};

class AttributeEffectTest : public testing::Test {
protected:
    static void SetUpTestSuite() { world = std::make_unique<brennix::test::TestWorld>(); }
    static void TearDownTestSuite() { world.reset(); }

    static std::unique_ptr<AttributeEffect> effect(const std::string& xml)
    {
        EffectFactory::AttributeEffects list;
        const auto tree = brennix::test::parseXML(xml);
        brennix::test::createEffect(world->get(), *tree.begin(), list);
        return std::move(list.front());
    }

    static std::unique_ptr<brennix::test::TestWorld> world;
};

std::unique_ptr<brennix::test::TestWorld> AttributeEffectTest::world;

// The thirteen numbers of a record, in the order the element lists them.
struct Record {
    double add, addMax, addMin;
    std::optional<double> set;
    double max, maxMax, maxMin, min, minMax, minMin, mul, mulMax, mulMin;
};

Record recordOf(const AttributeEffect& effect)
{
    return {effect.add, effect.addMax, effect.addMin, effect.set, effect.max, effect.maxMax, effect.maxMin,
            effect.min, effect.minMax, effect.minMin, effect.mul, effect.mulMax, effect.mulMin};
}

bool operator==(const Record& left, const Record& right)
{
    return left.add == right.add && left.addMax == right.addMax && left.addMin == right.addMin &&
           left.set == right.set && left.max == right.max && left.maxMax == right.maxMax &&
           left.maxMin == right.maxMin && left.min == right.min && left.minMax == right.minMax &&
           left.minMin == right.minMin && left.mul == right.mul && left.mulMax == right.mulMax &&
           left.mulMin == right.mulMin;
}

std::ostream& operator<<(std::ostream& stream, const Record& record)
{
    return stream << "add " << record.add << " [" << record.addMin << ", " << record.addMax << "] set "
                  << (record.set ? std::to_string(*record.set) : "none") << " max " << record.max << " ["
                  << record.maxMin << ", " << record.maxMax << "] min " << record.min << " [" << record.minMin
                  << ", " << record.minMax << "] mul " << record.mul << " [" << record.mulMin << ", "
                  << record.mulMax << "]";
}

const Record neutral{0, 0, 0, std::nullopt, largest, largest, largest, -largest, -largest, -largest, 0, 0, 0};

Record with(Record record, void (*change)(Record&))
{
    change(record);
    return record;
}

} // namespace

// What an element reads as: absent and unreadable numbers take their defaults, a range that is
// not given collapses onto the flat value, "base" wins over "set", anything else is ignored.
TEST_F(AttributeEffectTest, ReadsTheRecordWithItsDefaults)
{
    struct Case {
        std::string element;
        Record expected;
    };
    for (const Case& testCase : std::vector<Case>{
             {R"(<armor/>)", neutral},
             {R"(<armor add="2" max="8" min="-1" mul="0.25"/>)",
              {2, 2, 2, std::nullopt, 8, 8, 8, -1, -1, -1, 0.25, 0.25, 0.25}},
             {R"(<armor addMin="1" addMax="5" maxMin="3" minMax="4" mulMax="1"/>)",
              {0, 5, 1, std::nullopt, largest, largest, 3, -largest, 4, -largest, 0, 1, 0}},
             {R"(<armor add="1" addMax="3"/>)", with(neutral, [](Record& r) { r.add = r.addMin = 1, r.addMax = 3; })},
             {R"(<armor base="3" set="5"/>)", with(neutral, [](Record& r) { r.set = 3; })},
             {R"(<armor set="5"/>)", with(neutral, [](Record& r) { r.set = 5; })},
             {R"(<armor set="0"/>)", with(neutral, [](Record& r) { r.set = 0; })},
             {R"(<armor base="x" set="5"/>)", with(neutral, [](Record& r) { r.set = 5; })},
             // Blanks around a number are allowed; anything else that is not a plain decimal
             // number reads as absent, so the flat default (and the ranges with it) hold.
             {R"(<armor add=" 2.5e1	" mul=".5" min="-3."/>)",
              {25, 25, 25, std::nullopt, largest, largest, largest, -3, -3, -3, 0.5, 0.5, 0.5}},
             {R"(<armor add="abc" addMax="2x" max="" min=" " mul="0.25x"/>)", neutral},
             {R"(<armor add="nan" mul="inf" max="-infinity" min="0x10" addMin="1e400" addMax="1 2"/>)", neutral},
             {R"(<armor add="+" mul="." max="e5" min="1e" addMin="--1" addMax="1.2.3"/>)", neutral},
             {R"(<armor add="7" comment="ignored"><add>9</add><mul value="3"/></armor>)",
              with(neutral, [](Record& r) { r.add = r.addMin = r.addMax = 7; })},
         }) {
        EXPECT_EQ(recordOf(*effect(testCase.element)), testCase.expected) << testCase.element;
    }

    // The name is the element's with its first character in upper case, the rest as written.
    EXPECT_EQ(effect("<hitpointsMax/>")->getName(), "HitpointsMax");
    GenericAttributeEffect<attribute::Armor> direct(world->get());
    EXPECT_EQ(recordOf(direct), neutral);
    EXPECT_EQ(direct.getName(), "");
    direct.deserialize(*brennix::test::parseXML("<9lives add=\"1\"/>").begin());
    EXPECT_EQ(direct.getName(), "9lives");
}

// The one rule every kind shares, field by field: flat numbers for a negative t, the ranges
// interpolated for any other t (also past their ends, and NaN), caps that only lower, floors
// that only raise, the base replaced whatever t is.
TEST_F(AttributeEffectTest, FoldsFlatOrRangedIntoTheAccumulator)
{
    struct State {
        double value, add, mult, min, max;
    };
    struct Case {
        std::string element;
        double t;
        State before;
        State after;
    };
    const State fresh{10, 0, 1, -largest, largest};
    for (const Case& testCase : std::vector<Case>{
             {"<armor/>", -1, fresh, fresh},
             {"<armor add=\"2\" mul=\"0.25\" max=\"8\" min=\"1\"/>", -1, fresh, {10, 2, 1.25, 1, 8}},
             {"<armor add=\"2\" addMin=\"7\" addMax=\"9\" max=\"8\" maxMin=\"1\"/>", -2, fresh, {10, 2, 1, -largest, 8}},
             {"<armor addMin=\"2\" addMax=\"4\" mulMin=\"0\" mulMax=\"1\"/>", 0.5, fresh, {10, 3, 1.5, -largest, largest}},
             {"<armor addMin=\"2\" addMax=\"4\"/>", 0, fresh, {10, 2, 1, -largest, largest}},
             {"<armor addMin=\"2\" addMax=\"4\"/>", 1, fresh, {10, 4, 1, -largest, largest}},
             {"<armor addMin=\"2\" addMax=\"4\"/>", 2, fresh, {10, 6, 1, -largest, largest}},
             {"<armor maxMin=\"10\" maxMax=\"20\" minMin=\"1\" minMax=\"3\"/>", 0.5, fresh, {10, 0, 1, 2, 15}},
             // The stricter bound already there stays.
             {"<armor max=\"10\" min=\"2\"/>", -1, {10, 0, 1, 3, 8}, {10, 0, 1, 3, 8}},
             {"<armor maxMin=\"10\" maxMax=\"10\" minMin=\"2\"/>", 0.3, {10, 0, 1, 3, 8}, {10, 0, 1, 3, 8}},
             // A replaced base, whatever t; terms add to what the accumulator holds.
             {"<armor base=\"5\" add=\"1\"/>", -1, {10, 3, 2, -largest, largest}, {5, 4, 2, -largest, largest}},
             {"<armor set=\"5\"/>", 0.5, fresh, {5, 0, 1, -largest, largest}},
             {"<armor mul=\"-1.5\"/>", -1, fresh, {10, 0, -0.5, -largest, largest}},
         }) {
        GenericAttribute<attribute::Armor> armor(testCase.before.value);
        armor.add = testCase.before.add;
        armor.mult = testCase.before.mult;
        armor.min = testCase.before.min;
        armor.max = testCase.before.max;
        armor.mult2 = 3;
        armor.modify(*effect(testCase.element), RankedAt(testCase.t));
        const State& after = testCase.after;
        const std::string where = testCase.element + " t=" + std::to_string(testCase.t);
        EXPECT_EQ(armor.value, after.value) << where;
        EXPECT_DOUBLE_EQ(armor.add, after.add) << where;
        EXPECT_DOUBLE_EQ(armor.mult, after.mult) << where;
        EXPECT_DOUBLE_EQ(armor.min, after.min) << where;
        EXPECT_DOUBLE_EQ(armor.max, after.max) << where;
        EXPECT_EQ(armor.mult2, 3) << where; // The entity's own multiplier is never an effect's.
    }

    // A NaN t takes the ranged form: the sums turn NaN, the bounds stay, and the result is the
    // floor as for any NaN.
    GenericAttribute<attribute::Armor> armor(10);
    armor.min = 1;
    armor.modify(*effect("<armor addMin=\"2\" addMax=\"4\" mul=\"1\" max=\"5\" min=\"2\"/>"), RankedAt(notANumber));
    EXPECT_TRUE(std::isnan(armor.add));
    EXPECT_TRUE(std::isnan(armor.mult));
    EXPECT_EQ(armor.min, 1);
    EXPECT_EQ(armor.max, largest);
    EXPECT_EQ(armor.getValue(), 1);

    // Several effects: terms add up, the last replacement wins, the strictest bounds win in
    // either order, and an upper bound below the lower one wins.
    const auto first = effect("<armor set=\"4\" add=\"1\" max=\"3\" min=\"7\"/>");
    const auto second = effect("<armor set=\"6\" add=\"2\" max=\"5\" min=\"6\"/>");
    for (const bool reversed : {false, true}) {
        GenericAttribute<attribute::Armor> both(0);
        both.modify(reversed ? *second : *first, ModifierParameters::getDefault());
        both.modify(reversed ? *first : *second, ModifierParameters::getDefault());
        EXPECT_EQ(both.value, reversed ? 4 : 6);
        EXPECT_EQ(both.add, 3);
        EXPECT_EQ(both.max, 3);
        EXPECT_EQ(both.min, 7);
        EXPECT_EQ(both.getValue(), 3);
    }
}

// Rich text for each form; the kinds' colours and percentages and the icons come from the
// project's data.
TEST_F(AttributeEffectTest, DescribesFlatRangedAndInterpolatedNumbers)
{
    const std::string bullet = "<icon texture='GUI/Bullet'/>";
    const std::string green = "<style color='GUI/Green'/>";
    const std::string red = "<style color='GUI/Red'/>";
    const std::string end = "<style color='Default'/>";
    const std::string food = " food upkeep";
    const std::string morale = " <icon texture='Icons/Attributes/MoraleLossFactor' height='20'/> morale loss factor";
    const std::string armour = " <icon texture='Icons/Attributes/Armor' height='20'/> armour";
    const std::string melee = " <icon texture='Icons/Attributes/MeleeDamageReduction' height='20'/> melee damage reduction";
    struct Case {
        std::string element;
        double t;
        std::string text;
    };
    for (const Case& testCase : std::vector<Case>{
             // A percentage kind shows every number as a percentage, its bounds without a plus.
             {"<meleeDamageReduction add=\"0.15\"/>", -1, bullet + green + "+15" + end + "%" + melee},
             {"<meleeDamageReduction max=\"0.5\"/>", -1,
              bullet + "At most " + green + "50" + end + "%" + melee},
             // Inverted and a percentage: a rise is bad, a fall good.
             {"<moraleLossFactor mul=\"0.1\"/>", -1, bullet + red + "+10" + end + "%" + morale},
             {"<moraleLossFactor add=\"-0.125\"/>", -1, bullet + green + "-12.5" + end + "%" + morale},
             // An inverted kind: its floor of zero is shown in the good colour.
             {"<foodUpkeep add=\"1\" min=\"0\"/>", -1,
              bullet + red + "+1.0" + end + food + "<br/>" + bullet + "At least " + green + "0.0" + end + food},
             // Each range as its two ends, in the order add, mul, min, max; "set" never shows.
             {"<armor set=\"3\" addMin=\"1\" addMax=\"2\" mulMin=\"0\" mulMax=\"0.5\" minMin=\"1\" minMax=\"2\" maxMin=\"8\" maxMax=\"9\"/>",
              -0.5,
              bullet + green + "+1.0" + end + "..." + green + "+2.0" + end + armour + "<br/>" + bullet + green + "+0" +
                  end + "%..." + green + "+50" + end + "%" + armour + "<br/>" + bullet + "At least " + green + "1.0" + end +
                  "..." + green + "2.0" + end + armour + "<br/>" + bullet + "At most " + green + "8.0" + end + "..." +
                  green + "9.0" + end + armour},
             // Interpolated, "set" joining the additive term only when there is one.
             {"<armor set=\"3\" addMin=\"1\" addMax=\"2\" minMin=\"1\" minMax=\"2\" maxMin=\"8\" maxMax=\"9\"/>", 0.5,
              bullet + green + "+4.5" + end + armour + "<br/>" + bullet + "At least " + green + "1.5" + end +
                  armour + "<br/>" + bullet + "At most " + green + "8.5" + end + armour},
             {"<armor set=\"3\" mul=\"0.5\"/>", 1, bullet + green + "+50" + end + "%" + armour},
             {"<armor add=\"-2\" set=\"3\" mul=\"0\"/>", -1, bullet + green + "+1.0" + end + armour},
             {"<armor/>", -1, ""},
             {"<armor/>", -2, ""},
             {"<armor/>", 0.5, ""},
         }) {
        EXPECT_EQ(effect(testCase.element)->getDescription(testCase.t), testCase.text)
            << testCase.element << " t=" << testCase.t;
    }
}

// Display names are lower-cased as UTF-8 text; a missing one is the language's fallback, logged.
TEST_F(AttributeEffectTest, DisplayNamesAreLowerCasedAndFallBack)
{
    brennix::test::TestWorld own;
    ferun::core::Language& language = own->getLanguage();
    language.set("Attributes/Sight", "ÉCLAT ÜBER Sicht");
    language.set("Attributes/SightIcon", "<icon texture='Icons/Attributes/Sight'/>");
    EffectFactory::AttributeEffects list;
    brennix::test::createEffect(own.get(), *brennix::test::parseXML("<sight add=\"1\"/>").begin(), list);
    EXPECT_EQ(list.front()->getDescription(-1),
              "<icon texture='GUI/Bullet'/><style color='GUI/Green'/>+1.0<style color='Default'/> <icon "
              "texture='Icons/Attributes/Sight'/> éclat über sicht");

    // Only an element read outside the factory can name a kind without a text.
    ferun::test::LogCapture log;
    GenericAttributeEffect<attribute::Sight> unnamed(own.get());
    unnamed.deserialize(*brennix::test::parseXML("<sightUnknown max=\"2\"/>").begin());
    EXPECT_EQ(unnamed.getDescription(-1),
              "<icon texture='GUI/Bullet'/>At most <style color='GUI/Green'/>2.0<style color='Default'/> (missing text)");
    EXPECT_TRUE(log.contains("\"Attributes/SightUnknown\" does not exist. Using fallback \"Generic/Missing\"."));
}
