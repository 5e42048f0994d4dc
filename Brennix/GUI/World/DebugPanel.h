#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/DropListListener.h"
#include "Ferun/GUI/Panel.h"

#include <optional>
#include <string>

namespace ferun::gui {
class Button;
class DropList;
class TextBox;
} // namespace ferun::gui
namespace brennix::world {
class Player;
class Unit;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The developer's panel of the world screen: it changes the local world at once (resources,
// upgrades, items, a unit's state, quests, fog of war, faction, computer control) or hands the player's map
// editing actions to the selection controller, whose target the user picks on the map. Shown, it
// sets "General/Debug" and switches the running game's achievements off; in a network game it
// is there only with the game's map-editor switch.
class DebugPanel : public ferun::gui::Panel,
                   public ferun::gui::DropListListener,
                   public SelectionControllerListener,
                   public brennix::world::quest::QuestListener,
                   public brennix::world::UnitListener,
                   public brennix::world::WorldListener {
public:
    explicit DebugPanel(GUI& gui);
    ~DebugPanel() override;

    void onBlueprintBuilt() override;
    // Refused (hidden) in a network game without the map-editor switch.
    void setVisible(bool value, bool notify = true, bool withEffects = true) override;

    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::DropListListener::onMessage;
    void onMessage(const ferun::gui::DropListItemSelectedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    void onMessage(const BuildingGroupSelectedMessage& message) override;
    using brennix::world::quest::QuestListener::onMessage;
    void onMessage(const brennix::world::quest::QuestStartedMessage& message) override;
    void onMessage(const brennix::world::quest::QuestUpdatedMessage& message) override;
    void onMessage(const brennix::world::quest::QuestRemovedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;

    // The player list again, then the visibility re-applied (after a game was made, on the main
    // thread).
    void refresh() override;
    void fillLists();
    void refreshPlayerList();
    void updateButtons();
    // Whether the panel may show in this game.
    bool isAllowed() const;
    // The text box's amount: empty reads 0; anything else but a finite decimal number is none.
    static std::optional<double> parseAmount(const std::string& text);

    ferun::gui::Button* getAddItemButton() const { return addItemButton; }
    ferun::gui::Button* getAddUpgradeButton() const { return addUpgradeButton; }
    ferun::gui::Button* getCompleteActionButton() const { return completeActionButton; }
    ferun::gui::Button* getCompleteObjectiveButton() const { return completeObjectiveButton; }
    ferun::gui::Button* getCooldownButton() const { return cooldownButton; }
    ferun::gui::Button* getLevelButton() const { return levelButton; }
    ferun::gui::Button* getStartQuestButton() const { return startQuestButton; }
    ferun::gui::Button* getAddResourceButton() const { return addResourceButton; }
    ferun::gui::Button* getDamageButton() const { return damageButton; }
    ferun::gui::Button* getDieButton() const { return dieButton; }
    ferun::gui::Button* getFogOfWarButton() const { return fogOfWarButton; }
    ferun::gui::Button* getHealButton() const { return healButton; }
    ferun::gui::Button* getMovementButton() const { return movementButton; }
    ferun::gui::Button* getSetFactionButton() const { return setFactionButton; }
    ferun::gui::Button* getToggleAIButton() const { return toggleAIButton; }
    ferun::gui::DropList* getFactionDropList() const { return factionDropList; }
    ferun::gui::DropList* getItemDropList() const { return itemDropList; }
    ferun::gui::DropList* getPlayerDropList() const { return playerDropList; }
    ferun::gui::DropList* getQuestDropList() const { return questDropList; }
    ferun::gui::DropList* getUpgradeDropList() const { return upgradeDropList; }
    ferun::gui::DropList* getResourceDropList() const { return resourceDropList; }
    ferun::gui::TextBox* getResourceAmountTextBox() const { return resourceAmountTextBox; }

private:
    // The player chosen in the list, looked up again at each use.
    brennix::world::Player* findSelectedPlayer() const;
    void addResource(brennix::world::Player& player);
    void addItem();
    void addUpgrades(brennix::world::Player& player);
    void refreshQuestList(const brennix::world::Player& player);
    void resetCooldowns(brennix::world::Unit& unit);
    // A quest of the controlled player changed: the quest buttons follow.
    void onQuestChanged(const brennix::world::quest::Quest* quest);
    void useAction(brennix::world::Player& player, const std::string& name);

    ferun::gui::Button* addBuildingButton = nullptr;
    ferun::gui::Button* addFeatureButton = nullptr;
    ferun::gui::Button* addItemButton = nullptr;
    ferun::gui::Button* addResourceButton = nullptr;
    ferun::gui::Button* addUnitButton = nullptr;
    ferun::gui::Button* addUpgradeButton = nullptr;
    ferun::gui::Button* buildGroundButton = nullptr;
    ferun::gui::DropList* buildingDropList = nullptr;
    ferun::gui::Button* cooldownButton = nullptr;
    ferun::gui::Button* completeActionButton = nullptr;
    ferun::gui::Button* completeObjectiveButton = nullptr;
    ferun::gui::Button* damageButton = nullptr;
    ferun::gui::Button* dieButton = nullptr;
    ferun::gui::DropList* factionDropList = nullptr;
    ferun::gui::DropList* featureDropList = nullptr;
    ferun::gui::Button* fogOfWarButton = nullptr;
    ferun::gui::Button* healButton = nullptr;
    ferun::gui::DropList* itemDropList = nullptr;
    ferun::gui::Button* levelButton = nullptr;
    ferun::gui::Button* lowerGroundButton = nullptr;
    ferun::gui::Button* movementButton = nullptr;
    ferun::gui::DropList* playerDropList = nullptr;
    ferun::gui::DropList* questDropList = nullptr;
    ferun::gui::Button* raiseGroundButton = nullptr;
    ferun::gui::Button* removeFeatureButton = nullptr;
    ferun::gui::TextBox* resourceAmountTextBox = nullptr;
    ferun::gui::DropList* resourceDropList = nullptr;
    ferun::gui::Button* setFactionButton = nullptr;
    ferun::gui::Button* startQuestButton = nullptr;
    ferun::gui::Button* toggleAIButton = nullptr;
    ferun::gui::DropList* unitDropList = nullptr;
    ferun::gui::DropList* upgradeDropList = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
