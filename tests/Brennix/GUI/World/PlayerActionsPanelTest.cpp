#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/BuildingGroupListItem.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/PlayerActionsPanel.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/World.h"
#include "Ferun/GUI/ComponentMessage.h"

#include "Brennix/GUI/Support/GUIGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

namespace bw = brennix::world;

// What the player's own orders came to: each tactic activated, and each order that began and
// ended, by its action's name.
class OwnOrders : public bw::PlayerListener {
public:
    explicit OwnOrders(const bw::Player& player) : player(player) {}

    using bw::PlayerListener::onMessage;
    void onMessage(const bw::PlayerTacticActivatedMessage& message) override
    {
        if (&message.getEntity() == &player) {
            ++activated[message.getTactic().getData().getName()];
        }
    }
    void onMessage(const bw::PlayerOrderBegunMessage& message) override { count(message.getEntity(), begun); }
    void onMessage(const bw::PlayerOrderEndedMessage& message) override { count(message.getEntity(), ended); }

    std::map<std::string, int> activated;
    std::map<std::string, int> begun;
    std::map<std::string, int> ended;

private:
    void count(const bw::Player& from, std::map<std::string, int>& into) const
    {
        const bw::action::Action* action = from.getCurrentOrder().action;
        if (&from == &player && action != nullptr && !action->isIdle()) {
            ++into[action->getData().getName()];
        }
    }

    const bw::Player& player;
};

} // namespace

// A human of a faction with tactics, a purchase and a standing tactic plays twenty turns against
// the computer as a player would: each turn it presses every button of its own actions that it may
// use, has its city train and rushes the training with the row's button, and ends the turn.
// Each order it gave ends, its button rests through the cooldown, and every turn ends.
TEST(PlayerActionsGame, EveryOwnActionAndACitysRushArePressedForTwentyTurnsAndEveryTurnEnds)
{
    brennix::test::GUIGame::Settings settings = {{"General/ShowCinematics", "0"}, {"General/AutoCycleUnits", "0"}};
    const brennix::test::GUIGame::Settings& small = brennix::test::GUIGame::smallGame();
    settings.insert(settings.end(), small.begin(), small.end());
    brennix::test::GUIGame game(brennix::test::GUIGame::Options{.settings = settings});
    ASSERT_TRUE(game.reachMenu(600));
    ASSERT_TRUE(game.startNewGame(brennix::test::GUIGame::Until::interactive));
    brennix::Application& application = game.getApplication();
    bw::World& world = *application.getWorld();
    bw::Player& player = world.getControlledPlayer();
    ASSERT_EQ(player.getFaction().getName(), "Alpha");
    brennix::gui::world::WorldScreen& screen = *application.getGUI()->getWorldScreen();
    brennix::gui::world::WorldHUD& hud = *screen.getWorldHUD();
    const auto ready = [&] { return !world.getAI().isRunning() && player.canAct(); };
    ASSERT_TRUE(game.frameUntil(ready, 600));
    world.setUpdateBudget(std::chrono::hours(1));
    const auto click = [](ferun::gui::Component& component) {
        component.getListeners().send(ferun::gui::ComponentClickedMessage(component));
    };
    OwnOrders orders(player);
    world.getPlayerManager().getListeners().add(orders);

    bw::City& city = *player.getCities().front();
    int rushes = 0;
    int toggles = 0;
    constexpr std::uint32_t lastTurn = 20;
    for (std::uint32_t turn = world.getWorldParameters().getTurn(); turn <= lastTurn; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        // Enough to pay for every button: what is tested is that each order ends, not the economy.
        player.getResources().setInfluence(500.0, true);

        // The player's own actions, as their panel shows them with nothing selected.
        screen.getSelectionController().deselect();
        ASSERT_TRUE(game.frameUntil([&] { return hud.getPlayerActionsPanel()->isVisible(); }, 30));
        for (const auto& button : hud.getPlayerActionsPanel()->getActionButtons()) {
            bw::action::Action* action = button->getAction();
            // The targeted ones ask for a tile on the map; the standing tactic is switched every
            // few turns.
            if (action == nullptr || action->getData().selectableTarget || !action->isUsable() ||
                (action->isPassive() && turn % 5 != 0)) {
                continue;
            }
            toggles += action->isPassive() ? 1 : 0;
            click(*button);
        }

        // The city's headquarters trains a unit, rushed from its row.
        screen.getSelectionController().selectCity(city);
        brennix::gui::world::CityBuildingsPanel& buildings = *hud.getCityBuildingsPanel();
        ASSERT_TRUE(game.frameUntil([&] { return buildings.isVisible(); }, 30));
        bw::BuildingGroup& headquarters = *city.getBuildingGroups().front();
        brennix::gui::world::BuildingGroupListItem* row =
            buildings.findBuildingGroupListItem(headquarters.getType().getName());
        ASSERT_NE(row, nullptr);
        if (headquarters.getOrders().empty()) {
            for (const bw::action::Action* action : headquarters.getActions().getActions()) {
                brennix::gui::world::ActionButton* train = row->findActionButton(action->getData().getName());
                if (train != nullptr && action->getData().getName().rfind("ProduceUnit/", 0) == 0 && action->isUsable()) {
                    click(*train);
                    break;
                }
            }
        }
        ASSERT_TRUE(game.frameUntil([&] { return !headquarters.getOrders().empty(); }, 30));
        brennix::gui::world::ActionButton& rush = *row->getSideActionButton();
        ASSERT_NE(rush.getAction(), nullptr);
        if (rush.getAction()->isUsable() && rush.getAction()->isValid(nullptr)) {
            const double progress = headquarters.getProgress();
            click(rush);
            EXPECT_GT(headquarters.getProgress(), progress) << "the rush by its button";
            ++rushes;
        }

        // Every order given ends within a few frames.
        ASSERT_TRUE(game.frameUntil(
            [&] { return player.getOrders().empty() && player.getCurrentOrder().action->isIdle(); }, 30))
            << player.getCurrentOrder().action->getData().getName() << " still current";

        brennix::gui::world::EndTurnButton& end = *hud.getEndTurnButton();
        end.refresh();
        if (end.getState() == brennix::gui::world::EndTurnButton::State::ExecuteQueuedOrders) {
            click(end);
            ASSERT_TRUE(game.frameUntil([&] { return !world.isBusy(); }, 120));
        }
        end.endTurn();
        ASSERT_TRUE(game.frameUntil([&] { return world.getWorldParameters().getTurn() > turn && ready(); }, 300))
            << "turn " << turn << " never ended";
    }
    world.getPlayerManager().getListeners().remove(orders);

    // Each tactic and the purchase was pressed again once its cooldown had passed; every order
    // that began ended.
    for (const char* name : {"AlphaRally", "PurchaseOre", "SoulHunger"}) {
        EXPECT_GE(orders.activated[name], 3) << name;
    }
    EXPECT_EQ(orders.begun, orders.ended);
    EXPECT_LE(orders.activated["AlphaRally"], 5) << "its cooldown of five turns held the button back";
    EXPECT_GE(toggles, 2);
    EXPECT_GE(rushes, 2);
}
