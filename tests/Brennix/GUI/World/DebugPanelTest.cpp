#include "Brennix/GUI/World/DebugPanel.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/TextBox.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::DebugPanel;
using brennix::test::HUDPanels;

DebugPanel& debugPanel() { return *HUDPanels::hud().getDebugPanel(); }

bool debugFlag() { return HUDPanels::application().getCore()->getConfiguration().getBool("General/Debug"); }

} // namespace

TEST(DebugAmount, OnlyAFiniteDecimalNumberIsAnAmount)
{
    EXPECT_EQ(DebugPanel::parseAmount(""), 0.0);
    EXPECT_EQ(DebugPanel::parseAmount("12.5"), 12.5);
    EXPECT_EQ(DebugPanel::parseAmount("-3"), -3.0);
    for (const char* refused : {"abc", "12x", "1,5", " 4", "nan", "inf", "1e999"}) {
        EXPECT_FALSE(DebugPanel::parseAmount(refused).has_value()) << refused;
    }
}

TEST_F(HUDPanels, TheDebugPanelChangesTheLocalWorldAndIsRefusedInANetworkGameWithoutTheMapEditor)
{
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    ASSERT_FALSE(debugPanel().isVisible());
    ASSERT_TRUE(parameters.achievementsEnabled);
    debugPanel().setVisible(true, true, false);
    ASSERT_TRUE(debugPanel().isVisible());
    EXPECT_TRUE(debugFlag());
    EXPECT_FALSE(parameters.achievementsEnabled);
    // The controlled player is chosen; the commands are the host's.
    ASSERT_NE(debugPanel().getPlayerDropList()->getSelectedItem(), nullptr);
    EXPECT_EQ(debugPanel().getPlayerDropList()->getSelectedItem()->getName(), std::to_string(player().getID()));
    EXPECT_TRUE(debugPanel().getAddResourceButton()->isEnabled());

    // Every stockpile but research takes the amount; an empty amount adds nothing; a text that is
    // no number is refused with a message and changes nothing.
    const double research = player().getResources().getResearch();
    struct Case {
        const char* text;
        double expected;
    };
    for (const Case& c : {Case{"12.5", 112.5}, Case{"", 112.5}, Case{"twelve", 112.5}}) {
        debugPanel().getResourceAmountTextBox()->setText(c.text);
        click(*debugPanel().getAddResourceButton());
        EXPECT_DOUBLE_EQ(influence(), c.expected) << c.text;
    }
    EXPECT_DOUBLE_EQ(player().getResources().getResearch(), research);
    EXPECT_NE(screen().getMessageLabel()->getCaption().toUTF8().find("must be a number"), std::string::npos);

    // The selected unit: damage takes a quarter of its maximum and has it regroup; healing
    // restores it.
    ASSERT_EQ(controller().getSelectedUnit(), hero);
    ASSERT_TRUE(debugPanel().getDamageButton()->isEnabled());
    const double maximum = hero->getHitpointsMax();
    hero->setHitpoints(maximum);
    click(*debugPanel().getDamageButton());
    EXPECT_DOUBLE_EQ(hero->getHitpoints(), 0.75 * maximum);
    ASSERT_NE(hero->getCurrentOrder().findAction(), nullptr);
    EXPECT_EQ(hero->getCurrentOrder().findAction()->getData().getName(), "Regroup");
    click(*debugPanel().getHealButton());
    EXPECT_DOUBLE_EQ(hero->getHitpoints(), maximum);

    // Fog of war pressed twice is as it was.
    const bool fog = player().isFogOfWar();
    click(*debugPanel().getFogOfWarButton());
    EXPECT_NE(player().isFogOfWar(), fog);
    click(*debugPanel().getFogOfWarButton());
    EXPECT_EQ(player().isFogOfWar(), fog);

    // In a network game without the map editor the panel goes and never comes back.
    parameters.multiplayer = true;
    debugPanel().refresh();
    EXPECT_FALSE(debugPanel().isVisible());
    EXPECT_FALSE(debugFlag());
    debugPanel().setVisible(true, true, false);
    EXPECT_FALSE(debugPanel().isVisible());
    parameters.multiplayerMapEditor = true;
    debugPanel().setVisible(true, true, false);
    EXPECT_TRUE(debugPanel().isVisible());

    debugPanel().setVisible(false, true, false);
    EXPECT_FALSE(debugFlag());
    parameters.multiplayer = false;
    parameters.multiplayerMapEditor = false;
    parameters.achievementsEnabled = true;
}
