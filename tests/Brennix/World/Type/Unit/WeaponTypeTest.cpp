#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Model/WeaponModelFactory.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::WeaponModel;
using brennix::world::WeaponModelFactory;
using brennix::world::WeaponType;

namespace {

std::unique_ptr<WeaponModel> weaponModel(const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    return WeaponModelFactory::create(*tree.begin());
}

// Records which of its operations a model reached.
class RecordingFactory : public WeaponModelFactory {
public:
    void create(const WeaponModel&) override { kind = "weapon"; }
    void create(const brennix::world::ProjectileWeaponModel&) override { kind = "projectile"; }
    void create(const brennix::world::PowerWeaponModel&) override { kind = "power"; }
    void create(const brennix::world::MissileWeaponModel&) override { kind = "missile"; }
    void create(const brennix::world::GrenadeWeaponModel&) override { kind = "grenade"; }
    void create(const brennix::world::FlamerWeaponModel&) override { kind = "flamer"; }
    void create(const brennix::world::ExplosiveWeaponModel&) override { kind = "explosive"; }
    void create(const brennix::world::BeamWeaponModel&) override { kind = "beam"; }
    using WeaponModelFactory::create;

    std::string kind;
};

class WeaponTypeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Weapons/Lance.xml", R"(<weapon icon="Bolt" attributesModifiedByUnit="0">
            <model>
                <beamWeapon bone="Tip"/>
                <missileWeapon/>
            </model>
            <target rangeMin="2" rangeMax="3" lineOfSight="1" sighted="0"/>
        </weapon>)");
        mod->write("Weapons/Short.xml", R"(<weapon>
            <target rangeMax="3"/>
            <modifiers><modifier><effects><rangeMax add="-0.3"/></effects></modifier></modifiers>
        </weapon>)");
        mod->write("Weapons/Endless.xml", R"(<weapon><target rangeMax="-1" melee="1" rangeMin="nowhere"/></weapon>)");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        world = std::make_unique<TestWorld>(options);
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const WeaponType& weapon(const std::string& name) { return (*world)->getWeaponTypeManager().get(name, false); }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<DataDirectory> WeaponTypeTest::mod;
std::unique_ptr<TestWorld> WeaponTypeTest::world;

} // namespace

TEST_F(WeaponTypeTest, IconModelAndTarget)
{
    const WeaponType& lance = weapon("Lance");
    EXPECT_EQ(lance.getIcon(), "Icons/Bolt");
    EXPECT_EQ(weapon("Rifle").getIcon(), "Icons/Weapons/Rifle");
    EXPECT_FALSE(lance.isAttributesModifiedByUnit());
    EXPECT_TRUE(weapon("Rifle").isAttributesModifiedByUnit());
    // Only the first model of the element counts.
    RecordingFactory factory;
    ASSERT_NE(lance.getModel(), nullptr);
    lance.getModel()->accept(factory);
    EXPECT_EQ(factory.kind, "beam");
    EXPECT_EQ(lance.getModel()->getBone(), "Tip");

    EXPECT_EQ(lance.getTarget().getRangeMin(), 2u);
    EXPECT_EQ(lance.getTarget().getRangeMax(), 3u);
    EXPECT_TRUE(lance.getTarget().isLineOfSight());
    EXPECT_FALSE(lance.getTarget().isSighted());
    EXPECT_FALSE(lance.getTarget().isMelee());
    // -1 is no bound; a value that does not read keeps the default.
    const brennix::world::Target& endless = weapon("Endless").getTarget();
    EXPECT_EQ(endless.getRangeMax(), brennix::world::Target::unbounded);
    EXPECT_EQ(endless.getRangeMin(), 0u);
    EXPECT_TRUE(endless.isMelee());
    EXPECT_TRUE(endless.isSighted());

    // The range texts of the hints.
    ferun::core::Language& language = (*world)->getApplication().getLanguage();
    language.set("GUI/RangeTilesMax", "Range %1%");
    language.set("GUI/RangeTilesMinMax", "Range %1%-%2%");
    language.set("GUI/RangeSelf", "Self");
    EXPECT_EQ(lance.getTarget().getRangeText(), "Range 2-3");
    EXPECT_EQ(weapon("Short").getTarget().getRangeText(), "Range 3");
    EXPECT_EQ(endless.getRangeText(), "");
    EXPECT_EQ(brennix::world::SelfTarget(world->get()).getRangeText(), "Self");
    EXPECT_EQ(brennix::world::SelfTarget(world->get()).getRangeMax(), 0u);
}

TEST_F(WeaponTypeTest, RangesPassTheTypesModifiersAndTruncate)
{
    EXPECT_EQ(weapon("Lance").getRangeMax(), 3);
    EXPECT_EQ(weapon("Lance").getRangeMin(), 2);
    EXPECT_EQ(weapon("Short").getRangeMax(), 2);
    EXPECT_EQ(weapon("Rifle").getRangeMax(), 2);
    EXPECT_EQ(weapon("Claws").getRangeMax(), 1);
    EXPECT_TRUE(weapon("Claws").hasTrait("Melee"));

    // A target element with a child it does not know fails the weapon type.
    const auto chain = TestWorld::loadFailureWith("Weapons/Broken.xml", R"(<weapon><target><reach/></target></weapon>)");
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Invalid element \"reach\".")) << chain.back();
}

TEST(WeaponModel, KindsTakeTheirDefaultsThenTheElement)
{
    const auto plain = weaponModel("<weapon/>");
    EXPECT_EQ(plain->getFireInterval(), 0.1f);
    EXPECT_EQ(plain->getEffectFaceWeight(), 0.5f);
    EXPECT_TRUE(plain->isCycleMuzzles());
    EXPECT_EQ(plain->getExplosionsBlueprint(), "");

    const auto beam = weaponModel("<beamWeapon/>");
    EXPECT_EQ(beam->getFireInterval(), 0.5f);
    EXPECT_EQ(dynamic_cast<const brennix::world::BeamWeaponModel&>(*beam).getBeamsEmitterBlueprint(),
              "Effects/TeshBeamsEmitter");
    const auto missile = weaponModel(R"(<missileWeapon fireInterval="2" missileScale="1.5"/>)");
    EXPECT_EQ(missile->getFireInterval(), 2.0f);
    EXPECT_EQ(missile->getEffectFaceWeight(), 0.0f);
    EXPECT_EQ(missile->getExplosionsBlueprint(), "Effects/MissileExplosions");
    EXPECT_EQ(dynamic_cast<const brennix::world::MissileWeaponModel&>(*missile).getMissileScale(), 1.5f);
    const auto grenade = weaponModel(R"(<grenadeWeapon grenadeScale="2 3"/>)");
    EXPECT_EQ(grenade->getEffectScale(8.0f), 2.0f);
    EXPECT_EQ(dynamic_cast<const brennix::world::GrenadeWeaponModel&>(*grenade).getGrenadeScale(),
              ferun::core::Vector(2.0f, 3.0f, 1.0f, 1.0f));
    EXPECT_EQ(weaponModel(R"(<flamerWeapon effectScale="3"/>)")->getEffectScale(8.0f), 3.0f);
    const std::string explosive = R"(<explosiveWeapon explosionsBlueprint="Boom" explosionsEmitterBlueprint="BoomEmitter"/>)";
    EXPECT_EQ(weaponModel(explosive)->getFireInterval(), 10.0f);

    // A copy is of the same kind with the same values.
    const auto projectile = weaponModel(R"(<projectileWeapon smokeBlueprint="Smoke" mesh="Gun" material="Metal"/>)");
    const std::unique_ptr<brennix::world::Model> copy = projectile->clone();
    RecordingFactory factory;
    copy->accept(factory);
    EXPECT_EQ(factory.kind, "projectile");
    const auto& copied = dynamic_cast<const brennix::world::ProjectileWeaponModel&>(*copy);
    EXPECT_EQ(copied.getSmokeBlueprint(), "Smoke");
    EXPECT_EQ(copied.getProjectilesBlueprint(), "Effects/HeavyPelterProjectiles");
    EXPECT_EQ(copied.getMesh(), "Gun");
    for (const char* kind : {"weapon", "powerWeapon", "flamerWeapon", "grenadeWeapon", "explosiveWeapon"}) {
        weaponModel(kind == std::string("explosiveWeapon") ? explosive : std::string("<") + kind + "/>")->accept(factory);
        EXPECT_EQ(factory.kind + "Weapon", kind == std::string("weapon") ? "weaponWeapon" : kind);
    }

    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { weaponModel("<laserWeapon/>"); }),
                                      "Invalid weapon model \"laserWeapon\"."));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { weaponModel(R"(<beamWeapon flamesBlueprint="X"/>)"); }),
                                      "Invalid node \"flamesBlueprint\"."));
    EXPECT_NE(ferun::test::anyMessageOf([] { weaponModel(R"(<weapon muzzleCount="many"/>)"); }).find("conversion"),
              std::string::npos);
}

// A blueprint that a kind's visible weapon is made of, given as none (or, for the explosive kind,
// which has no default, not given), refuses the model naming the key; the parts a weapon may go
// without may be none, their emitters with them.
TEST(WeaponModel, ABlueprintAKindCannotGoWithoutIsRefusedWhenEmpty)
{
    const struct {
        const char* xml;
        const char* key;
    } refused[] = {
        {R"(<projectileWeapon projectilesBlueprint=""/>)", "projectilesBlueprint"},
        {R"(<projectileWeapon projectilesEmitterBlueprint=""/>)", "projectilesEmitterBlueprint"},
        {R"(<beamWeapon beamsBlueprint=""/>)", "beamsBlueprint"},
        {R"(<beamWeapon beamsEmitterBlueprint=""/>)", "beamsEmitterBlueprint"},
        {R"(<beamWeapon muzzleFlashesEmitterBlueprint=""/>)", "muzzleFlashesEmitterBlueprint"},
        {R"(<flamerWeapon flamesBlueprint=""/>)", "flamesBlueprint"},
        {R"(<flamerWeapon flamesEmitterBlueprint=""/>)", "flamesEmitterBlueprint"},
        {R"(<missileWeapon smokeBlueprint=""/>)", "smokeBlueprint"},
        {R"(<missileWeapon smokeEmitterBlueprint=""/>)", "smokeEmitterBlueprint"},
        {R"(<powerWeapon effectBlueprint="Effects/Glow"/>)", "effectEmitterBlueprint"},
        {"<explosiveWeapon/>", "explosionsBlueprint"},
        {R"(<explosiveWeapon explosionsBlueprint="Boom" explosionsEmitterBlueprint=""/>)", "explosionsEmitterBlueprint"},
    };
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.xml);
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&entry] { weaponModel(entry.xml); }),
                                          "The weapon model's \"" + std::string(entry.key) +
                                              "\" names no blueprint: the weapon could not be shown."));
    }
    for (const char* xml : {R"(<projectileWeapon smokeBlueprint="" smokeEmitterBlueprint="" muzzleFlashesBlueprint=""
                                directionalMuzzleFlashesBlueprint="" explosionsBlueprint=""/>)",
                            R"(<beamWeapon muzzleFlashesBlueprint="" muzzleFlashesEmitterBlueprint=""/>)",
                            R"(<missileWeapon exhaustBlueprint="" missileBlueprint=""/>)", "<powerWeapon/>",
                            R"(<grenadeWeapon grenadeBlueprint="" explosionsBlueprint=""/>)", "<weapon/>"}) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(ferun::test::messageOf([xml] { weaponModel(xml); }), "(no exception)");
    }
}

// A mod's counts and intervals that would name no bone or file, or fire a volley every frame, or
// a missile that would never land, are brought within bounds as the model loads.
TEST(WeaponModel, CountsAndIntervalsStayInBounds)
{
    const struct {
        const char* xml;
        std::int32_t muzzles;
        std::int32_t fireSounds;
        float interval;
    } cases[] = {
        {R"(<weapon muzzleCount="0"/>)", 1, 0, 0.1f},
        {R"(<weapon muzzleCount="1000" fireSoundCount="-2"/>)", WeaponModel::maxMuzzleCount, 0, 0.1f},
        {R"(<weapon fireSoundCount="900" fireInterval="0"/>)", 1, WeaponModel::maxSoundVariants, 0.1f},
        {R"(<weapon muzzleCount="3" fireSoundCount="2" fireInterval="-1"/>)", 3, 2, 0.1f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.xml);
        const auto model = weaponModel(entry.xml);
        EXPECT_EQ(model->getMuzzleCount(), entry.muzzles);
        EXPECT_EQ(model->getFireSoundCount(), entry.fireSounds);
        EXPECT_EQ(model->getFireInterval(), entry.interval);
    }
    const auto missile = weaponModel(R"(<missileWeapon missileScale="0"/>)");
    EXPECT_EQ(dynamic_cast<const brennix::world::MissileWeaponModel&>(*missile).getMissileScale(), 1.0f);
}
