#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Weapon/BeamWeapon.h"
#include "Brennix/Scene/Weapon/ExplosiveWeapon.h"
#include "Brennix/Scene/Weapon/FlamerWeapon.h"
#include "Brennix/Scene/Weapon/GrenadeWeapon.h"
#include "Brennix/Scene/Weapon/MissileWeapon.h"
#include "Brennix/Scene/Weapon/PowerWeapon.h"
#include "Brennix/Scene/Weapon/ProjectileWeapon.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Video/OrientedBoundingBox.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <typeindex>

using brennix::scene::unit::Unit;
using brennix::scene::weapon::BeamWeapon;
using brennix::scene::weapon::ExplosiveWeapon;
using brennix::scene::weapon::FlamerWeapon;
using brennix::scene::weapon::GrenadeWeapon;
using brennix::scene::weapon::MissileWeapon;
using brennix::scene::weapon::PowerWeapon;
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

// A member with a weapon of every kind facing an enemy squad on the next tile.
class WeaponKinds : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    // The weapons in the order of the member's type.
    enum Slot { Plain, Projectile, Power, Missile, Grenade, Flamer, Explosive, Beam };

    void SetUp() override
    {
        shooter = &addUnit("Testers/Armoury", 2, 1, *player);
        target = &addUnit("Testers/Squad", 3, 1, *enemy);
        showUnits();
        announce(*shooter);
        announce(*target);
        shooter->setOrder(brennix::world::Order(*shooter->getActions().getIdle(), &target->getTile()));
    }

    Unit& member() const { return *getGroup(*shooter).getMembers().front(); }
    Weapon& weapon(Slot slot) const { return *member().getWeapons()[slot]; }

    double targetLoad() const
    {
        double load = 0.0;
        for (const auto& enemyMember : getGroup(*target).getMembers()) {
            load += enemyMember->getEffects().getImpactLoad();
        }
        return load;
    }

    bool heardExplosion() const
    {
        for (const auto& sound : unitScene->sounds) {
            if (sound.tile == target->getTile().getID() && sound.name.rfind("Explosions/", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    brennix::world::Unit* shooter = nullptr;
    brennix::world::Unit* target = nullptr;
};

// Each world model kind gives the scene weapon of its kind; a power weapon glows on its bone
// from the start, without firing.
TEST_F(WeaponKinds, TheFactoryBuildsEachModelsKind)
{
    const std::type_index kinds[] = {typeid(Weapon),        typeid(ProjectileWeapon), typeid(PowerWeapon),
                                     typeid(MissileWeapon), typeid(GrenadeWeapon),    typeid(FlamerWeapon),
                                     typeid(ExplosiveWeapon), typeid(BeamWeapon)};
    const auto& weapons = member().getWeapons();
    ASSERT_EQ(weapons.size(), std::size(kinds));
    for (std::size_t index = 0; index < weapons.size(); ++index) {
        const Weapon& built = *weapons[index];
        EXPECT_EQ(std::type_index(typeid(built)), kinds[index]) << index;
    }
    const auto& glowing = dynamic_cast<const PowerWeapon&>(weapon(Power));
    ASSERT_NE(glowing.getEffect(), nullptr);
    EXPECT_EQ(glowing.getEffect()->getEmitters().size(), 1u);
    EXPECT_TRUE(glowing.getEffect()->hasRelativeParticles());
    ASSERT_NE(glowing.getEffectBoneID(), -1);
    EXPECT_EQ(glowing.getEffects(), nullptr);
    // The weapon has no mesh of its own: the glow sits on the member's bone.
    const ferun::core::Matrix bone = member().getBoneTransformation(static_cast<std::uint32_t>(glowing.getEffectBoneID()));
    EXPECT_EQ(glowing.getEffect()->getPosition(), ferun::core::Vector(bone[12], bone[13], bone[14], 1.0f));
}

// A glow that names a box of its mesh and no bone fills that box where the mesh puts it, turned
// as the box is; a mesh without that box fails the member with the assertion's text, and the
// scene shows that unit without visuals.
TEST(BoxedGlow, FillsItsNamedBoxOrFailsTheMember)
{
    struct Scene : brennix::test::UnitSceneFixture {
        ferun::test::LogCapture log;
    } scene;
    brennix::world::Unit& bladed = scene.addUnit("Testers/Bladed", 2, 1, *scene.player);
    brennix::world::Unit& unbladed = scene.addUnit("Testers/Unbladed", 1, 2, *scene.player);
    scene.showUnits();
    scene.announce(bladed);
    scene.announce(unbladed);

    const auto& members = scene.getGroup(bladed).getMembers();
    ASSERT_FALSE(members.empty());
    ASSERT_EQ(members.front()->getWeapons().size(), 1u);
    const auto& glowing = dynamic_cast<const PowerWeapon&>(*members.front()->getWeapons().front());
    ASSERT_NE(glowing.getEffect(), nullptr);
    EXPECT_EQ(glowing.getEffectBoneID(), -1);
    const ferun::video::OrientedBoundingBox box = brennix::test::UnitSceneFixture::blade();
    EXPECT_EQ(glowing.getEffect()->getPosition(), box.position);
    EXPECT_EQ(glowing.getEffect()->getRotation(), ferun::scene::Component::getRotationMatrix(box.rotation));
    ASSERT_EQ(glowing.getEffect()->getEmitters().size(), 1u);
    const auto& emitter =
        dynamic_cast<const ferun::scene::BoxParticleEmitter&>(*glowing.getEffect()->getEmitters().front());
    EXPECT_EQ(emitter.getEmissionVolumeMax(), ferun::core::Vector(6, 1, 2, 1));
    EXPECT_EQ(emitter.getEmissionVolumeMin(), ferun::core::Vector(-6, -1, -2, 1));

    EXPECT_TRUE(scene.getGroup(unbladed).getMembers().empty());
    EXPECT_TRUE(scene.log.contains("Assertion \"box\" failed."));
}

// Each kind's shots land on the target's tile as explosions and hit its members (the charge
// goes off at the shooter, on the explosions of the target's tile); once firing stops, the
// effects wait in the deletion list until their last shot and particle are over, then go.
TEST_F(WeaponKinds, ShotsReachTheTargetAndEnd)
{
    const struct {
        Slot slot;
        bool hits;
    } cases[] = {{Projectile, true}, {Missile, true}, {Grenade, true}, {Explosive, false}, {Beam, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.slot);
        Weapon& fired = weapon(each.slot);
        const std::size_t waiting = componentScene.getDeletionQueueSize();
        unitScene->sounds.clear();
        const double load = targetLoad();
        fired.setFiring(true, false);
        double most = load;
        for (int frame = 0; frame < 4; ++frame) {
            componentScene.update(0.05);
            most = std::max(most, targetLoad());
        }
        fired.setFiring(false, false);
        ASSERT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
        for (int frame = 0; frame < 200 && componentScene.getDeletionQueueSize() > waiting; ++frame) {
            componentScene.update(0.05);
            most = std::max(most, targetLoad());
        }
        EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting);
        EXPECT_TRUE(heardExplosion());
        EXPECT_EQ(most > load, each.hits);
    }
}

// A flamer flames only once its start delay is over and until firing stops; the flames already
// out burn on.
TEST_F(WeaponKinds, FlamesBurnFromTheDelayToTheStop)
{
    Weapon& flamer = weapon(Flamer);
    flamer.setFiring(true, false);
    auto& effects = dynamic_cast<FlamerWeapon::Effects&>(*flamer.getEffects());
    ASSERT_EQ(effects.getFlames().getEmitters().size(), 2u);
    flamer.update(0.3);
    EXPECT_FALSE(effects.getFlames().isEnabled());
    flamer.update(0.3);
    EXPECT_TRUE(effects.getFlames().isEnabled());
    // The test's flames take their emitter's defaults: five a second at random times.
    for (int frame = 0; frame < 25; ++frame) {
        effects.getFlames().update(0.05);
    }
    EXPECT_FALSE(effects.getFlames().getParticles().empty());
    flamer.setFiring(false, false);
    EXPECT_FALSE(effects.getFlames().isEnabled());
    EXPECT_FALSE(effects.isDeletable());
}

// A missile flies the distance over its speed along a curve above the target, its flame and
// smoke grown at launch; landed, it leaves no emitter behind.
TEST_F(WeaponKinds, AMissileFliesLandsAndLeavesNoEmitter)
{
    const struct {
        float distance;
        float missile;
        float grenade;
    } times[] = {{100, 0.5f, 0.5f}, {160, 0.5f, 0.625f}, {300, 0.5f, 0.75f}, {768, 1.0f, 0.75f}, {2000, 1.5f, 0.75f}};
    for (const auto& each : times) {
        EXPECT_FLOAT_EQ(MissileWeapon::Effects::getDuration(each.distance, 1.0f), each.missile) << each.distance;
        EXPECT_FLOAT_EQ(GrenadeWeapon::Effects::getDuration(each.distance), each.grenade) << each.distance;
    }
    EXPECT_FLOAT_EQ(MissileWeapon::Effects::getDuration(500.0f, 0.0f), 1.5f);
    const auto path = MissileWeapon::Effects::getPath({0, 0, 40, 1}, {1, 0, 0, 0}, {512, 0, 40, 1});
    EXPECT_GE(path[1].z, 40.0f + 32.0f);

    Weapon& launcher = weapon(Missile);
    launcher.setFiring(true, false);
    launcher.update(0.05);
    auto& effects = dynamic_cast<MissileWeapon::Effects&>(*launcher.getEffects());
    ASSERT_EQ(effects.getMissiles().size(), 1u);
    const MissileWeapon::Missile& missile = effects.getMissiles().front();
    EXPECT_GE(missile.duration, 0.5f);
    EXPECT_LE(missile.duration, 1.5f);
    EXPECT_FLOAT_EQ(missile.exhaustEmitter->getParticleSizeMax().x, 4.0f * missile.exhaustSizeMax.x);
    EXPECT_FLOAT_EQ(missile.smokeEmitter->getParticleSizeMax().x, 2.0f * missile.smokeSizeMax.x);
    ASSERT_EQ(effects.getExhaust().getEmitters().size(), 1u);
    launcher.setFiring(false, false);
    const double load = targetLoad();
    for (int frame = 0; frame < 40 && !effects.getMissiles().empty(); ++frame) {
        effects.update(0.05);
    }
    EXPECT_TRUE(effects.getMissiles().empty());
    EXPECT_TRUE(effects.getExhaust().getEmitters().empty());
    EXPECT_TRUE(effects.getSmoke().getEmitters().empty());
    ASSERT_NE(effects.getGroundExplosions(), nullptr);
    EXPECT_EQ(effects.getGroundExplosions()->getEmitters().size(), 1u);
    EXPECT_GT(targetLoad(), load);
}

} // namespace
