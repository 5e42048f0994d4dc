#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/State/Rotate.h"
#include "Brennix/Scene/Unit/UVAnimatedUnitUniforms.h"
#include "Brennix/Scene/Weapon/BeamWeapon.h"
#include "Brennix/Scene/Weapon/ExplosiveWeapon.h"
#include "Brennix/Scene/Weapon/FlamerWeapon.h"
#include "Brennix/Scene/Weapon/GrenadeWeapon.h"
#include "Brennix/Scene/Weapon/MissileWeapon.h"
#include "Brennix/Scene/Weapon/PowerWeapon.h"
#include "Brennix/Scene/Weapon/ProjectileWeapon.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/Combat.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/OrientedBoundingBox.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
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
        // The rifle is what the combat fires at this range.
        shooter->addAttackWeapon(*shooter->getWeapons().front());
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

// A trooper armed as the game's are: a long rifle that reaches three tiles, a flamer switched off
// and a grenade launcher that reaches two. Against an enemy three tiles away the world's combat
// fires the rifle alone, and so does the attack the members show: the flamer's flames and the
// launcher's grenades never start.
TEST(AttackWeapons, AnAttackFiresOnlyTheWeaponsTheWorldFires)
{
    brennix::test::UnitSceneFixture scene([](const brennix::test::DataDirectory& data) {
        data.write("Weapons/Longrifle.xml", R"(<weapon>
	<modifiers><modifier><effects><rangeMax add="2"/><damage add="3"/><accuracy add="6"/><attacks add="1"/></effects>
		</modifier></modifiers>
</weapon>)");
        data.write("Units/Testers/Trooper.xml", R"(<unit faction="Testers">
	<group size="2" rowSize="2" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/><actionPointsMax add="1"/></effects>
		</modifier></modifiers>
	<weapons>
		<weapon name="Longrifle" slotName="Rifle"><model><projectileWeapon muzzleBone="Muzzle0" fireInterval="0.1"/></model>
			</weapon>
		<weapon name="Longrifle" slotName="Flamer" enabled="0"><model><flamerWeapon muzzleBone="Muzzle1"/></model></weapon>
		<weapon name="Rifle" slotName="Launcher"><model><grenadeWeapon muzzleBone="Muzzle0"/></model></weapon>
	</weapons>
	<actions><move/><attack><model><action animation="Units/Attack" beginFire="0.2" endFire="0.6"/></model></attack>
		<die/></actions>
</unit>)");
    });
    brennix::world::Unit& trooper = scene.addUnit("Testers/Trooper", 2, 1, *scene.player);
    brennix::world::Unit& target = scene.addUnit("Testers/Squad", 5, 1, *scene.enemy);
    scene.showUnits();
    scene.announce(trooper);
    scene.announce(target);

    brennix::world::Combat combat(target.getTile());
    combat.attacker = &trooper;
    combat.defender = &target;
    combat.targetTile = &target.getTile();
    combat.execute();
    ASSERT_EQ(trooper.getAttackWeapons().size(), 1u);
    EXPECT_EQ(trooper.getAttackWeapons().front(), trooper.getWeapons().front());

    trooper.setOrder(brennix::world::Order(*trooper.getActions().getAttack(), &target.getTile()));
    brennix::scene::unit::UnitGroup& group = scene.getGroup(trooper);
    group.refreshOrder();
    ASSERT_EQ(group.getMembers().size(), 2u);
    std::map<std::type_index, int> firingFrames;
    for (int frame = 0; frame < 200; ++frame) {
        scene.step(group, 0.01);
        for (const auto& member : group.getMembers()) {
            for (const auto& weapon : member->getWeapons()) {
                const Weapon& shown = *weapon;
                firingFrames[typeid(shown)] += weapon->isFiring() ? 1 : 0;
            }
        }
    }
    // Two members, each firing its rifle from 0.2 s to 0.6 s of the attack.
    EXPECT_GT(firingFrames[typeid(ProjectileWeapon)], 2 * 30);
    EXPECT_EQ(firingFrames[typeid(FlamerWeapon)], 0);
    EXPECT_EQ(firingFrames[typeid(GrenadeWeapon)], 0);
    for (const auto& member : group.getMembers()) {
        for (const auto& weapon : member->getWeapons()) {
            EXPECT_FALSE(weapon->isFiring());
        }
    }
}

// Weapons of their own meshes, two of them locked behind an upgrade: the one with an
// unavailable look shows it, the other hides; the unlocked one follows the member's clips with
// its suffix. Once the player has the upgrade the group's refresh gives them back their meshes.
TEST(WeaponLooks, LockedWeaponsShowTheirUnavailableLookAndOpenOnesFollowTheClips)
{
    brennix::test::UnitSceneFixture scene([](const brennix::test::DataDirectory& data) {
        data.write("Units/Testers/Locked.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/></effects></modifier></modifiers>
	<weapons>
		<weapon name="Rifle" slotName="Cannon" requiredUpgrade="Alpha/Smelting"><model><weapon mesh="Units/Alpha/Trooper"
			bone="Muzzle0" unavailableMesh="Units/Alpha/Transport" animationSuffix="Gun"/></model></weapon>
		<weapon name="Rifle" slotName="Hidden" requiredUpgrade="Alpha/Smelting"><model><weapon
			mesh="Units/Alpha/Trooper" bone="Muzzle1"/></model></weapon>
		<weapon name="Rifle" slotName="Open"><model><weapon mesh="Units/Alpha/Trooper" bone="Muzzle1"
			animationSuffix="Gun"/></model></weapon>
	</weapons>
	<actions><move/><die/></actions>
</unit>)");
    });
    // The weapons' own clip beside the member's.
    ferun::test::TempDirectory clips;
    std::filesystem::create_directories(clips / "Units");
    std::filesystem::copy_file(std::filesystem::path(UNIT_TEST_DATA) / "Video/Animations/Units/Attack.xml",
                               clips / "Units/AttackGun.xml");
    ferun::video::AnimationManager& animations = scene.harness.getVideo().getAnimationManager();
    animations.addDirectory(clips.getPath());
    animations.loadUnloaded(1);
    brennix::world::Unit& unit = scene.addUnit("Testers/Locked", 2, 1, *scene.player);
    scene.showUnits();
    scene.announce(unit);
    Unit& member = *scene.getGroup(unit).getMembers().front();
    const auto& weapons = member.getWeapons();
    ASSERT_EQ(weapons.size(), 3u);
    EXPECT_EQ(weapons[0]->getMesh()->getName(), "Units/Alpha/Transport");
    EXPECT_TRUE(weapons[0]->isVisible());
    EXPECT_FALSE(weapons[1]->isVisible());
    EXPECT_EQ(weapons[2]->getMesh()->getName(), "Units/Alpha/Trooper");
    EXPECT_TRUE(weapons[2]->isVisible());

    member.playAnimation(&animations.get("Units/Attack", false), 0, 1.0);
    ASSERT_EQ(weapons[2]->getAnimationQueue().size(), 1u);
    EXPECT_EQ(weapons[2]->getAnimationQueue().front().animation->getName(), "Units/AttackGun");
    EXPECT_TRUE(weapons[0]->getAnimationQueue().empty()) << "a locked weapon follows no clip";
    member.clearAnimations();
    EXPECT_TRUE(member.getAnimationQueue().empty());
    EXPECT_TRUE(weapons[2]->getAnimationQueue().empty());

    scene.player->getUpgrades().add(scene.getWorld().getUpgradeManager().get("Alpha/Smelting"));
    scene.getGroup(unit).refreshWeapons();
    EXPECT_EQ(weapons[0]->getMesh()->getName(), "Units/Alpha/Trooper");
    EXPECT_TRUE(weapons[1]->isVisible());
    // The weapon that came into view stands at its bone.
    const ferun::core::Matrix bone = member.getBoneTransformation(static_cast<std::uint32_t>(weapons[1]->getAttachmentBoneID()));
    EXPECT_EQ(weapons[1]->getPosition(), ferun::core::Vector(bone[12], bone[13], bone[14], 1.0f));
}

// A structure's body stands where it was built; its turret turns instead, and a turn to face
// starts where the turret points.
TEST(WeaponLooks, AStructureTurnsItsTurretsNotItsBody)
{
    brennix::test::UnitSceneFixture scene([](const brennix::test::DataDirectory& data) {
        data.write("Units/Testers/Turret.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Transport" material="Units/Alpha/Transport" explosionsBone="Body"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Gun"><model><weapon mesh="Units/Alpha/Trooper" bone="Muzzle0"/></model>
		</weapon></weapons>
	<actions><attack><model><action animation="Units/Attack" beginFire="0.2" endFire="0.6"/></model></attack><die/></actions>
	<traits><trait name="Vehicle"/></traits>
</unit>)");
    });
    brennix::world::Unit& turret = scene.addUnit("Testers/Turret", 2, 1, *scene.player);
    scene.showUnits();
    scene.announce(turret);
    Unit& member = *scene.getGroup(turret).getMembers().front();
    ASSERT_EQ(member.getWeapons().size(), 1u);
    const Weapon& gun = *member.getWeapons().front();
    const ferun::core::Matrix body = member.getRotation();
    const auto turretForward = [&gun] {
        const ferun::core::Matrix& rotation = gun.getRotation();
        return ferun::core::Vector(rotation[0], rotation[1], rotation[2], 0.0f);
    };

    member.placeAt(member.getPosition(), {0.0f, 1.0f, 0.0f, 0.0f}, 2);
    EXPECT_EQ(member.getRotation(), body);
    EXPECT_NEAR(turretForward().x, 0.0f, 1e-4f);
    EXPECT_NEAR(turretForward().y, 1.0f, 1e-4f);

    // Facing west: a quarter turn from where the turret points, a vehicle's four times as slow.
    turret.setFacingTile(&scene.map.tile(1, 1));
    brennix::scene::unit::state::StateMachine& machine = member.getStateMachine();
    machine.push(std::make_unique<brennix::scene::unit::state::RotateToFace>(member, *turret.getActions().getAttack()));
    machine.update(0.0);
    EXPECT_NEAR(machine.getDuration(), 4 * 0.25 * 90.0 / 180.0, 1e-4);
    for (int frame = 0; frame < 60; ++frame) {
        scene.step(scene.getGroup(turret), 0.01);
    }
    EXPECT_NEAR(turretForward().x, -1.0f, 1e-3f);
    EXPECT_NEAR(turretForward().y, 0.0f, 1e-3f);
    EXPECT_EQ(member.getRotation(), body);
}

// A UV-animated member and its weapon of the member's material draw with the block that carries
// the texture offset: the member's as it scrolled, the weapon's standing at 0. (The harness has no
// device: the blocks are filled, not uploaded.)
TEST(WeaponLooks, UVAnimatedMembersUploadTheirOffset)
{
    brennix::test::UnitSceneFixture scene([](const brennix::test::DataDirectory& data) {
        data.write("Units/Testers/Tracked.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Transport" material="Units/Alpha/Transport" explosionsBone="Body" uvAnimated="1"/>
		</model>
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Gun"><model><weapon mesh="Units/Alpha/Trooper" material="Units/Alpha/Transport"
		bone="Muzzle0"/></model></weapon></weapons>
	<actions><move/><die/></actions>
	<traits><trait name="Vehicle"/></traits>
</unit>)");
    });
    // The material the member and its weapon share: the test's meshes come without any.
    ferun::video::Video& video = scene.harness.getVideo();
    auto* material = video.getMaterialManager().add(
        std::make_unique<ferun::video::Material>(video, "Units/Alpha/Transport", std::filesystem::path()));
    brennix::world::Unit& tracked = scene.addUnit("Testers/Tracked", 2, 1, *scene.player);
    scene.showUnits();
    scene.announce(tracked);
    Unit& member = *scene.getGroup(tracked).getMembers().front();
    ASSERT_EQ(member.getMaterial(), material);
    Weapon& gun = *member.getWeapons().front();
    ferun::video::UniformBufferPool& pool = video.getUniformBufferManager().getPool<brennix::scene::unit::UVAnimatedUnitUniforms>();
    EXPECT_EQ(member.getUniformBufferPool(), &pool);
    EXPECT_EQ(gun.getUniformBufferPool(), &pool);
    member.advanceUVOffset(1.25);
    EXPECT_FLOAT_EQ(member.getUVOffset(), 0.25f);
    // About 8 KiB each.
    auto uniforms = std::make_unique<brennix::scene::unit::UVAnimatedUnitUniforms>();
    member.fillUniforms(*uniforms);
    EXPECT_FLOAT_EQ(uniforms->uvOffset, 0.25f);
    EXPECT_EQ(uniforms->model.colors[0], member.getColor());
    uniforms->uvOffset = -1.0f;
    gun.fillUniforms(*uniforms);
    EXPECT_FLOAT_EQ(uniforms->uvOffset, 0.0f);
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
