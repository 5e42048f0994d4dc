#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/Video/DisplayListener.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ferun::gui {
class Button;
class Label;
class ScrollableContainer;
} // namespace ferun::gui
namespace brennix::world {
class World;
}

namespace brennix::gui {
class ChatContainer;
class GUI;
}

namespace brennix::gui::world {

class BattlePanel;
class CargoPanel;
class CityActionsPanel;
class CityBuildingsPanel;
class CityNameContainer;
class CityResourcesPanel;
class DebugPanel;
class EndTurnButton;
class ItemsPanel;
class MinimapPanel;
class MixerPanel;
class NotificationList;
class Overlay;
class PlayerActionsPanel;
class QuestList;
class ReportPanel;
class ResearchingTechnologyContainer;
class SelectionPanel;
class SelectionPortrait;
class StatsPanel;
class TileHint;
class TopBar;
class UnclaimedItemsPanel;
class WorldScreen;

// The head-up display of the world screen: the container that holds every in-game panel in a
// named slot and through which the panels reach the world and the world screen. It shows the
// banner while other players take their turn, the players' ready icons in a multiplayer game
// and flash messages for saved games, and hands the map's input controllers over while it is
// hidden behind a full-screen view. It flashes the host's announcements and says when a
// screenshot could not be saved.
class WorldHUD : public ferun::gui::Container,
                 public brennix::network::CommunicatorListener,
                 public ferun::video::DisplayListener,
                 public brennix::world::PlayerListener,
                 public brennix::world::quest::QuestListener,
                 public brennix::world::WorldListener {
public:
    explicit WorldHUD(GUI& gui);
    ~WorldHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    void onMessage(const ferun::gui::ComponentHoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentUnhoveredMessage& message) override;
    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const brennix::network::AnnounceMessage& message) override;
    using ferun::video::DisplayListener::onMessage;
    void onMessage(const ferun::video::DisplayScreenShotCapturedMessage& message) override;
    void onMessage(const ferun::video::DisplayScreenShotErrorMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using brennix::world::quest::QuestListener::onMessage;
    void onMessage(const brennix::world::quest::QuestStartedMessage& message) override;
    void onMessage(const brennix::world::quest::QuestRemovedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::TurnEndedMessage& message) override;
    void onMessage(const brennix::world::GameSavedMessage& message) override;

    // Everything the world's messages show, read again (after the scene's build).
    void refresh() override;
    // The buttons of the full-screen views and the research box, for the controlled player.
    void refreshButtons();
    // The quest log's button: usable once the controlled player has a quest.
    void refreshQuestsButton();
    // The row of the players' ready icons of a multiplayer game. On the host, the icon of a seat
    // that waits for its player's key (the player left the game) is a button that frees the seat
    // for the next join: a player who lost the key joins under the seat's name and takes it.
    void refreshPlayersReady();
    // The button that frees a waiting seat in the row; null when the row shows none for it.
    ferun::gui::Button* findFreeSeatButton(std::uint32_t playerID) const;
    // Frees the seat whose button was clicked.
    void update(double seconds) override;
    // The chat's destinations, and the chat shown in a network game only.
    void refreshChat();
    // The game GUI advances the map's overlay layer every frame a game is shown; what quest
    // messages from another thread asked for is done here, on the main one.
    void updateOverlay(double seconds);

    brennix::world::World& getWorld() const { return world; }
    WorldScreen& getWorldScreen() const { return worldScreen; }
    GUI& getGameGUI() const { return gameGUI; }
    BattlePanel* getBattlePanel() const { return battlePanel; }
    CargoPanel* getCargoPanel() const { return cargoPanel; }
    ItemsPanel* getItemsPanel() const { return itemsPanel; }
    UnclaimedItemsPanel* getUnclaimedItemsPanel() const { return unclaimedItemsPanel; }
    CityActionsPanel* getCityActionsPanel() const { return cityActionsPanel; }
    CityBuildingsPanel* getCityBuildingsPanel() const { return cityBuildingsPanel; }
    CityNameContainer* getCityNameContainer() const { return cityNameContainer; }
    CityResourcesPanel* getCityResourcesPanel() const { return cityResourcesPanel; }
    EndTurnButton* getEndTurnButton() const { return endTurnButton; }
    NotificationList* getNotificationList() const { return notificationList; }
    ReportPanel* getReportPanel() const { return reportPanel; }
    // The players' statistics over the turns, where the game's end leads.
    ferun::gui::Component* getStatisticsPanel() const;
    StatsPanel* getStatsPanel() const { return statsPanel; }
    DebugPanel* getDebugPanel() const { return debugPanel; }
    ferun::gui::Button* getStatsButton() const { return statsButton; }
    // Switches the achievements off for the running game (saved with it) and tells the world's
    // listeners through its parameters' update.
    void disableAchievements();
    Overlay* getOverlay() const { return overlay; }
    ferun::gui::Container* getProcessingContainer() const { return processingContainer; }
    ferun::gui::Label* getProcessingLabel() const { return processingLabel; }
    PlayerActionsPanel* getPlayerActionsPanel() const { return playerActionsPanel; }
    ferun::gui::ScrollableContainer* getPlayersReadyContainer() const { return playersReadyContainer; }
    // The column of panels at the left; the selection panel widens it for its scroll bar.
    ferun::gui::Container* getLeftPanelsContainer() const { return leftPanelsContainer; }
    SelectionPanel* getSelectionPanel() const { return selectionPanel; }
    SelectionPortrait* getSelectionPortrait() const { return selectionPortrait; }
    TopBar* getTopBar() const { return topBar; }
    TileHint& getTileHint() const { return *tileHint; }
    // None while the HUD is being built.
    TileHint* findTileHint() const { return tileHint.get(); }
    ferun::gui::Button* getResearchButton() const { return researchButton; }
    ferun::gui::Button* getQuestsButton() const { return questsButton; }
    ferun::gui::Button* getCompendiumButton() const { return compendiumButton; }
    ferun::gui::Button* getMarkTileButton() const { return markTileButton; }
    QuestList* getQuestList() const { return questList; }
    ResearchingTechnologyContainer* getResearchingTechnologyContainer() const
    {
        return researchingTechnologyContainer;
    }
    // The line that tells what the map waits for (a target to choose); null without blueprint.
    ferun::gui::Label* getStatusLabel() const { return statusLabel; }
    // The map's tools and the chat of a network game.
    ChatContainer* getChatContainer() const { return chatContainer; }
    MinimapPanel* getMinimapPanel() const { return minimapPanel; }
    MixerPanel* getMixerPanel() const { return mixerPanel; }

private:
    // The map's tooltip follows the panels it steps aside for.
    void listenTileHintToPanels();
    // Whether the banner belongs up: others than the controlled player act now.
    bool isProcessingWanted() const;
    void showProcessing();
    void hideProcessing();
    // As for a turn's start, whatever the banner shows now.
    void refreshProcessing(bool force);
    // Hides the HUD for a full-screen view, shown in front.
    void openView(ferun::gui::Component* view);

    GUI& gameGUI;
    BattlePanel* battlePanel = nullptr;
    CargoPanel* cargoPanel = nullptr;
    ItemsPanel* itemsPanel = nullptr;
    UnclaimedItemsPanel* unclaimedItemsPanel = nullptr;
    CityActionsPanel* cityActionsPanel = nullptr;
    CityBuildingsPanel* cityBuildingsPanel = nullptr;
    CityNameContainer* cityNameContainer = nullptr;
    CityResourcesPanel* cityResourcesPanel = nullptr;
    brennix::world::World& world;
    WorldScreen& worldScreen;
    EndTurnButton* endTurnButton = nullptr;
    NotificationList* notificationList = nullptr;
    ReportPanel* reportPanel = nullptr;
    StatsPanel* statsPanel = nullptr;
    DebugPanel* debugPanel = nullptr;
    ferun::gui::Button* statsButton = nullptr;
    ferun::gui::Container* leftPanelsContainer = nullptr;
    Overlay* overlay = nullptr;
    PlayerActionsPanel* playerActionsPanel = nullptr;
    ferun::gui::ScrollableContainer* playersReadyContainer = nullptr;
    // The row's buttons that free a waiting seat, with the seat each frees.
    std::vector<std::pair<ferun::gui::Button*, std::uint32_t>> freeSeatButtons;
    std::optional<std::uint32_t> seatToFree;
    ferun::gui::Container* processingContainer = nullptr;
    ferun::gui::Label* processingLabel = nullptr;
    ferun::gui::Button* compendiumButton = nullptr;
    ferun::gui::Button* markTileButton = nullptr;
    ferun::gui::Button* questsButton = nullptr;
    QuestList* questList = nullptr;
    ferun::gui::Button* researchButton = nullptr;
    ResearchingTechnologyContainer* researchingTechnologyContainer = nullptr;
    SelectionPanel* selectionPanel = nullptr;
    SelectionPortrait* selectionPortrait = nullptr;
    ferun::gui::Label* statusLabel = nullptr;
    std::unique_ptr<TileHint> tileHint;
    // A quest began or ended on a thread that may not touch the panels (a world being made or a
    // unit type discovered there): the button and the list are brought up to date on the next
    // frame.
    std::atomic<bool> questsOutOfDate{false};
    TopBar* topBar = nullptr;
    ChatContainer* chatContainer = nullptr;
    MinimapPanel* minimapPanel = nullptr;
    MixerPanel* mixerPanel = nullptr;
};

} // namespace brennix::gui::world
