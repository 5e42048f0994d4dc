#pragma once

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/ItemListItem.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/List.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"

#include "Brennix/GUI/Support/GUIGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brennix::test {

// A new game of the whole program on a virtual display, started once for the suite, whose tests
// read and drive the panels of the world HUD and its full-screen views. The hero is a unit of
// the controlled player with two item slots, standing at a ruin that sells a medkit (20
// Influence) and a relic (60), where its own Shop action opens the shop.
class HUDPanels : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        GUIGame::Settings settings = {{"General/ShowCinematics", "0"}, {"General/AutoCycleUnits", "0"}};
        const GUIGame::Settings& small = GUIGame::smallGame();
        settings.insert(settings.end(), small.begin(), small.end());
        started = std::make_unique<GUIGame>(GUIGame::Options{.settings = settings});
        ASSERT_TRUE(started->reachMenu(600));
        ASSERT_TRUE(started->startNewGame(GUIGame::Until::interactive));
        // The player may give orders once the computer players have thought.
        ASSERT_TRUE(started->frameUntil([] { return !world().getAI().isRunning() && player().canAct(); }, 600));
        // Every step runs the world's whole update pass, whatever the machine's load: a unit a
        // test removes is gone after its next frame.
        world().setUpdateBudget(std::chrono::hours(1));
        for (world::Unit* unit : player().getUnits()) {
            if (unit->getItemSlots() >= 2 && unit->findTile() != nullptr && unit->getActions().find("Shop") != nullptr) {
                hero = unit;
                break;
            }
        }
        ASSERT_NE(hero, nullptr) << "the faction starts with a unit that carries items and can shop";
        world::Tile& tile = *hero->findTile();
        world::FeatureManager& features = world().getFeatureManager();
        ruin = features.add(std::make_unique<world::Feature>(tile, world().getFeatureTypeManager().get("Ruin"), nullptr));
        features.getListeners().send(world::FeatureAddedMessage(*ruin, world()));
        shopAction = hero->getActions().find("Shop");
    }

    static void TearDownTestSuite() { started.reset(); }

    // Each test starts on an authoritative world with the shop closed and the HUD shown, the hero
    // selected with empty slots and 100 Influence.
    void SetUp() override
    {
        ASSERT_TRUE(started);
        world().setAuthoritative(true);
        if (shop().isVisible()) {
            shop().close();
        }
        // A view a failed test left open goes without committing anything.
        for (ferun::gui::Component* view : {static_cast<ferun::gui::Component*>(screen().getResearchHUD()),
                                            static_cast<ferun::gui::Component*>(screen().getQuestHUD()),
                                            static_cast<ferun::gui::Component*>(screen().getCompendiumHUD())}) {
            if (view != nullptr && view->isVisible()) {
                view->setVisible(false, false, false);
                hud().setVisible(true, true, true);
            }
        }
        ASSERT_TRUE(frameUntil([] { return !shop().isVisible() && hud().isVisible(); }));
        for (world::Item* item : std::vector<world::Item*>(hero->getItems().getSlots())) {
            if (item != nullptr) {
                hero->sellItem(*item);
            }
        }
        hero->getItems().setSlotCount(2);
        setInfluence(100.0);
        controller().selectUnit(*hero);
    }

    void TearDown() override { world().setAuthoritative(true); }

    // The helpers below serve the suite's free functions too.

    static Application& application() { return started->getApplication(); }
    static gui::GUI& gui() { return *application().getGUI(); }
    static world::World& world() { return *application().getWorld(); }
    static world::Player& player() { return world().getControlledPlayer(); }
    static gui::world::WorldScreen& screen() { return *gui().getWorldScreen(); }
    static gui::world::WorldHUD& hud() { return *screen().getWorldHUD(); }
    static gui::world::SelectionController& controller() { return screen().getSelectionController(); }
    static gui::world::ItemShopHUD& shop() { return *screen().getItemShopHUD(); }
    static double influence() { return player().getResources().getInfluence(); }
    static void setInfluence(double value) { player().getResources().setInfluence(value, true); }

    static bool frameUntil(const std::function<bool()>& done) { return started->frameUntil(done, 60); }
    // One frame of the main loop, without drawing: the world's updates reach the panels.
    static void frame() { gui().update(1.0 / 30.0); }
    // As a press and release of the pointer on the component.
    static void click(ferun::gui::Component& component)
    {
        component.getListeners().send(ferun::gui::ComponentClickedMessage(component));
    }

    static void openShop()
    {
        controller().selectAction(*shopAction);
        ASSERT_TRUE(shop().isVisible());
    }
    static std::vector<std::string> names(const ferun::gui::List& list)
    {
        std::vector<std::string> shown;
        for (std::uint32_t index = 0; index < list.getItemCount(); ++index) {
            shown.push_back(list.getItem(index).getName());
        }
        return shown;
    }
    static gui::world::ItemListItem& row(const ferun::gui::List& list, const std::string& name)
    {
        auto* found = dynamic_cast<gui::world::ItemListItem*>(list.findItem(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // An input event dispatched as a frame's input step dispatches it; positions in pixels.
    static void mouse(std::int32_t type, const ferun::core::Vector& at, std::int32_t button = -1)
    {
        started->dispatchMouse(type, at, button);
    }
    static ferun::core::Vector centreOf(const ferun::gui::Component& component) { return started->centreOf(component); }

    static inline std::unique_ptr<GUIGame> started;
    static inline world::Unit* hero = nullptr;
    static inline world::Feature* ruin = nullptr;
    static inline world::action::Action* shopAction = nullptr;
};

} // namespace brennix::test
