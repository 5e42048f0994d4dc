#include "Brennix/GUI/World/DebugPanel.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Unit/Unit.h"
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
#include <vector>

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

TEST_F(HUDPanels, TheDebugPanelFollowsTheChosenPlayerAndGivesUpgradesLevelsAndCooldowns)
{
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    debugPanel().setVisible(true, true, false);
    const auto selected = [](const ferun::gui::DropList& list) {
        return list.getSelectedItem() != nullptr ? list.getSelectedItem()->getName() : std::string();
    };
    // The controlled player's faction leads the upgrade list, and its quests fill the quest list.
    const std::string own = player().getFaction().getName();
    EXPECT_EQ(selected(*debugPanel().getUpgradeDropList()), own + "/All");
    EXPECT_EQ(debugPanel().getQuestDropList()->getList()->getItemCount(), player().getFaction().getQuests().size());
    EXPECT_EQ(selected(*debugPanel().getQuestDropList()), player().getFaction().getQuests().empty() ? "" : "0");

    // Another player chosen: the lists move to its faction; "/All" researches every upgrade of
    // that faction enabled in this game, and that player's alone.
    bw::Player* rival = nullptr;
    world().getPlayerManager().forEach([&rival](bw::Player& each) {
        if (!each.isNeutral() && !each.isControlledPlayer()) {
            rival = &each;
        }
    });
    ASSERT_NE(rival, nullptr);
    const std::string faction = rival->getFaction().getName();
    ASSERT_NE(faction, own);
    debugPanel().getPlayerDropList()->selectItem(std::to_string(rival->getID()), true);
    EXPECT_EQ(selected(*debugPanel().getFactionDropList()), faction);
    EXPECT_EQ(selected(*debugPanel().getUpgradeDropList()), faction + "/All");
    click(*debugPanel().getAddUpgradeButton());
    std::vector<std::string> given;
    for (const bw::Upgrade* upgrade : world().getUpgradeManager().getAll()) {
        if (upgrade->getName().rfind(faction + "/", 0) != 0 || !upgrade->isSupplementEnabled()) {
            continue;
        }
        given.push_back(upgrade->getName());
        EXPECT_TRUE(rival->getUpgrades().contains(*upgrade)) << upgrade->getName();
        EXPECT_FALSE(player().getUpgrades().contains(*upgrade)) << upgrade->getName();
        if (const bw::Technology* technology = rival->getResearch().findTechnology(upgrade->getName())) {
            EXPECT_TRUE(rival->getResearch().isResearched(*technology)) << upgrade->getName();
        }
    }
    EXPECT_FALSE(given.empty());
    debugPanel().getPlayerDropList()->selectItem(std::to_string(player().getID()), true);
    EXPECT_EQ(selected(*debugPanel().getUpgradeDropList()), own + "/All");

    // The selected unit: a unit without experience gains that of level 1; a cooldown runs out.
    ASSERT_EQ(controller().getSelectedUnit(), hero);
    ASSERT_TRUE(debugPanel().getLevelButton()->isEnabled());
    const double experience = hero->getExperience();
    hero->setExperience(0.0, nullptr);
    click(*debugPanel().getLevelButton());
    if (hero->getLevelMax() >= 1.0) {
        EXPECT_DOUBLE_EQ(hero->getExperience(), bw::Unit::getExperienceForLevel(1));
    }
    hero->setExperience(experience, nullptr);
    ASSERT_NE(shopAction, nullptr);
    shopAction->setCooldownRemaining(3.0);
    click(*debugPanel().getCooldownButton());
    EXPECT_EQ(shopAction->getCooldownRemaining(), 0.0);
    EXPECT_EQ(shopAction->getCharges(), shopAction->getChargesMax());

    debugPanel().setVisible(false, true, false);
    parameters.achievementsEnabled = true;
}

// The chosen quest of the controlled player's faction starts; the objective button completes the
// next objective of the first running quest's stage. The test takes the quest back out whole, so
// the suite's game runs on with the quests it had.
TEST_F(HUDPanels, TheDebugPanelStartsTheChosenQuestAndCompletesTheNextObjective)
{
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    debugPanel().setVisible(true, true, false);
    bw::quest::Quests& quests = player().getQuests();
    // The button works on the first running quest: with one running already it would complete
    // an objective of that one, which no test could take back.
    ASSERT_TRUE(quests.getActiveQuests().empty());
    const std::vector<bw::quest::Quest*> completed = quests.getCompletedQuests();
    EXPECT_FALSE(debugPanel().getCompleteObjectiveButton()->isEnabled());

    // Of its stage's required objectives, completing the first leaves the stage running and gives
    // no reward.
    const std::vector<const bw::quest::Quest*>& templates = player().getFaction().getQuests();
    std::size_t chosen = templates.size();
    for (std::size_t index = 0; index < templates.size(); ++index) {
        if (templates[index]->getData().name == "AlphaWarbands") {
            chosen = index;
        }
    }
    ASSERT_LT(chosen, templates.size());
    debugPanel().getQuestDropList()->selectItem(std::to_string(chosen), true);
    ASSERT_TRUE(debugPanel().getStartQuestButton()->isEnabled());
    click(*debugPanel().getStartQuestButton());
    ASSERT_EQ(quests.getActiveQuests().size(), 1u);
    bw::quest::Quest& started = *quests.getActiveQuests().front();
    // Whatever fails below, the quest leaves again: the suite's later tests read the running
    // quests and the tiles they mark.
    struct TakeBack {
        bw::quest::Quests& quests;
        bw::quest::Quest* quest;
        ~TakeBack()
        {
            if (quest != nullptr) {
                quests.remove(*quest);
            }
        }
    } takeBack{quests, &started};
    EXPECT_EQ(started.getData().name, "AlphaWarbands");
    bw::quest::Stage* stage = started.getCurrentStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->getObjectives().size(), 2u);
    EXPECT_TRUE(debugPanel().getCompleteObjectiveButton()->isEnabled()) << "the quest's start is heard";

    const double resources[] = {influence(), player().getResources().getResearch()};
    click(*debugPanel().getCompleteObjectiveButton());
    EXPECT_TRUE(stage->getObjectives()[0]->isCompleted());
    EXPECT_FALSE(stage->getObjectives()[1]->isCompleted());
    EXPECT_EQ(started.getCurrentStage(), stage);
    EXPECT_FALSE(started.isCompleted());
    EXPECT_DOUBLE_EQ(influence(), resources[0]);
    EXPECT_DOUBLE_EQ(player().getResources().getResearch(), resources[1]);

    // Taken back: the lists are as before and the panel hears the removal.
    takeBack.quest = nullptr;
    quests.remove(started);
    EXPECT_TRUE(quests.getActiveQuests().empty());
    EXPECT_EQ(quests.getCompletedQuests(), completed);
    EXPECT_FALSE(debugPanel().getCompleteObjectiveButton()->isEnabled());

    debugPanel().setVisible(false, true, false);
    parameters.achievementsEnabled = true;
}
