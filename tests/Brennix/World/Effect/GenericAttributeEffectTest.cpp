#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Type/Effects.h"
#include "Brennix/World/Effect/GenericAttributeEffect.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace brennix::world;

namespace {

class GenericAttributeEffectTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        world = std::make_unique<brennix::test::TestWorld>();
        // One member of every kind that has one, each adding 1, in the kind list's order.
        for (std::size_t index = 0; index < attributeKindCount; ++index) {
            std::string key = attribute::getName(static_cast<AttributeKind>(index));
            key[0] = static_cast<char>(key[0] - 'A' + 'a');
            if ((*world)->getEffectFactory().contains(key)) {
                const auto tree = brennix::test::parseXML("<" + key + " add=\"1\"/>");
                brennix::test::createEffect(world->get(), *tree.begin(), members);
            }
        }
    }
    static void TearDownTestSuite()
    {
        members.clear();
        world.reset();
    }

    static std::set<std::string> kindsWhere(bool (AttributeEffect::*answer)() const)
    {
        std::set<std::string> names;
        for (const auto& member : members) {
            if (((*member).*answer)()) {
                names.insert(member->getName());
            }
        }
        return names;
    }

    static std::unique_ptr<brennix::test::TestWorld> world;
    static EffectFactory::AttributeEffects members;
};

std::unique_ptr<brennix::test::TestWorld> GenericAttributeEffectTest::world;
EffectFactory::AttributeEffects GenericAttributeEffectTest::members;

} // namespace

// Every member reaches the accumulators of its own kind and of no other, through the kind's
// face: the whole table of members against accumulators of every kind.
TEST_F(GenericAttributeEffectTest, EachMemberReachesOnlyItsOwnKind)
{
    ASSERT_EQ(members.size(), 166U);
    std::set<std::string> names;
    for (const auto& member : members) {
        names.insert(member->getName());
        for (std::size_t index = 0; index < attributeKindCount; ++index) {
            const auto kind = static_cast<AttributeKind>(index);
            attribute::visit(kind, [&](auto tag) {
                GenericAttribute<decltype(tag)> accumulator(1.0);
                const bool own = member->getKind() == kind;
                ASSERT_EQ(accumulator.matches(*member), own) << member->getName() << " on " << attribute::getName(kind);
                accumulator.modify(*member, ModifierParameters::getDefault());
                ASSERT_EQ(accumulator.getValue(), own ? 2.0 : 1.0)
                    << member->getName() << " on " << attribute::getName(kind);
                // The face is also reached by the accumulator's type on the effect itself.
                ASSERT_EQ(member->matches(accumulator), own);
            });
        }
    }
    EXPECT_EQ(names.size(), 166U);
    for (const std::string kind : {"BuildScore", "FightScore", "RequiredMovement"}) {
        EXPECT_EQ(names.count(kind), 0U) << kind;
    }
    EXPECT_EQ(GenericAttributeEffect<attribute::ActionPointsMax>::getKey(), "actionPointsMax");
    EXPECT_EQ(GenericAttributeEffect<attribute::DamageReturnFactor>::getKey(), "damageReturnFactor");

    // Through the effect interface an attribute effect folds without asking the kind; the
    // effect list goes through the accumulator, which asks.
    const auto armor = std::find_if(members.begin(), members.end(),
                                    [](const auto& member) { return member->getKind() == AttributeKind::Armor; });
    ASSERT_NE(armor, members.end());
    Attribute movement(AttributeKind::Movement, 1.0);
    const Effect& asEffect = **armor;
    asEffect.modify(movement, ModifierParameters::getDefault());
    EXPECT_EQ(movement.getValue(), 2.0);
    Effects list(world->get());
    list.deserialize(*brennix::test::parseXML("<effects><armor add=\"1\"/><movement add=\"3\"/></effects>").begin());
    GenericAttribute<attribute::Movement> moves(1.0);
    EXPECT_TRUE(list.hasAttributeEffect(moves));
    list.modify(moves, ModifierParameters::getDefault());
    EXPECT_EQ(moves.getValue(), 4.0);
    GenericAttribute<attribute::Sight> sight(1.0);
    EXPECT_FALSE(list.hasAttributeEffect(sight));
}

// Every effect made marks its kind, in whichever word of the marks its bit lies; a kind without a
// member can never have an effect, so it stays unmarked, and the units and weapons pass the walk
// over their modifier lists by for it.
TEST_F(GenericAttributeEffectTest, EveryEffectMadeMarksItsKind)
{
    ASSERT_GT(attributeKindCount, 128U) << "the marks of more than two words are read";
    for (const auto& member : members) {
        EXPECT_TRUE(AttributeEffect::isKindMade(member->getKind())) << member->getName();
    }
    for (const AttributeKind kind : {AttributeKind::BuildScore, AttributeKind::FightScore, AttributeKind::RequiredMovement}) {
        EXPECT_FALSE(AttributeEffect::isKindMade(kind)) << attribute::getName(kind);
    }
}

// The kinds' three answers, as the game's lists give them.
TEST_F(GenericAttributeEffectTest, KindsAnswerTheirThreeFlags)
{
    EXPECT_EQ(kindsWhere(&AttributeEffect::affectsResources),
              (std::set<std::string>{"Biomass", "BiomassUpkeep", "Energy", "EnergyUpkeep", "FlatResourcesFromFeatures",
                                     "Food", "Growth", "Influence", "InfluencePerTile", "InfluenceUpkeep", "Loyalty",
                                     "LoyaltyPerCity", "LoyaltyPerTile", "Ore", "OreUpkeep", "PopulationLimit",
                                     "Production", "Requisitions", "RequisitionsUpkeep", "Research",
                                     "ResearchUpkeep"}));
    EXPECT_EQ(kindsWhere(&AttributeEffect::isInverted),
              (std::set<std::string>{"AttacksTaken", "BiomassCost", "BiomassUpkeep", "DamageSelfFactor",
                                     "DamageSelfFromHitpointsFactor", "DamageTaken", "EnergyCost", "EnergyUpkeep",
                                     "FoodCost", "FoodUpkeep", "InfluenceCost", "InfluenceUpkeep", "LoyaltyUpkeep",
                                     "MeleeDamageTaken", "MoraleLossFactor", "MoraleLossFactorPerAllyInArea",
                                     "MovementCost", "OpponentRangedAccuracy", "OreCost", "OreUpkeep",
                                     "PopulationCost", "ProductionCost", "RangedDamageTaken", "RequisitionsCost",
                                     "RequisitionsUpkeep", "ResearchCost", "ResearchUpkeep"}));
    EXPECT_EQ(kindsWhere(&AttributeEffect::isPercentage),
              (std::set<std::string>{"CityDamageReduction", "DamageReturnFactor", "DamageSelfFactor",
                                     "DamageSelfFromHitpointsFactor", "EnergyFromAdjacentBuildings",
                                     "ExperienceGainRate", "FeelNoPainDamageReduction", "FoodFromAdjacentBuildings",
                                     "HealingRate", "HeroDamageReduction", "HitpointsFactorFromMax",
                                     "HitpointsFactorFromMoraleDifference", "InfluenceFromAdjacentBuildings",
                                     "InvulnerableDamageReduction", "LifeStealFactor", "LoyaltyFromAdjacentBuildings",
                                     "MeleeDamageReduction", "MinDamageFromHitpointsFraction",
                                     "MonolithicBuildingsBonus", "MonolithicBuildingsPenalty", "MoraleLossFactor",
                                     "MoraleLossFactorPerAllyInArea", "MoraleRegeneration",
                                     "OreFromAdjacentBuildings", "ProductionFromAdjacentBuildings",
                                     "RangedDamageReduction", "RangedDamageReductionBypass",
                                     "RangedInvulnerableDamageReduction", "ResearchFromAdjacentBuildings",
                                     "WitchfireDamageReduction"}));
}
