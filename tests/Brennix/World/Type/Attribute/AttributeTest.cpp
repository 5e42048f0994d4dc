#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Ferun/Core/Language.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace brennix::world;

namespace {

class AttributeTest : public testing::Test {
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

std::unique_ptr<brennix::test::TestWorld> AttributeTest::world;

// The kinds whose flag is set, by name, as the accumulators of each kind answer.
template <typename Flag>
std::set<std::string> kindsWhere(Flag flag)
{
    std::set<std::string> names;
    for (std::size_t index = 0; index < attributeKindCount; ++index) {
        const auto kind = static_cast<AttributeKind>(index);
        attribute::visit(kind, [&](auto tag) {
            const GenericAttribute<decltype(tag)> accumulator;
            const Attribute byKind(kind);
            EXPECT_EQ(flag(accumulator), flag(byKind)) << attribute::getName(kind);
            if (flag(accumulator)) {
                names.insert(attribute::getName(kind));
            }
        });
    }
    return names;
}

} // namespace

// One kind list gives the tags, the flags, the effect family and the factory's keys; every kind
// has its text.
TEST_F(AttributeTest, TheKindListGivesEveryKindItsTagFlagsEffectAndText)
{
    EXPECT_EQ(attributeKindCount, 169U);
    EXPECT_EQ(kindsWhere([](const Attribute& a) { return a.isCost(); }),
              (std::set<std::string>{"BiomassCost", "DuplicateTypeCost", "EnergyCost", "FoodCost", "InfluenceCost",
                                     "OreCost", "PopulationCost", "ProductionCost", "RequisitionsCost",
                                     "ResearchCost"}));
    EXPECT_EQ(kindsWhere([](const Attribute& a) { return a.isYield(); }),
              (std::set<std::string>{"Biomass", "Energy", "Food", "Growth", "Influence", "Loyalty", "LoyaltyPerCity",
                                     "Ore", "PopulationLimit", "Production", "Requisitions", "Research"}));
    EXPECT_EQ(kindsWhere([](const Attribute& a) { return a.isLevelScaled(); }),
              (std::set<std::string>{"Damage", "Hitpoints", "HitpointsFactorFromMax", "HitpointsMax"}));
    EXPECT_EQ(kindsWhere([](const Attribute& a) { return a.isResource(); }),
              (std::set<std::string>{"Biomass", "Energy", "Food", "Influence", "Ore", "Production", "Requisitions",
                                     "Research"}));

    const EffectFactory& factory = (*world)->getEffectFactory();
    const ferun::core::Language& language = (*world)->getLanguage();
    std::size_t keys = 0;
    for (std::size_t index = 0; index < attributeKindCount; ++index) {
        const auto kind = static_cast<AttributeKind>(index);
        std::string key = attribute::getName(kind);
        key[0] = static_cast<char>(key[0] - 'A' + 'a');
        if (factory.contains(key)) {
            ++keys;
            // The effect the key makes is the member of its own kind: it reaches accumulators of
            // that kind and no other.
            const auto made = effect("<" + key + " add=\"1\"/>");
            EXPECT_EQ(made->getKind(), kind);
            attribute::visit(kind, [&](auto tag) {
                GenericAttribute<decltype(tag)> accumulator(1.0);
                EXPECT_TRUE(accumulator.matches(*made)) << key;
                accumulator.modify(*made, ModifierParameters::getDefault());
                EXPECT_EQ(accumulator.getValue(), 2.0) << key;
            });
        }
        EXPECT_NO_THROW(language.get("Attributes/" + attribute::getName(kind), false)) << attribute::getName(kind);
    }
    EXPECT_EQ(keys, 166U);
    for (const std::string key : {"buildScore", "fightScore", "requiredMovement", "HitpointsMax", "hitpointsmax"}) {
        EXPECT_FALSE(factory.contains(key)) << key;
    }
}

TEST_F(AttributeTest, EffectsReachOnlyAccumulatorsOfTheirOwnKind)
{
    const auto maximum = effect(R"(<hitpointsMax add="5" mul="1" max="3"/>)");
    GenericAttribute<attribute::Hitpoints> current(4.0);
    EXPECT_FALSE(current.matches(*maximum));
    current.modify(*maximum, ModifierParameters::getDefault());
    EXPECT_EQ(current.getValue(), 4.0);
    EXPECT_EQ(current.add, 0.0);
    EXPECT_EQ(current.mult, 1.0);

    // The same through the common face, and through an accumulator of a kind chosen at run time.
    GenericAttribute<attribute::HitpointsMax> target(4.0);
    Attribute& face = target;
    face.modify(*maximum, ModifierParameters::getDefault());
    EXPECT_EQ(face.getValue(), 3.0);
    Attribute byKind(AttributeKind::HitpointsMax, 4.0);
    byKind.modify(*maximum, ModifierParameters::getDefault());
    EXPECT_EQ(byKind.getValue(), 3.0);
    EXPECT_EQ(byKind.add, 5.0);
    EXPECT_EQ(byKind.mult, 2.0);

    // Two multiplier terms add up; the entity's own multiplier is never touched by effects.
    const auto quarter = effect(R"(<damage mul="0.25"/>)");
    GenericAttribute<attribute::Damage> damage(20.0);
    damage.mult2 = 1.5;
    damage.modify(*quarter, ModifierParameters::getDefault());
    damage.modify(*quarter, ModifierParameters::getDefault());
    EXPECT_EQ(damage.mult, 1.5);
    EXPECT_EQ(damage.mult2, 1.5);
    EXPECT_EQ(damage.getValue(), 45.0);
}
