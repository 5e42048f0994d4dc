#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ActorResponses.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::CityType;

namespace {

std::string cityWithCost(const std::string& cost)
{
    return "<city><modifiers><modifier><effects><productionCost base=\"" + cost +
           "\"/></effects></modifier></modifiers></city>";
}

class ActorTypeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Cities/Town.xml", R"(<city actionsTitle="GUI/Cost">
	<responses>
		<select sound="Voices/Town/Select" soundCount="3"/>
		<action name="Sleep" sound="Voices/Town/Sleep"/>
		<action name="Skip" sound="Voices/Town/Skip"/>
		<action name="Sleep" sound="Voices/Town/Again"/>
		<move sound="Voices/Town/First"/>
		<move sound="Voices/Town/Second"/>
	</responses>
</city>)");
        mod->write("Cities/Camp.xml", "<city><actions><sleep/><idle visible=\"1\"/></actions></city>");
        mod->write("Cities/Cost13.xml", cityWithCost("13"));
        mod->write("Cities/Cost12.xml", cityWithCost("12"));
        mod->write("Cities/Cost0.xml", cityWithCost("0"));
        mod->write("Units/Neutral/Scout.xml", "<unit/>");
        mod->write("Factions/Neutral.xml", "<faction/>");
        mod->write("Factions/Reserve.xml", "<faction auxiliary=\"1\"/>");
        mod->write("Factions/Alliance.xml", "<faction/>");
        mod->write("Buildings/Neutral/Mill.xml",
                   "<building><modifiers><modifier><effects><production add=\"1\"/></effects></modifier></modifiers></building>");
        mod->write("Buildings/Neutral/Wall.xml", "<building disablable=\"0\"/>");
        mod->write("Items/Relic.xml", "<item><traits><trait name=\"Uncommon\"/><trait name=\"Artefact\"/></traits></item>");
        mod->write("Items/Charm.xml", "<item><traits><trait name=\"Uncommon\"/></traits><actions><sleep/></actions></item>");
        mod->write("Items/Rock.xml", "<item/>");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        options.load = false;
        world = std::make_unique<TestWorld>(options);
        // The middle pace and resource cost: a factor of 1 each.
        world->getApplication().getConfiguration().set("World/Pace", "2");
        world->getApplication().getConfiguration().set("World/ResourceCost", "2");
        ferun::core::Language& language = world->getApplication().getLanguage();
        for (const char* key : {"Items/Relic", "Items/Charm", "Items/Rock"}) {
            language.set(key, std::string(key).substr(6));
        }
        language.set("Factions/Neutral", "Neutral");
        language.set("Factions/Reserve", "Reserve");
        language.set("Factions/Alliance", "Alliance");
        world->load();
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const CityType& city(const std::string& name) { return (*world)->getCityTypeManager().get(name, false); }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<DataDirectory> ActorTypeTest::mod;
std::unique_ptr<TestWorld> ActorTypeTest::world;

} // namespace

TEST_F(ActorTypeTest, EveryActorTypeHasAnIdleAction)
{
    const auto& town = city("Town").getActions();
    ASSERT_EQ(town.getActions().size(), 1u);
    EXPECT_EQ(town.getIdle(), town.getActions()[0]);
    EXPECT_EQ(town.getIdle()->getRegisteredName(), "Cities/Town/Idle");
    EXPECT_FALSE(town.getIdle()->isVisible());
    // A type that defines its own keeps it and gets no second one.
    const auto& camp = city("Camp").getActions();
    ASSERT_EQ(camp.getActions().size(), 2u);
    EXPECT_EQ(camp.getIdle(), camp.getActions()[1]);
    EXPECT_TRUE(camp.getIdle()->isVisible());
    EXPECT_EQ(camp.getActions()[0]->getRegisteredName(), "Cities/Camp/Sleep");
    EXPECT_FALSE(city("Camp").hasFoundCityAction());
    const auto& scout = (*world)->getUnitTypeManager().get("Neutral/Scout", false).getActions();
    EXPECT_EQ(scout.getIdle()->getRegisteredName(), "Units/Neutral/Scout/Idle");

    // Naming the idle action twice is the registry's assertion, and the whole load fails.
    DataDirectory twice;
    twice.write("Cities/Twice.xml", "<city><actions><idle/><idle/></actions></city>");
    TestWorld::Options options;
    options.mods = {twice.getPath()};
    options.load = false;
    TestWorld failing(options);
    const std::vector<std::string> chain = failing.loadFailure();
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(ferun::test::endsWith(chain.front(), "Failed to load \"Cities/Twice\"."));
    EXPECT_TRUE(ferun::test::endsWith(
        chain.back(), "Assertion \"!world.getActionTypeManager().contains(name)\" failed: Cities/Twice/Idle"));
}

TEST_F(ActorTypeTest, ResponsesKeepTheFirstPerActionAndTheLastPerEvent)
{
    const brennix::world::ActorResponses& responses = city("Town").getResponses();
    ASSERT_NE(responses.getSelect(), nullptr);
    EXPECT_EQ(responses.getSelect()->getSound(), "Voices/Town/Select");
    EXPECT_EQ(responses.getSelect()->getSoundCount(), 3U);
    EXPECT_EQ(responses.getActionResponses().size(), 2u);
    EXPECT_EQ(responses.getActionResponse("Sleep")->getSound(), "Voices/Town/Sleep");
    EXPECT_EQ(responses.getActionResponse("Skip")->getSoundCount(), 1U);
    EXPECT_EQ(responses.getActionResponse("Move"), nullptr);
    EXPECT_EQ(responses.getMove()->getSound(), "Voices/Town/Second");
    EXPECT_EQ(responses.getAttack(), nullptr);
    EXPECT_EQ(city("Town").getActionsTitle(), "Cost");
}

TEST_F(ActorTypeTest, BuildTurnsAreTheCostOverSixRoundedUp)
{
    EXPECT_EQ(city("Cost13").getProductionCost(), 13.0);
    EXPECT_EQ(city("Cost13").getBuildRate(), 6.0);
    EXPECT_EQ(city("Cost13").getBuildTurns(), 3);
    EXPECT_EQ(city("Cost12").getBuildTurns(), 2);
    EXPECT_EQ(city("Cost0").getBuildTurns(), 0);
    EXPECT_EQ(city("Town").getBuildTurns(), 0);
}

TEST_F(ActorTypeTest, RegistryDefaultsActBeforeTheTypesOwnModifiers)
{
    const brennix::world::UnitType& scout = (*world)->getUnitTypeManager().get("Neutral/Scout", false);
    EXPECT_EQ(scout.getAttributeValue<brennix::world::attribute::ActionPointsMax>(), 1.0);
    EXPECT_EQ(scout.getAttributeValue<brennix::world::attribute::MoraleMax>(4.0), 10.0);
    EXPECT_EQ(city("Town").getAttributeValue<brennix::world::attribute::ActionPointsMax>(7.0), 7.0);
}

TEST_F(ActorTypeTest, ProducingBuildingsSleepAndSkipAndBelongToTheirFaction)
{
    const auto& buildings = (*world)->getBuildingTypeManager();
    const brennix::world::BuildingType& mill = buildings.get("Neutral/Mill", false);
    const brennix::world::BuildingType& wall = buildings.get("Neutral/Wall", false);
    EXPECT_EQ(&mill.getFaction(), &(*world)->getFactionManager().get("Neutral", false));
    ASSERT_EQ(mill.getActions().getActions().size(), 3u);
    EXPECT_EQ(mill.getActions().getActions()[1]->getRegisteredName(), "Buildings/Neutral/Mill/Sleep");
    EXPECT_TRUE(mill.getActions().getActions()[1]->isVisible());
    EXPECT_EQ(mill.getActions().getSkip()->getRegisteredName(), "Buildings/Neutral/Mill/Skip");
    EXPECT_FALSE(mill.getActions().getSkip()->isVisible());
    EXPECT_EQ(wall.getActions().getActions().size(), 1u);
    EXPECT_TRUE(mill.isDisablable());
    EXPECT_FALSE(wall.isDisablable());

    // Normal factions first, auxiliary ones after, each by shown name (the project's own Alpha
    // and Beta show as "Alpha Compact" and "Beta Brood"; the mod's Neutral replaces the
    // project's auxiliary one).
    std::vector<std::string> factions;
    for (const brennix::world::Faction* faction : (*world)->getFactionManager().getAll()) {
        factions.push_back(faction->getName());
    }
    EXPECT_EQ(factions, (std::vector<std::string>{"Alliance", "Alpha", "Beta", "Brannockhelder", "Morvrins", "Neutral", "Oravi", "Ossurns", "Zubs", "None", "Random", "Reserve", "Spectator"}));
}

TEST_F(ActorTypeTest, ItemNamesShowTheirRarity)
{
    const auto& items = (*world)->getItemTypeManager();
    EXPECT_EQ(items.get("Relic", false).getLocalizedName(), "<style color='GUI/Rare'/>Relic<style color='Default'/>");
    EXPECT_EQ(items.get("Charm", false).getLocalizedName(), "<style color='GUI/Uncommon'/>Charm<style color='Default'/>");
    EXPECT_EQ(items.get("Rock", false).getLocalizedName(), "Rock");
    EXPECT_EQ(items.get("Charm", false).getActions().getActions()[0]->getRegisteredName(), "Items/Charm/Sleep");
}
