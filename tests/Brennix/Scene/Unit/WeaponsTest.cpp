#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Weapon/ProjectileWeapon.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Unit/Weapon.h"
#include "Ferun/Scene/ParticleEmitter.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using brennix::scene::unit::Unit;
using brennix::scene::weapon::ProjectileWeapon;
using brennix::scene::weapon::Weapon;
using std::string;
using std::vector;

namespace {

// A squad of riflemen facing an enemy squad on the next tile.
class Weapons : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    void SetUp() override
    {
        shooter = &addUnit("Testers/Riflemen", 2, 1, *player);
        target = &addUnit("Testers/Squad", 3, 1, *enemy);
        jammed = &addUnit("Testers/Jammed", 1, 2, *player);
        showUnits();
        announce(*shooter);
        announce(*target);
        announce(*jammed);

        shooter->setOrder(brennix::world::Order(*shooter->getActions().getIdle(), &target->getTile()));
    }

    Unit& member() const { return *getGroup(*shooter).getMembers().front(); }

    // The member's rifle (its first weapon; the claws come second and fire only in melee).
    ProjectileWeapon& rifle() const { return dynamic_cast<ProjectileWeapon&>(*member().getWeapons().front()); }

    ferun::test::LogCapture log;
    brennix::world::Unit* shooter = nullptr;
    brennix::world::Unit* jammed = nullptr;
    brennix::world::Unit* target = nullptr;
};

// The rifle's two muzzles fire in turn, one every half interval, each volley with its sound;
// a stopped weapon's shots go to the deletion list to finish there.
TEST_F(Weapons, VolleysCycleTheMuzzlesAtTheInterval)
{
    ASSERT_EQ(member().getWeapons().size(), 2u);
    ProjectileWeapon& weapon = rifle();
    ASSERT_EQ(weapon.getMuzzles().size(), 2u);
    EXPECT_EQ(member().getWeapons().back()->getEffects(), nullptr);
    member().setWeaponsFiring(true, false, false);
    EXPECT_FALSE(member().getWeapons().back()->isFiring());
    ASSERT_NE(weapon.getEffects(), nullptr);
    auto& effects = dynamic_cast<ProjectileWeapon::Effects&>(*weapon.getEffects());
    const auto& emitters = effects.getProjectiles().getEmitters();
    ASSERT_EQ(emitters.size(), 2u);
    // Against the next tile the shots live half their blueprint's time (1 s without one).
    EXPECT_FLOAT_EQ(emitters[0]->getParticleLifeTimeMax(), 0.5f);
    unitScene->sounds.clear();
    vector<std::uint32_t> fired;
    for (int frame = 0; frame < 10; ++frame) {
        for (std::uint32_t muzzle = 0; muzzle < 2; ++muzzle) {
            emitters[muzzle]->setShots(0);
        }
        weapon.update(0.05);
        for (std::uint32_t muzzle = 0; muzzle < 2; ++muzzle) {
            if (emitters[muzzle]->getShots() == 1) {
                fired.push_back(muzzle);
            }
        }
    }
    // 0.3 s between two volleys of one muzzle: a volley every 0.15 s, the first at once; the
    // countdown starts anew each volley, so at 20 frames a second they come every fourth frame.
    EXPECT_EQ(fired, (vector<std::uint32_t>{0, 1, 0}));
    ASSERT_EQ(unitScene->sounds.size(), 3u);
    for (const auto& sound : unitScene->sounds) {
        EXPECT_EQ(sound.name.substr(0, sound.name.size() - 1), "Weapons/Rifle");
    }
    const std::size_t waiting = componentScene.getDeletionQueueSize();
    member().setWeaponsFiring(false, false, false);
    EXPECT_EQ(weapon.getEffects(), nullptr);
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
}

// A shot that ends its flight lands as an explosion near the aim point and hits the nearest
// member of the enemy.
TEST_F(Weapons, ProjectilesStrikeAtTheEndOfTheirFlight)
{
    ProjectileWeapon& weapon = rifle();
    member().setWeaponsFiring(true, false, false);
    auto& effects = dynamic_cast<ProjectileWeapon::Effects&>(*weapon.getEffects());
    weapon.update(0.05);
    for (int frame = 0; frame < 20; ++frame) {
        effects.getProjectiles().update(0.05);
    }
    EXPECT_GT(effects.getProjectiles().getStrikes(), 0u);
    brennix::scene::effect::GroundExplosions* explosions = effects.getGroundExplosions();
    ASSERT_NE(explosions, nullptr);
    EXPECT_FALSE(explosions->getEmitters().empty());
    double load = 0.0;
    for (const auto& enemyMember : getGroup(*target).getMembers()) {
        load += enemyMember->getEffects().getImpactLoad();
    }
    EXPECT_GT(load, 0.0);
}

// A rifle naming a muzzle the mesh lacks fails the member with the names of the bone and the
// type; the scene logs it once and shows the unit without visuals.
TEST_F(Weapons, AMissingMuzzleBoneNamesItself)
{
    EXPECT_TRUE(getGroup(*jammed).getMembers().empty());
    EXPECT_TRUE(log.contains("Assertion \"boneID != -1\" failed: Muzzle bone \"Barrel\" does not exist for "
                             "\"Testers/Jammed\"."));
}

} // namespace
