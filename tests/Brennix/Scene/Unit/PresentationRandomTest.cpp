#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Weapon/ProjectileWeapon.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include <gtest/gtest.h>

using brennix::scene::unit::Unit;
using brennix::scene::unit::UnitGroup;
using brennix::scene::weapon::ProjectileWeapon;

namespace {

class PresentationDraws : public testing::Test, public brennix::test::UnitSceneFixture {};

// The world draws from the calling thread's engine, which a game seeds and then replays one draw
// for one; the scene runs on that same thread. A fight shown from its orders to its deaths (the
// groups' formations and idles, the turn and the volleys with their sounds, the shots' particles
// and the explosions where they land, the members the losses pick and their deaths) leaves that
// engine where it was, so a game with a window draws what the same game draws without one.
TEST_F(PresentationDraws, AFightShownLeavesTheWorldsEngineWhereItWas)
{
    brennix::world::Unit& shooter = addUnit("Testers/Riflemen", 2, 1, *player);
    brennix::world::Unit& target = addUnit("Testers/Squad", 3, 1, *enemy);
    ferun::core::Random::seed(85);
    const ferun::core::MersenneTwister before = ferun::core::Random::getEngine();

    showUnits();
    announce(shooter);
    announce(target);
    UnitGroup& shooters = getGroup(shooter);
    UnitGroup& targets = getGroup(target);
    shooter.setFacingTile(&target.getTile());
    shooter.setOrder(brennix::world::Order(*shooter.getActions().getAttack(), &target.getTile()));
    shooters.refreshOrder();
    // Two of the five fall to the volleys and die while the squad endures.
    target.setHitpoints(target.getHitpointsMax() * 3.0 / 5.0);
    target.setOrder(brennix::world::Order(*target.getActions().find("Endure"), nullptr));
    std::size_t strikes = 0;
    for (int frame = 0; frame < 300; ++frame) {
        step(shooters, 0.01);
        step(targets, 0.01);
        for (const auto& member : shooters.getMembers()) {
            for (const auto& weapon : member->getWeapons()) {
                weapon->update(0.01);
                auto* effects = dynamic_cast<ProjectileWeapon::Effects*>(weapon->getEffects());
                if (effects == nullptr) {
                    continue;
                }
                effects->getProjectiles().update(0.01);
                strikes += effects->getProjectiles().getStrikes();
                if (effects->getGroundExplosions() != nullptr) {
                    effects->getGroundExplosions()->update(0.01);
                }
            }
        }
    }
    std::size_t dying = 0;
    for (const auto& member : targets.getMembers()) {
        dying += member->isDying() ? 1 : 0;
    }
    ASSERT_EQ(dying, 2u);
    ASSERT_GT(strikes, 0u);
    ASSERT_FALSE(unitScene->sounds.empty());
    EXPECT_TRUE(ferun::core::Random::getEngine() == before);
}

} // namespace
