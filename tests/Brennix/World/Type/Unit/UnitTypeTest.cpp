#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/UnitAction.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::UnitType;
namespace action = brennix::world::action;

namespace {

class UnitTypeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Units/Neutral/Crawler.xml", R"(<unit>
            <model>
                <unit mesh="First" bloodBone="Head"/>
                <structureUnit mesh="Second" explosionsBone="Base"/>
            </model>
            <weapons>
                <weapon name="Rifle"/>
                <weapon name="Claws" requiredUpgrade="Alpha/Smelting"/>
                <weapon name="Rifle" count="2" slotName="Back" enabled="0">
                    <model><projectileWeapon muzzleCount="4"/></model>
                </weapon>
            </weapons>
            <actions><sleep requiredUpgrade="Alpha/Irrigation"/></actions>
            <traits><trait name="Hero" requiredUpgrade="Alpha/Smelting"/></traits>
        </unit>)");
        mod->write("Units/Alpha.xml", "<unit/>");
        mod->write("Units/Beta/Mercenary.xml", R"(<unit faction="Neutral" discoveryQuest="Hire"/>)");
        mod->write("Units/Neutral/Strong.xml", R"(<unit strengthModifier="1.5"/>)");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        world = std::make_unique<TestWorld>(options);
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const UnitType& unit(const std::string& name) { return (*world)->getUnitTypeManager().get(name, false); }
    static const brennix::world::Faction& faction(const std::string& name)
    {
        return (*world)->getFactionManager().get(name, false);
    }

    static std::vector<std::string> failureOf(const std::string& path, const std::string& definition)
    {
        return TestWorld::loadFailureWith(path, definition);
    }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<DataDirectory> UnitTypeTest::mod;
std::unique_ptr<TestWorld> UnitTypeTest::world;

} // namespace

TEST_F(UnitTypeTest, EveryUnitTypeStartsWithTheActionsOfAllUnits)
{
    const action::Actions& actions = unit("Neutral/Crawler").getActions();
    std::vector<std::string> names;
    for (const action::Action* entry : actions.getActions()) {
        names.push_back(entry->getRegisteredName());
    }
    const std::string prefix = "Units/Neutral/Crawler/";
    std::vector<std::string> expected;
    for (const char* name : {"Appear", "Disappear", "Endure", "Regroup", "Remove", "Disband", "HoldFire", "Overwatch",
                             "HoldPosition", "Heal", "Skip", "Capture", "Sleep", "Idle"}) {
        expected.push_back(prefix + name);
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(actions.getAppear(), actions.getActions()[0]);
    EXPECT_EQ(actions.getDisappear(), actions.getActions()[1]);
    EXPECT_EQ(actions.getOverwatch(), actions.getActions()[7]);
    EXPECT_EQ(actions.getHeal(), actions.getActions()[9]);
    EXPECT_EQ(actions.getSkip(), actions.getActions()[10]);
    EXPECT_EQ(actions.getCapture(), actions.getActions()[11]);

    const action::Action& holdFire = *actions.getActions()[6];
    EXPECT_TRUE(holdFire.isPassive());
    EXPECT_FALSE(holdFire.isEnabled());
    EXPECT_FALSE(holdFire.isVisible());
    const auto& overwatch = dynamic_cast<const action::UnitAction&>(*actions.getOverwatch());
    EXPECT_EQ(overwatch.getUnitData().consumedActionPoints, 0.0);
    EXPECT_EQ(overwatch.getUnitData().requiredActionPoints, 0.0);
    EXPECT_EQ(overwatch.getUnitData().consumedMovement, 0.0);
    EXPECT_TRUE(overwatch.isPassive());
    EXPECT_TRUE(overwatch.isDisableable());
    // Resting costs nothing either; the others keep the unit action defaults.
    const auto& heal = dynamic_cast<const action::UnitAction&>(*actions.getHeal());
    EXPECT_EQ(heal.getUnitData().consumedActionPoints, 0.0);
    EXPECT_EQ(heal.getUnitData().requiredActionPoints, 0.0);
    EXPECT_EQ(heal.getUnitData().consumedMovement, 0.0);
    const auto& regroup = dynamic_cast<const action::UnitAction&>(*actions.find("Regroup"));
    EXPECT_EQ(regroup.getUnitData().consumedActionPoints, 1.0);
    EXPECT_FALSE(actions.getCapture()->isVisible());
    EXPECT_TRUE(actions.getCapture()->getData().selectableTarget);
    EXPECT_EQ(actions.getCapture()->getData().durationInSeconds, 60.0);

    // A file action named like a built-in one is the registry's assertion.
    const auto chain = failureOf("Units/Neutral/Medic.xml", R"(<unit><actions><sleep name="Heal"/></actions></unit>)");
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(ferun::test::endsWith(chain.front(), "Failed to load \"Units/Neutral/Medic\"."));
    EXPECT_TRUE(ferun::test::endsWith(
        chain.back(), "Assertion \"!world.getActionTypeManager().contains(name)\" failed: Units/Neutral/Medic/Heal"));
}

TEST_F(UnitTypeTest, TheFactionComesFromTheFileOrTheNamesFirstPart)
{
    EXPECT_EQ(&unit("Neutral/Crawler").getFaction(), &faction("Neutral"));
    EXPECT_EQ(&unit("Alpha").getFaction(), &faction("Alpha"));
    EXPECT_EQ(&unit("Beta/Mercenary").getFaction(), &faction("Neutral"));
    EXPECT_EQ(unit("Beta/Mercenary").getDiscoveryQuest(), "Hire");
    EXPECT_EQ(&unit("Alpha/Trooper").getFaction(), &faction("Alpha"));

    for (const auto& [path, definition] : std::vector<std::pair<std::string, std::string>>{
             {"Units/Nowhere/Scout.xml", "<unit/>"}, {"Units/Neutral/Lost.xml", R"(<unit faction="Nowhere"/>)"}}) {
        const auto chain = failureOf(path, definition);
        ASSERT_FALSE(chain.empty()) << path;
        EXPECT_TRUE(ferun::test::endsWith(chain.back(), "\"Nowhere\" does not exist.")) << chain.back();
    }
}

TEST_F(UnitTypeTest, GroupModelAndDefaults)
{
    const UnitType& plain = unit("Alpha");
    EXPECT_EQ(plain.getGroup().getSize(), 1);
    EXPECT_EQ(plain.getGroup().getRowSize(), 1);
    EXPECT_EQ(plain.getGroup().getMemberDeltaX(), 64.0f);
    EXPECT_EQ(plain.getGroup().getMemberDeltaY(), 64.0f);
    EXPECT_EQ(plain.getGroup().getMemberDeltaRandomization(), 0.0f);
    EXPECT_EQ(plain.getProductionWeight(), 1.0);
    EXPECT_EQ(plain.getSpawnCountMax(), 7);
    EXPECT_EQ(plain.getSpawnDistanceMin(), 9);
    EXPECT_EQ(plain.getSpawnWeight(), 1);
    EXPECT_EQ(plain.findModel(), nullptr);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { plain.getModel(); }), "Assertion \"model\" failed."));

    const UnitType& trooper = unit("Alpha/Trooper");
    EXPECT_EQ(trooper.getGroup().getSize(), 5);
    EXPECT_EQ(trooper.getGroup().getRowSize(), 3);
    EXPECT_EQ(trooper.getGroup().getMemberDeltaRandomization(), 0.16f);
    EXPECT_EQ(trooper.getModel().getBloodBone(), "Chest");
    EXPECT_EQ(trooper.getSpawnWeight(), 4);
    // Of two models the last stays.
    EXPECT_EQ(unit("Neutral/Crawler").getModel().getMesh(), "Second");

    struct Case {
        const char* definition;
        const char* message;
    };
    const Case cases[] = {
        {R"(<unit><group size="2" columns="3"/></unit>)", "Invalid node \"columns\""},
        {R"(<unit productionWeight="0"/>)", "Assertion \"productionWeight > 0\" failed."},
        {R"(<unit productionWeight="-1"/>)", "Assertion \"productionWeight > 0\" failed."},
        {R"(<unit><model><tank/></model></unit>)", "Invalid unit model \"tank\"."},
        {R"(<unit speed="3"/>)", "Invalid node \"speed\"."},
    };
    for (const Case& test : cases) {
        const auto chain = failureOf("Units/Neutral/Bad.xml", test.definition);
        ASSERT_FALSE(chain.empty()) << test.definition;
        EXPECT_TRUE(ferun::test::endsWith(chain.back(), test.message)) << chain.back();
    }
}

TEST_F(UnitTypeTest, WeaponsKeepTheirOrderTypeAndModel)
{
    const auto& weapons = unit("Neutral/Crawler").getWeapons();
    ASSERT_EQ(weapons.size(), 3u);
    for (std::size_t index = 0; index < weapons.size(); ++index) {
        EXPECT_EQ(weapons[index]->getSlotIndex(), static_cast<std::int32_t>(index));
    }
    EXPECT_EQ(weapons[0]->getType().getName(), "Rifle");
    EXPECT_EQ(weapons[1]->getType().getName(), "Claws");
    EXPECT_EQ(weapons[2]->getCount(), 2u);
    EXPECT_EQ(weapons[2]->getSlotName(), "Back");
    EXPECT_FALSE(weapons[2]->isEnabled());
    // Each entry copies its type's model and may change its copy only.
    ASSERT_NE(weapons[0]->getModel(), nullptr);
    EXPECT_NE(weapons[0]->getModel(), weapons[0]->getType().getModel());
    // The rifle fires from both muzzles of the troopers' meshes; the entry's copy takes four.
    EXPECT_EQ(weapons[0]->getModel()->getMuzzleCount(), 2);
    EXPECT_EQ(weapons[2]->getModel()->getMuzzleCount(), 4);
    EXPECT_EQ(weapons[2]->getModel()->getFireSound(), "Weapons/Rifle");
    EXPECT_EQ(weapons[2]->getType().getModel()->getMuzzleCount(), 2);
    // A copy shares the entry's record.
    const brennix::world::Weapon copy(*weapons[2]);
    EXPECT_EQ(&copy.getData(), &weapons[2]->getData());

    struct Case {
        const char* weapons;
        const char* message;
    };
    const Case cases[] = {
        {R"(<weapon name="Rifle"/><gun/>)", ": Invalid weapon \"gun\""},
        {R"(<weapon><model><weapon/></model></weapon>)", "Assertion \"data->type\" failed."},
        {R"(<weapon name="Rifle"><model><weapon mesh="Barrel"/></model></weapon>)",
         "Assertion \"data->model->getMesh().empty() || !data->model->getMaterial().empty()\" failed: Weapon with "
         "mesh \"Barrel\" needs a material."},
        {R"(<weapon name="Rifle" ammo="4"/>)", "Invalid node \"ammo\"."},
        {R"(<weapon name="Rifle" count="-1"/>)", "conversion of data to type"},
    };
    for (const Case& test : cases) {
        const auto chain =
            failureOf("Units/Neutral/Bad.xml", std::string("<unit><weapons>") + test.weapons + "</weapons></unit>");
        ASSERT_FALSE(chain.empty()) << test.weapons;
        EXPECT_NE(chain.back().find(test.message), std::string::npos) << chain.back();
    }
    const auto chain = failureOf("Units/Neutral/Bad.xml", R"(<unit><weapons><gun/></weapons></unit>)");
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Units/Neutral/Bad.xml: Invalid weapon \"gun\"")) << chain.back();
}

TEST_F(UnitTypeTest, ValueDoublesEveryTwelveProductionAndForHeroes)
{
    const UnitType& plain = unit("Alpha");
    const UnitType& hero = unit("Neutral/Crawler");
    ASSERT_TRUE(hero.isHero());
    EXPECT_FALSE(plain.isHero());
    EXPECT_FALSE(plain.isArtefact());
    const std::pair<double, double> values[] = {{0.0, 0.0625}, {48.0, 1.0}, {54.0, 1.5}, {60.0, 2.0}, {72.0, 4.0}};
    for (const auto& [cost, value] : values) {
        EXPECT_DOUBLE_EQ(plain.getValue(cost), value) << cost;
        EXPECT_DOUBLE_EQ(hero.getValue(cost), 2.0 * value) << cost;
        EXPECT_DOUBLE_EQ(unit("Neutral/Strong").getValue(cost), 1.5 * value) << cost;
    }

    // The own cost is taken without the game's pace and cost presets: the Trooper's 24.
    brennix::world::parameter::WorldParameters& parameters = (*world)->getWorldParameters();
    for (const std::uint32_t choice : {0u, 1u}) {
        parameters.getModifierOptions("paces").setActiveByID(choice);
        parameters.getModifierOptions("resourceCosts").setActiveByID(choice);
        EXPECT_NE(unit("Alpha/Trooper").getProductionCost(), 24.0);
        EXPECT_DOUBLE_EQ(unit("Alpha/Trooper").getValue(), 0.25);
    }
    parameters.loadFromConfiguration(); // The choices as set up again.
}

TEST_F(UnitTypeTest, UpgradesFromActionsTraitsAndWeaponsAndPropertiesFromModifiers)
{
    const auto& upgrades = (*world)->getUpgradeManager();
    EXPECT_EQ(unit("Neutral/Crawler").getRequiredUpgrades(),
              (std::vector<const brennix::world::Upgrade*>{&upgrades.get("Alpha/Irrigation", false),
                                                            &upgrades.get("Alpha/Smelting", false)}));
    EXPECT_TRUE(unit("Alpha/Trooper").getRequiredUpgrades().empty());

    // Unit types list their modifiers' lines; a "Properties" text is not theirs.
    (*world)->getApplication().getLanguage().set("Units/Alpha/TrooperProperties", "Not shown");
    const UnitType& trooper = unit("Alpha/Trooper");
    const auto& parameters = brennix::world::ModifierParameters::getDefault();
    EXPECT_EQ(trooper.getProperties(parameters),
              trooper.getModifiers().getProperties(parameters, brennix::world::PropertiesFilter()));
    EXPECT_EQ(trooper.getProperties(parameters).find("Not shown"), std::string::npos);
}
