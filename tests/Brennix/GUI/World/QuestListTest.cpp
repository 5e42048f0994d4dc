#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/QuestList.h"
#include "Brennix/GUI/World/QuestListItem.h"
#include "Brennix/GUI/World/QuestObjectiveListItem.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/QuestHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace bw = brennix::world;
namespace bq = brennix::world::quest;
using brennix::gui::world::CompendiumHUD;
using brennix::gui::world::QuestHUD;
using brennix::test::HUDPanels;

QuestHUD& questLog() { return *HUDPanels::screen().getQuestHUD(); }

std::string questText() { return questLog().getQuestInfoLabel()->getCaption().toUTF8(); }

// The stage's objectives done, its quest's update heard.
void finishStage(bq::Quest& quest)
{
    bq::Stage* stage = quest.getCurrentStage();
    ASSERT_NE(stage, nullptr);
    for (std::size_t step = 0; step < stage->getObjectives().size() && quest.getCurrentStage() == stage; ++step) {
        stage->completeNextObjective();
    }
    ASSERT_NE(quest.getCurrentStage(), stage);
}

TEST_F(HUDPanels, ARunningQuestIsListedWithItsObjectivesAndLeadsToTheQuestLogWhichFollowsItToItsEnd)
{
    bq::Quest* quest = player().getQuests().startQuest("AlphaFoundations");
    ASSERT_NE(quest, nullptr);
    auto* item = hud().getQuestList()->findItem(*quest);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getName(), std::to_string(quest->getID()));
    EXPECT_NE(item->getLabel()->getCaption().toUTF8().find(quest->getCurrentStage()->getObjectivesText()),
              std::string::npos);
    EXPECT_TRUE(hud().getQuestsButton()->isEnabled());

    hud().getQuestList()->selectItem(item, true);
    ASSERT_TRUE(questLog().isVisible());
    EXPECT_FALSE(hud().isVisible());
    ASSERT_NE(questLog().getQuestList()->getSelectedItem(), nullptr);
    EXPECT_EQ(questLog().getQuestList()->getSelectedItem()->getName(), item->getName());
    EXPECT_EQ(questLog().getQuestTitleLabel()->getCaption().toUTF8(), quest->getName());
    ASSERT_TRUE(questLog().isFollowingQuests());

    // The next stage lengthens the text in place.
    const std::string first = questText();
    finishStage(*quest);
    ASSERT_TRUE(frameUntil([&] { return questText() != first; }));
    EXPECT_EQ(questText(), quest->getDescription());
    EXPECT_EQ(questLog().getQuestList()->getSelectedItem()->getName(), item->getName());

    // Over, it goes from the HUD's list and stands after the running quests in the log.
    finishStage(*quest);
    ASSERT_TRUE(quest->isCompleted());
    ASSERT_TRUE(frameUntil([&] { return hud().getQuestList()->findItem(*quest) == nullptr; }));
    ferun::gui::List& logged = *questLog().getQuestList();
    const std::size_t running = player().getQuests().getActiveQuests().size();
    ASSERT_GT(logged.getItemCount(), running);
    bool found = false;
    for (std::size_t index = running; index < logged.getItemCount(); ++index) {
        found = found || logged.getItem(static_cast<std::uint32_t>(index)).getName() == std::to_string(quest->getID());
    }
    EXPECT_TRUE(found) << "among the finished quests";

    click(*questLog().getOKButton());
    EXPECT_TRUE(hud().isVisible());
    EXPECT_FALSE(questLog().isFollowingQuests());
    EXPECT_TRUE(frameUntil([] { return !questLog().isVisible(); }));
}

// Whether the list has an entry of the name (a quest's entry is named by its id).
bool listed(const ferun::gui::List& list, const std::string& name)
{
    const std::vector<std::string> shown = HUDPanels::names(list);
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}

TEST_F(HUDPanels, AQuestThatLeavesGoesFromTheHUDsListAndTheQuestLogBeforeItIsFreed)
{
    bq::Quest* leaving = player().getQuests().startQuest("AlphaFoundations");
    bq::Quest* staying = player().getQuests().startQuest("AlphaLevies");
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(staying, nullptr);
    const std::string leavingName = std::to_string(leaving->getID());
    const std::string stayingName = std::to_string(staying->getID());
    auto* item = hud().getQuestList()->findItem(*leaving);
    ASSERT_NE(item, nullptr);
    hud().getQuestList()->selectItem(item, true);
    ASSERT_TRUE(questLog().isVisible());
    ASSERT_TRUE(listed(*questLog().getQuestList(), leavingName));

    player().getQuests().remove(*leaving);
    EXPECT_FALSE(listed(*hud().getQuestList(), leavingName));
    EXPECT_FALSE(listed(*questLog().getQuestList(), leavingName));
    EXPECT_TRUE(listed(*hud().getQuestList(), stayingName));
    EXPECT_TRUE(listed(*questLog().getQuestList(), stayingName));
    // The panels' updates after it is freed read only what is still listed.
    for (int step = 0; step < 3; ++step) {
        frame();
    }

    click(*questLog().getOKButton());
    EXPECT_TRUE(frameUntil([] { return !questLog().isVisible(); }));
    player().getQuests().remove(*staying);
    EXPECT_FALSE(listed(*hud().getQuestList(), stayingName));
}

TEST_F(HUDPanels, TheCompendiumListsTheShownTypesByFactionAndDescribesThemWithNothingLeftInTheWorld)
{
    CompendiumHUD& compendium = *screen().getCompendiumHUD();
    click(*hud().getCompendiumButton());
    ASSERT_TRUE(compendium.isVisible());
    ferun::gui::List& list = *compendium.getList();
    for (const char* folder : {"Buildings/", "Factions/", "Features/", "Items/", "Tips/", "Traits/", "Units/", "Weapons/"}) {
        ferun::gui::ListItem* item = list.findItem(folder);
        ASSERT_NE(item, nullptr) << folder;
        EXPECT_TRUE(item->isVisible()) << folder;
    }
    // Every shown unit type has its entry, hidden while its faction's folder is folded; hidden
    // types have none.
    for (const bw::UnitType* type : world().getUnitTypeManager().getAll()) {
        auto* entry = dynamic_cast<CompendiumHUD::CompendiumListItem*>(list.findItem("Units/" + type->getName()));
        EXPECT_EQ(entry != nullptr, type->isVisible()) << type->getName();
        if (entry != nullptr) {
            ASSERT_NE(entry->getParentFolder(), nullptr);
            EXPECT_EQ(entry->isVisible(), !entry->getParentFolder()->isFolded()) << type->getName();
        }
    }
    // The faction folders of the units in byte order of the factions' names.
    std::vector<std::string> factions;
    auto* units = dynamic_cast<CompendiumHUD::FolderListItem*>(list.findItem("Units/"));
    ASSERT_NE(units, nullptr);
    for (const auto* child : units->getChildren()) {
        factions.push_back(child->getName());
    }
    EXPECT_TRUE(std::is_sorted(factions.begin(), factions.end())) << factions.size();
    EXPECT_FALSE(factions.empty());

    // Buildings and units are described by a throw-away object made in the world.
    const std::size_t unitCount = world().getUnitManager().getEntities().size();
    const std::size_t cityCount = world().getCityManager().getEntities().size();
    const std::size_t buildingCount = world().getBuildingManager().getEntities().size();
    const bw::BuildingType* building = nullptr;
    for (const bw::BuildingType* type : world().getBuildingTypeManager().getAll()) {
        if (type->isVisible() && type->getNamePrefix() == player().getFaction().getName()) {
            building = type;
            break;
        }
    }
    ASSERT_NE(building, nullptr);
    list.selectItem("Buildings/" + building->getName(), true);
    EXPECT_EQ(compendium.getHeadingLabel()->getCaption().toUTF8(), building->getLocalizedName());
    EXPECT_FALSE(compendium.getInfoLabel()->getCaption().toUTF8().empty());
    EXPECT_TRUE(list.findItem("Buildings/" + building->getName())->isVisible()) << "its folders open";
    // An item is described as it is held: with its traits and what it costs the player, which
    // its type's own text leaves out. A weapon is described on a unit that carries it.
    const bw::ItemType& medkit = world().getItemTypeManager().get("Medkit", false);
    list.selectItem("Items/Medkit", true);
    const std::string described = compendium.getInfoLabel()->getCaption().toUTF8();
    for (const std::string& part : {brennix::gui::getText(compendium, "GUI/Traits"), std::string("Icons/Traits/Uncommon"),
                                    std::string("Icons/Attributes/InfluenceCost")}) {
        EXPECT_NE(described.find(part), std::string::npos) << part << " in " << described;
        EXPECT_EQ(medkit.getInfo().find(part), std::string::npos) << part;
    }
    list.selectItem("Weapons/Rifle", true);
    EXPECT_NE(compendium.getInfoLabel()->getCaption().toUTF8().find("Icons/Attributes/Damage"), std::string::npos);
    list.selectItem("Units/" + hero->getType().getName(), true);
    EXPECT_EQ(compendium.getHeadingLabel()->getCaption().toUTF8(), hero->getType().getLocalizedName());
    EXPECT_EQ(world().getUnitManager().getEntities().size(), unitCount);
    EXPECT_EQ(world().getCityManager().getEntities().size(), cityCount);
    EXPECT_EQ(world().getBuildingManager().getEntities().size(), buildingCount);

    // A tip not read yet is marked; the selected entry is chosen again when the compendium opens.
    auto* tip = dynamic_cast<CompendiumHUD::TipListItem*>(list.findItem("Tips/Tip0"));
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->getLabel()->getCaption().toUTF8().find("GUI/Red"), std::string::npos);
    click(*compendium.getOKButton());
    EXPECT_TRUE(hud().isVisible());
    ASSERT_TRUE(frameUntil([&] { return !compendium.isVisible(); }));
    click(*hud().getCompendiumButton());
    ASSERT_NE(list.getSelectedItem(), nullptr);
    EXPECT_EQ(list.getSelectedItem()->getName(), "Units/" + hero->getType().getName());
    click(*compendium.getOKButton());
    EXPECT_TRUE(frameUntil([&] { return !compendium.isVisible(); }));
}

// The quest list hands the scene's quest highlights the tiles its running quests point at: a
// marker over each enemy warband while the quest to kill two runs, none once it is over.
TEST_F(HUDPanels, TheTilesOfTheRunningQuestsObjectivesAreMarkedOnTheMap)
{
    const brennix::scene::overlay::QuestHighlights& highlights =
        application().getScene()->getOverlay().getQuestHighlights();
    bw::Player* enemy = nullptr;
    for (bw::Player* other : world().getPlayerManager().getAll()) {
        if (other != nullptr && other != &player() && player().isEnemy(*other)) {
            enemy = other;
            break;
        }
    }
    ASSERT_NE(enemy, nullptr);
    bw::Tile* free = nullptr;
    for (bw::Tile* tile : hero->findTile()->getTilesInRange(4, 2)) {
        if (tile->getUnit() == nullptr && tile->getCity() == nullptr) {
            free = tile;
            break;
        }
    }
    ASSERT_NE(free, nullptr);
    bw::UnitManager& units = world().getUnitManager();
    bw::Unit& warband = *units.add(
        std::make_unique<bw::Unit>(world().getUnitTypeManager().get("Zubs/Warband"), *enemy, *free, nullptr));
    units.getListeners().send(bw::UnitAddedMessage(warband, world()));
    // Started at once: the warband's discovery would start the same quest at the next frame.
    bq::Quest* quest = player().getQuests().startQuest("AlphaWarbands");
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(hud().getQuestList()->findItem(*quest), nullptr);
    EXPECT_EQ(highlights.getMarkers().count(free), 1u);
    for (const auto& [tile, marker] : highlights.getMarkers()) {
        ASSERT_NE(tile->getUnit(), nullptr);
        EXPECT_EQ(&tile->getUnit()->getType(), &warband.getType());
    }

    finishStage(*quest);
    ASSERT_TRUE(frameUntil([&] { return hud().getQuestList()->findItem(*quest) == nullptr; }));
    EXPECT_TRUE(highlights.getMarkers().empty());
    units.remove(warband);
    EXPECT_TRUE(frameUntil([&] { return free->getUnit() == nullptr; }));
}

} // namespace
