#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <algorithm>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::BuildingType;

TEST(BuildingType, TheProjectsBuildingsProduceSleepAndBelongToTheirFaction)
{
    DataDirectory mod;
    mod.write("Buildings/Beta/Nest.xml", R"(<building>
        <actions><sleep requiredUpgrade="Alpha/Irrigation"/></actions>
        <traits><trait name="Hero" requiredUpgrade="Alpha/Smelting"/></traits>
        <productionModifiers><modifier><effects><production mult="2"/></effects></modifier></productionModifiers>
    </building>)");
    TestWorld::Options options;
    options.mods = {mod.getPath()};
    TestWorld world(options);
    const auto& buildings = world->getBuildingTypeManager();

    for (const char* name : {"Alpha/Headquarters", "Alpha/Construction", "Alpha/Farm", "Alpha/Wall",
                             "Beta/Headquarters", "Beta/Construction"}) {
        const BuildingType& type = buildings.get(name, false);
        EXPECT_EQ(type.getFaction().getName(), type.getNamePrefix()) << name;
        EXPECT_EQ(type.getSlotsRequired(), 1.0) << name;
    }
    // Producing buildings sleep and skip (the skip hidden); the wall produces nothing.
    const BuildingType& farm = buildings.get("Alpha/Farm", false);
    ASSERT_EQ(farm.getActions().getActions().size(), 3u);
    EXPECT_EQ(farm.getActions().getActions()[1]->getRegisteredName(), "Buildings/Alpha/Farm/Sleep");
    EXPECT_FALSE(farm.getActions().getSkip()->isVisible());
    EXPECT_TRUE(farm.isDisablable());
    const BuildingType& wall = buildings.get("Alpha/Wall", false);
    EXPECT_EQ(wall.getActions().getActions().size(), 1u);
    EXPECT_FALSE(wall.isDisablable());

    // Properties are the modifiers' lines; the upgrades those of its actions and traits.
    const auto& parameters = brennix::world::ModifierParameters::getDefault();
    EXPECT_EQ(farm.getProperties(parameters), farm.getModifiers().getProperties(parameters, brennix::world::PropertiesFilter()));
    const BuildingType& nest = buildings.get("Beta/Nest", false);
    EXPECT_EQ(nest.getProductionModifiers().getModifiers().size(), 1u);
    const auto& upgrades = world->getUpgradeManager();
    EXPECT_EQ(nest.getRequiredUpgrades(), (std::vector<const brennix::world::Upgrade*>{
                                              &upgrades.get("Alpha/Irrigation", false), &upgrades.get("Alpha/Smelting", false)}));
    EXPECT_TRUE(farm.getRequiredUpgrades().empty());

    // The faction of the name has to exist; the failure carries the loader's signature.
    const auto chain = TestWorld::loadFailureWith("Buildings/Gamma/Hut.xml", "<building/>");
    const auto wrapped = std::find_if(chain.begin(), chain.end(), [](const std::string& message) {
        return message.find("void brennix::world::BuildingType::load(): ") != std::string::npos;
    });
    ASSERT_NE(wrapped, chain.end());
    EXPECT_TRUE(ferun::test::endsWith(*wrapped, "\"Gamma\" does not exist.")) << *wrapped;
}
