#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"

#include <gtest/gtest.h>

using namespace brennix::world;

namespace {

class PayableTest : public testing::Test {
protected:
    static void SetUpTestSuite() { world = std::make_unique<brennix::test::TestWorld>(); }
    static void TearDownTestSuite() { world.reset(); }

    static void choose(const std::string& list, std::uint32_t index)
    {
        (*world)->getWorldParameters().getModifierOptions(list).setActiveByID(index);
    }

    static std::unique_ptr<brennix::test::TestWorld> world;
};

std::unique_ptr<brennix::test::TestWorld> PayableTest::world;

} // namespace

// Costs scale with the pace and the resource cost, upkeep with the resource upkeep, and a
// resource getter answers the yield less the scaled upkeep; population cost is never scaled.
TEST_F(PayableTest, SetUpFactorsScaleCostsAndUpkeep)
{
    const BuildingType& generator = (*world)->getBuildingTypeManager().get("Alpha/Generator");
    const ModifierParameters& parameters = ModifierParameters::getDefault();
    struct Case {
        std::uint32_t pace, resourceCost, resourceUpkeep;
        double productionCost, oreCost, energyUpkeep, energy;
    };
    // paces 0.5, 0.75, 1; resource costs and upkeep 0.5, 0.75, 1, 1.5, 2.
    for (const Case& testCase : std::vector<Case>{{2, 2, 2, 40, 15, 1, 5},
                                                  {0, 0, 0, 10, 3.75, 0.5, 5.5},
                                                  {1, 3, 4, 45, 16.875, 2, 4}}) {
        choose("paces", testCase.pace);
        choose("resourceCosts", testCase.resourceCost);
        choose("resourceUpkeeps", testCase.resourceUpkeep);
        EXPECT_DOUBLE_EQ(generator.getProductionCost(parameters), testCase.productionCost) << testCase.pace;
        EXPECT_DOUBLE_EQ(generator.getOreCost(parameters), testCase.oreCost) << testCase.pace;
        EXPECT_DOUBLE_EQ(generator.getEnergyUpkeep(parameters), testCase.energyUpkeep) << testCase.pace;
        EXPECT_DOUBLE_EQ(generator.getEnergy(parameters), testCase.energy) << testCase.pace;
        EXPECT_DOUBLE_EQ(generator.getPopulationCost(parameters), 0.0);
        EXPECT_DOUBLE_EQ(generator.getLoyalty(parameters), 0.0);
    }
}
