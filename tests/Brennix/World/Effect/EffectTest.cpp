#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Effect/PlayerEffect.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Effect/TileEffect.h"
#include "Brennix/World/Effect/TraitEffect.h"
#include "Brennix/World/Effect/UnitEffect.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using namespace brennix::world;

namespace {

// The smallest member of each kind: it provides nothing of its own.
class Plain : public TileEffect {
public:
    using TileEffect::TileEffect;
};
class Granting : public TraitEffect {
public:
    using TraitEffect::TraitEffect;
};

} // namespace

TEST(EffectTest, KindsKeepTheDefaultsTheirMembersDoNotReplace)
{
    brennix::test::TestWorld world;
    const ModifierParameters& parameters = ModifierParameters::getDefault();

    Plain tile(world.get());
    const auto tree = brennix::test::parseXML(R"(<plain duration="3"/>)");
    tile.deserialize(*tree.begin());
    EXPECT_EQ(tile.getDuration(), 3.0);
    EXPECT_EQ(tile.getDescription(parameters), "");
    EXPECT_EQ(tile.createWeapon(parameters), nullptr);
    EXPECT_NE(ferun::test::anyMessageOf([&] {
                  const auto bad = brennix::test::parseXML(R"(<plain duration="long"/>)");
                  Plain(world.get()).deserialize(*bad.begin());
              }),
              "(no exception)");

    // A trait effect whose element named no trait type fails when asked for it.
    Granting trait(world.get());
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { trait.getTraitType(); }),
                                      "Assertion \"traitType\" failed."));
    EXPECT_EQ(PlayerEffect(world.get()).getDescription(parameters), "");
    EXPECT_EQ(UnitEffect(world.get()).getDescription(parameters), "");
}
