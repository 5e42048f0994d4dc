#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/AddBuilding.h"
#include "Brennix/World/Action/Player/AddUnit.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::Faction;

namespace {

class FactionTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Factions/Plain.xml", "<faction/>");
        mod->write("Factions/Questing.xml", R"(<faction image="Questing/Banner">
            <quests>
                <quest name="Founding">
                    <stages>
                        <stage reportSound="Report/First"><rewards><ore amount="40" amountVariation="10"/></rewards></stage>
                        <stage><startRewards><item type="Relic"/></startRewards></stage>
                    </stages>
                </quest>
                <note name="Skipped"/>
                <quest name="Harvest" firstTurn="5" repeatable="1"><stages><stage/></stages></quest>
            </quests>
            <startingUnits>
                <unit type="Neutral/Beast" count="3" rankMin="1" rankMax="2" capturable="1" token="Pack" name="Units/Neutral/Beast"/>
                <squad type="Neutral/Beast"/>
            </startingUnits>
            <actions><sleep/></actions>
        </faction>)");
        mod->write("Cities/Plain.xml", "<city/>");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        options.load = false;
        world = std::make_unique<TestWorld>(options);
        ferun::core::Language& language = world->getApplication().getLanguage();
        for (const char* name : {"Plain", "Questing"}) {
            language.set(std::string("Factions/") + name, name);
        }
        language.set("Cities/Plain", "Plain");
        ferun::test::LogCapture log;
        world->load();
        loadWarnings = ferun::test::getWarnings(log);
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const Faction& faction(const std::string& name) { return (*world)->getFactionManager().get(name, false); }

    static std::vector<std::string> failureOf(const std::string& definition)
    {
        return TestWorld::loadFailureWith("Factions/Broken.xml", definition);
    }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
    static std::vector<std::string> loadWarnings;
};

std::unique_ptr<DataDirectory> FactionTest::mod;
std::unique_ptr<TestWorld> FactionTest::world;
std::vector<std::string> FactionTest::loadWarnings;

} // namespace

TEST_F(FactionTest, EveryKeyHasItsDefault)
{
    const Faction& plain = faction("Plain");
    EXPECT_FALSE(plain.isPlayable());
    EXPECT_FALSE(plain.isAuxiliary());
    EXPECT_TRUE(plain.isWalls());
    EXPECT_FALSE(plain.usesOre());
    EXPECT_FALSE(plain.isStartingCity());
    EXPECT_EQ(plain.getBuildingVariations(), 4);
    EXPECT_EQ(plain.getOrePooling(), 1.0);
    EXPECT_EQ(plain.getBiomassPooling(), 1.0);
    EXPECT_EQ(plain.getStartingOre(), 0.0);
    EXPECT_TRUE(plain.getMusic().empty());
    EXPECT_TRUE(plain.getStartingUnits().empty());
    EXPECT_TRUE(plain.getModifiers().isEmpty());
    EXPECT_EQ(plain.getImage(), "Images/Plain/Faction");
    EXPECT_EQ(faction("Questing").getImage(), "Images/Questing/Banner");
    EXPECT_EQ(plain.getActionsTitle(), "");
    EXPECT_EQ(plain.getBuildTurns(), 0);
    EXPECT_EQ(&plain.getCityType(), &(*world)->getCityTypeManager().get("Plain", false));
    // Each faction needs its own city type.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { faction("Questing").getCityType(); }),
                                      "\"Questing\" does not exist."));
}

TEST_F(FactionTest, TheProjectsFactions)
{
    const Faction& alpha = faction("Alpha");
    EXPECT_TRUE(alpha.isPlayable());
    EXPECT_TRUE(alpha.usesOre());
    EXPECT_FALSE(alpha.usesBiomass());
    EXPECT_EQ(alpha.getOrePooling(), 1.5);
    EXPECT_EQ(alpha.getMusic(),
              (std::vector<std::string>{"Music/Alpha/Theme", "Music/Alpha/Plains", "Music/Alpha/Foundry"}));
    EXPECT_EQ(alpha.getModifiers().getModifiers().size(), 1u);
    // The faction reads its own modifiers; the buildable list stays empty.
    EXPECT_TRUE(alpha.BuildableResource::getModifiers().isEmpty());
    EXPECT_EQ(alpha.getActionsTitle(), "Compact decrees");
    EXPECT_EQ(alpha.getShortFlavor(), "Builders, miners and marksmen.");
    EXPECT_EQ(alpha.getWonQuestFlavor(), "The great work is complete, and the Compact endures.");
    EXPECT_EQ(alpha.getInfo(), "<br/><br/>Every wall we raise is a promise to those who come after.");
    ASSERT_EQ(alpha.getStartingUnits().size(), 2u);
    EXPECT_EQ(alpha.getStartingUnits()[0].getType().getName(), "Alpha/Trooper");
    EXPECT_EQ(alpha.getStartingUnits()[0].getCount(), 2u);
    EXPECT_TRUE(faction("Beta").usesBiomass());
    EXPECT_FALSE(faction("Beta").isWalls());
    EXPECT_TRUE(faction("Neutral").isAuxiliary());
    // The lobby's placeholders take no part; the Zubs live on influence.
    for (const char* name : {"None", "Random", "Spectator"}) {
        EXPECT_TRUE(faction(name).isAuxiliary()) << name;
        EXPECT_FALSE(faction(name).isPlayable()) << name;
    }
    EXPECT_TRUE(faction("Zubs").usesInfluence());
    for (const char* name : {"Alpha", "Beta", "Neutral"}) {
        EXPECT_EQ(faction(name).getCityType().getName(), name);
    }
    // Playable factions by shown name, the auxiliary one last.
    std::vector<std::string> order;
    for (const Faction* entry : (*world)->getFactionManager().getAll()) {
        order.push_back(entry->getName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Beta", "Brannockhelder", "Morvrins", "Oravi", "Ossurns", "Plain", "Questing", "Zubs", "None", "Random", "Spectator", "Neutral"}));
    EXPECT_TRUE(faction("Alpha").isListedBefore(faction("Neutral")));
    EXPECT_FALSE(faction("Neutral").isListedBefore(faction("Plain")));
}

TEST_F(FactionTest, StartingStocksFollowThePaceAndTheStartingResources)
{
    brennix::world::parameter::WorldParameters& parameters = (*world)->getWorldParameters();
    parameters.getModifierOptions("paces").setActiveByID(1);             // 0.75
    parameters.getModifierOptions("startingResources").setActiveByID(4); // 2
    const Faction& alpha = faction("Alpha");
    EXPECT_EQ(alpha.getStartingOre(), 75.0);
    EXPECT_EQ(alpha.getStartingFood(), 60.0);
    EXPECT_EQ(alpha.getStartingEnergy(), 30.0);
    EXPECT_EQ(alpha.getStartingInfluence(), 45.0);
    EXPECT_EQ(alpha.getStartingRequisitions(), 0.0);
    // Research follows the pace only.
    EXPECT_EQ(alpha.getStartingResearch(), 7.5);
    EXPECT_EQ(faction("Beta").getStartingBiomass(), 90.0);
    parameters.loadFromConfiguration(); // The choices as set up again.
}

TEST_F(FactionTest, EditorToolsForEveryTypeComeFirst)
{
    const auto& actions = faction("Questing").getActions().getActions();
    const std::size_t buildings = (*world)->getBuildingTypeManager().getAll().size();
    const std::size_t features = (*world)->getFeatureTypeManager().getAll().size();
    const std::size_t units = (*world)->getUnitTypeManager().getAll().size();
    ASSERT_EQ(actions.size(), 4 + buildings + features + units + 2);
    EXPECT_EQ(actions[0]->getRegisteredName(), "Factions/Questing/LowerGround");
    EXPECT_EQ(actions[1]->getRegisteredName(), "Factions/Questing/MarkTile");
    EXPECT_EQ(faction("Questing").getActions().getMarkTile(), actions[1]);
    EXPECT_EQ(actions[2]->getRegisteredName(), "Factions/Questing/RaiseGround");
    EXPECT_EQ(actions[3]->getRegisteredName(), "Factions/Questing/RemoveFeature");
    // One tool per type of the registries as they stood while the faction loaded (loading
    // order; the lists are sorted by shown name afterwards).
    const auto sortedNames = [](const auto& types) {
        std::vector<std::string> names;
        for (const auto* type : types) {
            names.push_back(type->getName());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<const brennix::world::BuildingType*> built;
    for (std::size_t index = 4; index < 4 + buildings; ++index) {
        const auto& tool = dynamic_cast<const brennix::world::action::AddBuilding&>(*actions[index]);
        EXPECT_EQ(tool.getRegisteredName(), "Factions/Questing/AddBuilding/" + tool.getBuildingType().getName());
        built.push_back(&tool.getBuildingType());
    }
    EXPECT_EQ(sortedNames(built), sortedNames((*world)->getBuildingTypeManager().getAll()));
    std::vector<const brennix::world::UnitType*> placed;
    for (std::size_t index = 4 + buildings + features; index < 4 + buildings + features + units; ++index) {
        placed.push_back(&dynamic_cast<const brennix::world::action::AddUnit&>(*actions[index]).getUnitType());
    }
    EXPECT_EQ(sortedNames(placed), sortedNames((*world)->getUnitTypeManager().getAll()));
    const auto& lastUnit = dynamic_cast<const brennix::world::action::AddUnit&>(*actions[3 + buildings + features + units]);
    EXPECT_TRUE(lastUnit.getData().executeImmediately);
    EXPECT_FALSE(lastUnit.isVisible());
    EXPECT_EQ(actions[actions.size() - 2]->getRegisteredName(), "Factions/Questing/Sleep");
    EXPECT_EQ(actions.back()->getRegisteredName(), "Factions/Questing/Idle");
}

TEST_F(FactionTest, QuestsAreRegisteredUnderTheFaction)
{
    const auto& quests = faction("Questing").getQuests();
    ASSERT_EQ(quests.size(), 2u);
    const auto& templates = (*world)->getQuestTypeManager();
    EXPECT_EQ(quests[0], templates.find("Factions/Questing/Founding"));
    EXPECT_EQ(quests[1], templates.find("Factions/Questing/Harvest"));
    EXPECT_EQ(quests[1]->getData().firstTurn, 5);
    EXPECT_TRUE(quests[1]->getData().repeatable);
    EXPECT_EQ(quests[0]->getData().lastTurn, -1);
    ASSERT_EQ(quests[0]->getStages().size(), 2u);
    const brennix::world::quest::Stage& first = *quests[0]->getStages()[0];
    EXPECT_EQ(first.getData().name, "FoundingStage0");
    EXPECT_EQ(first.getData().reportSound, "Report/First");
    ASSERT_EQ(first.getData().rewards.size(), 1u);
    EXPECT_EQ(first.getData().rewards[0]->getAmount(), 40.0);
    EXPECT_EQ(quests[0]->getStages()[1]->getData().name, "FoundingStage1");
    EXPECT_EQ(quests[0]->getStages()[1]->getData().startRewards.size(), 1u);

    // The same quest twice would leave the faction with a freed template: the load fails.
    const auto chain = failureOf(
        R"(<faction><quests><quest name="Twice"><stages><stage/></stages></quest><quest name="Twice"><stages><stage/></stages></quest></quests></faction>)");
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(ferun::test::endsWith(chain.front(), "Failed to load \"Factions/Broken\"."));
    EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Quest \"Factions/Broken/Twice\" is defined twice.")) << chain.back();
}

TEST_F(FactionTest, StartingUnitsAndTheirBadValues)
{
    const auto& units = faction("Questing").getStartingUnits();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].getType().getName(), "Neutral/Beast");
    EXPECT_EQ(units[0].getCount(), 3u);
    EXPECT_EQ(units[0].getRankMin(), 1u);
    EXPECT_EQ(units[0].getRankMax(), 2u);
    EXPECT_TRUE(units[0].isCapturable());
    EXPECT_EQ(units[0].getToken(), "Pack");
    EXPECT_EQ(units[0].getName(), "Units/Neutral/Beast");
    // A child that is not a unit is only warned about.
    EXPECT_EQ(loadWarnings, (std::vector<std::string>{"Invalid node \"squad\"."}));

    const brennix::world::UnitSpecification one((*world)->getUnitTypeManager().get("Alpha/Trooper", false));
    EXPECT_EQ(one.getCount(), 1u);
    EXPECT_EQ(&one.getWorld(), &world->get());
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([] { brennix::world::UnitSpecification(world->get()).getType(); }),
        "Assertion \"type\" failed."));

    struct Case {
        const char* unit;
        const char* message;
    };
    const Case cases[] = {
        {R"(<unit type="Neutral/Beast" rankMin="3" rankMax="1"/>)",
         "Invalid rank range: rankMin 3 exceeds rankMax 1 for \"Neutral/Beast\"."},
        {R"(<unit type="Neutral/Beast" count="-2"/>)", "conversion of data to type \"j\" failed"},
        {R"(<unit type="Nobody"/>)", "\"Nobody\" does not exist."},
    };
    for (const Case& test : cases) {
        const auto chain = failureOf(std::string("<faction><startingUnits>") + test.unit + "</startingUnits></faction>");
        ASSERT_FALSE(chain.empty()) << test.unit;
        EXPECT_TRUE(ferun::test::endsWith(chain.back(), test.message)) << chain.back();
    }
}

TEST_F(FactionTest, AttributeHintsInTheFactionsOwnWords)
{
    ferun::core::Language& language = (*world)->getApplication().getLanguage();
    language.set("Attributes/OreHint", "Ore is dug from the ground.");
    language.set("Attributes/Alpha/OreHint", "The Compact's mines never rest.");
    ferun::test::LogCapture log;
    EXPECT_EQ(faction("Alpha").getAttributeHint("Ore"), "The Compact's mines never rest.");
    EXPECT_EQ(faction("Beta").getAttributeHint("Ore"), "Ore is dug from the ground.");
    EXPECT_TRUE(ferun::test::getWarnings(log).empty());
}
