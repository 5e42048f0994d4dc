#include "Brennix/World/AI/UnitStrengths.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

#include <gtest/gtest.h>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;

// A pass keeps a unit's strength as it was at the pass's reset; the next pass sees the unit as
// it is then, a unit made after the reset and a thread without a scope ask the unit itself.
TEST(UnitStrengthsTest, EachPassReadsTheUnitsAsTheyWereAtItsStart)
{
    const DataDirectory data;
    const auto world = TestMap::makeWorld(data);
    const TestMap map(world->get(), 8, 8);
    Player& owner = map.addPlayer("Alpha", true);
    Unit& hurt = map.addUnit(1, 1, owner, "Alpha/Trooper");
    Unit& other = map.addUnit(3, 3, owner, "Alpha/Trooper");
    map.finish();
    const double full = hurt.getCurrentValueWithCargo();
    ASSERT_GT(full, 0.0);

    ai::UnitStrengths strengths;
    strengths.reset(world->get().getUnitManager());
    {
        const ai::UnitStrengths::Scope scope(strengths);
        EXPECT_EQ(ai::UnitStrengths::of(hurt), full);
        EXPECT_EQ(ai::UnitStrengths::of(other), other.getCurrentValueWithCargo());
        Unit& late = map.addUnit(5, 5, owner, "Alpha/Trooper");
        late.setHitpoints(late.getHitpoints() / 4);
        EXPECT_EQ(ai::UnitStrengths::of(late), late.getCurrentValueWithCargo()) << "made after the reset";
    }
    hurt.setHitpoints(hurt.getHitpoints() / 2);
    EXPECT_LT(ai::UnitStrengths::of(hurt), full) << "no scope open";

    strengths.reset(world->get().getUnitManager());
    const ai::UnitStrengths::Scope scope(strengths);
    EXPECT_EQ(ai::UnitStrengths::of(hurt), hurt.getCurrentValueWithCargo()) << "the next pass";
    EXPECT_LT(ai::UnitStrengths::of(hurt), full);
}
