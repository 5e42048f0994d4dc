#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Ferun/Core/Language.h"

#include <gtest/gtest.h>

#include <cmath>

using brennix::world::HintBuilder;
using brennix::world::ValueFormat;

namespace {

const std::string green = "<style color='GUI/Green'/>";
const std::string red = "<style color='GUI/Red'/>";
const std::string plain = "<style color='Default'/>";

// A hint that has something to say in some of its parts.
class Described : public brennix::world::Hintable {
public:
    using Hintable::Hintable;
    std::string getName() const override { return "Relic"; }
    std::string getDescription() const override { return description; }
    std::string getProperties() const override { return "short"; }
    std::string getDetailedProperties() const override { return "long"; }
    std::string getCost() const override { return cost; }
    std::string description = "Old.";
    std::string cost;
};

} // namespace

TEST(Hint, ValueFormatsColourTheGoodAndTheBadSide)
{
    struct Case {
        ValueFormat format;
        double value;
        std::string text;
        std::string expected;
    };
    const ValueFormat standard;
    const ValueFormat inverted(true, true, true, false, true);
    const ValueFormat hidingZero(true, true, false, true, true);
    const ValueFormat uncoloured(true, false, false, false, true);
    for (const Case& testCase : std::vector<Case>{
             {standard, 5, "5", green + "+5" + plain},
             {standard, -5, "-5", red + "-5" + plain},
             {standard, 0, "0", green + "+0" + plain},
             {inverted, 5, "5", red + "+5" + plain},
             {inverted, 0, "0", green + "+0" + plain},
             {inverted, -5, "-5", green + "-5" + plain},
             {hidingZero, 0, "0", ""},
             {hidingZero, 0.0001, "0.0", green + "+0.0" + plain},
             {uncoloured, 5, "5", "+5"},
             {standard, std::nan(""), "nan", red + "+nan" + plain},
         }) {
        EXPECT_EQ(testCase.format.format(testCase.value, testCase.text), testCase.expected) << testCase.text;
    }
    EXPECT_EQ(standard.formatDouble(-0.04), red + "-0.0" + plain);
    EXPECT_EQ(standard.formatDouble(12), green + "+12.0" + plain);
    EXPECT_EQ(ValueFormat::formatIntAtLeast(-3, 0), red + "-3" + plain);
    EXPECT_EQ(ValueFormat::formatIntAtLeast(0, 0), "0");
}

TEST(Hint, BuildersSeparateAndSkip)
{
    brennix::test::TestApplication application;
    const auto& strings = application.getLanguage();
    HintBuilder compact(strings, ValueFormat(), false);
    compact.addSeparator();
    compact.addLine("");
    EXPECT_EQ(compact.getText(), "");
    compact.addLine("a<br/>");
    compact.addLine("b");
    compact.addLine("c");
    EXPECT_EQ(compact.getText(), "a<br/>b  c");

    HintBuilder list(strings, ValueFormat(true, true, false, true, true), true);
    list.addValue("Armor", 0);
    list.addUpkeep("Armor", 0);
    list.addUpkeep("Armor", 2);
    list.addPositiveValue("Armor", -1);
    EXPECT_EQ(list.getText(), "");
    list.addUpkeep("Influence", -2);
    list.addCost("Armor", 10, 5);
    EXPECT_EQ(list.getText(),
              "<hint><style name='Title'/>Influence<br/><style name='Default'/></hint>"
              "<icon texture='Icons/Attributes/Influence' height='20'/> Influence 2<hint/><br/>"
              "<hint><style name='Title'/>Armour<br/><style name='Default'/>Reduces the damage of every hit.</hint>"
              "<icon texture='Icons/Attributes/Armor' height='20'/> Armour " +
                  red + "10" + plain + "<hint/>");
}

TEST(Hint, TheNinePartsFollowTheFormatAndTrailingBreaksGo)
{
    brennix::test::TestWorld::Options options;
    options.withBaseData = false;
    options.load = false;
    brennix::test::TestWorld world(options);
    Described relic(world.get());
    relic.description.clear();
    // "GUI/Hint": name and tile, a break, then the other seven parts.
    EXPECT_EQ(relic.getHint(brennix::world::HintParameters()), "Relic<br/>short");
    relic.description = "Old.";
    relic.cost = "3";
    brennix::world::HintParameters parameters;
    parameters.reason = "Not now.";
    EXPECT_EQ(relic.getHint(parameters), "Relic<br/>" + red + "Not now." + plain +
                                             "<br/><br/>Old.<br/><br/>short<br/><br/><style name='Heading'/>Cost"
                                             "<style name='Default'/><br/>3");
    EXPECT_EQ(relic.getInfo(), "<style name='Title'/>Relic<style name='Default'/><br/>Old.<br/><br/>long<br/><br/>"
                               "<style name='Heading'/>Cost<style name='Default'/><br/>3");
}

namespace {

class Binding : public brennix::world::HintControl {
public:
    explicit Binding(std::string name) : name(std::move(name)) {}
    std::string getBindingName(std::size_t index) const override { return index == 0 ? name : std::string(); }
    std::string name;
};

} // namespace

TEST(Hint, ControlAndTileFollowTheNameAndABadFormatShowsRaw)
{
    brennix::test::TestWorld world;
    Described relic(world.get());
    relic.description.clear();
    brennix::world::Tile tile(world.get());
    tile.setPosition(ferun::core::Vector(3, 7));
    const Binding bound("Ctrl+R");
    const Binding unbound("");
    brennix::world::HintParameters parameters;
    parameters.control = &bound;
    parameters.tile = &tile;
    EXPECT_EQ(relic.getHint(parameters), "Relic [Ctrl+R] (3, 7)<br/>short");
    parameters.control = &unbound;
    parameters.tile = nullptr;
    EXPECT_EQ(relic.getHint(parameters), "Relic []<br/>short");

    // A modder's format text that asks for a tenth part, or is no format at all, shows as written.
    world.getApplication().getLanguage().set("GUI/Broken", "%1% %10%");
    world.getApplication().getLanguage().set("GUI/Torn", "%1");
    EXPECT_EQ(relic.getHint(brennix::world::HintParameters("GUI/Broken")), "%1% %10%");
    EXPECT_EQ(relic.getHint(brennix::world::HintParameters("GUI/Torn")), "%1");
    HintBuilder builder(world.getApplication().getLanguage(), ValueFormat(), true);
    builder.addFormatted("GUI/Torn", 2);
    EXPECT_EQ(builder.getText(), "%1");
}
