#include "Brennix/GUI/World/WorldHUD.h"

#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/World/MinimapPanel.h"
#include "Brennix/GUI/World/MixerPanel.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/BattlePanel.h"
#include "Brennix/GUI/World/CargoPanel.h"
#include "Brennix/GUI/World/CityActionsPanel.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/CityNameContainer.h"
#include "Brennix/GUI/World/CityResourcesPanel.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/DebugPanel.h"
#include "Brennix/GUI/World/ItemsPanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/PlayerActionsPanel.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/QuestList.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/ResearchingTechnologyContainer.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/SelectionPortrait.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/UnclaimedItemsPanel.h"
#include "Brennix/GUI/World/TileHint.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Application.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <boost/format.hpp>

namespace brennix::gui::world {

WorldHUD::WorldHUD(GUI& gui)
    : ferun::gui::Container(gui), gameGUI(gui), world(gui.getWorld()), worldScreen(*gui.getWorldScreen())
{
    worldScreen.assignRegisteredComponent(*this, "worldHUD");
    registerComponent("battlePanel", battlePanel);
    registerComponent("cargoPanel", cargoPanel);
    registerComponent("itemsPanel", itemsPanel);
    registerComponent("unclaimedItemsPanel", unclaimedItemsPanel);
    registerComponent("cityActionsPanel", cityActionsPanel);
    registerComponent("cityBuildingsPanel", cityBuildingsPanel);
    registerComponent("cityNameContainer", cityNameContainer);
    registerComponent("cityResourcesPanel", cityResourcesPanel);
    registerComponent("compendiumButton", compendiumButton);
    registerComponent("endTurnButton", endTurnButton);
    registerComponent("leftPanelsContainer", leftPanelsContainer);
    registerComponent("markTileButton", markTileButton);
    registerComponent("notificationList", notificationList);
    registerComponent("overlay", overlay);
    registerComponent("playerActionsPanel", playerActionsPanel);
    registerComponent("playersReadyContainer", playersReadyContainer);
    registerComponent("processingContainer", processingContainer);
    registerComponent("processingLabel", processingLabel);
    registerComponent("questsButton", questsButton);
    registerComponent("questList", questList);
    registerComponent("reportPanel", reportPanel);
    registerComponent("researchButton", researchButton);
    registerComponent("researchingTechnologyContainer", researchingTechnologyContainer);
    registerComponent("selectionPanel", selectionPanel);
    registerComponent("selectionPortrait", selectionPortrait);
    registerComponent("debugPanel", debugPanel);
    registerComponent("statsButton", statsButton);
    registerComponent("statsPanel", statsPanel);
    registerComponent("statusLabel", statusLabel);
    registerComponent("topBar", topBar);
    registerComponent("chatContainer", chatContainer);
    registerComponent("minimapPanel", minimapPanel);
    registerComponent("mixerPanel", mixerPanel);
    setBlueprint(&gui.getBlueprintManager().get("World/WorldHUD", true));
    tileHint = std::make_unique<TileHint>(*this);
    listenTileHintToPanels();
    getVideo().getDisplay().getListeners().add(*this);
    // The host's announcements reach a joined machine through its client and the host itself
    // through its server's own list.
    if (network::Network* network = gui.getApplication().getNetwork()) {
        network->getClientListeners().add(*this);
        network->getServerListeners().add(*this);
    }
    world.getPlayerManager().getListeners().add(*this);
    world.getQuestManager().getListeners().add(*this);
    world.getListeners().add(*this);
    ferun::gui::Container::getListeners().add(*this);
}

WorldHUD::~WorldHUD()
{
    tileHint.reset();
    // The panels reach the HUD on their way out: they go while it is whole.
    onBlueprintBuild();
    world.getListeners().remove(*this);
    world.getQuestManager().getListeners().remove(*this);
    world.getPlayerManager().getListeners().remove(*this);
    if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getServerListeners().remove(*this);
        network->getClientListeners().remove(*this);
    }
    getVideo().getDisplay().getListeners().remove(*this);
}

void WorldHUD::listenTileHintToPanels()
{
    for (ferun::gui::Component* panel : {static_cast<ferun::gui::Component*>(battlePanel),
                                         static_cast<ferun::gui::Component*>(reportPanel),
                                         static_cast<ferun::gui::Component*>(statsPanel)}) {
        panel->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*tileHint));
    }
}

void WorldHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    refreshButtons();
    for (ferun::gui::Component* opener : {static_cast<ferun::gui::Component*>(compendiumButton),
                                          static_cast<ferun::gui::Component*>(markTileButton),
                                          static_cast<ferun::gui::Component*>(questsButton),
                                          static_cast<ferun::gui::Component*>(researchButton),
                                          static_cast<ferun::gui::Component*>(researchingTechnologyContainer),
                                          static_cast<ferun::gui::Component*>(statsButton)}) {
        opener->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    }
    // The map's tooltip steps aside while the forecast, a report or the statistics show (made
    // after the first build).
    if (tileHint != nullptr) {
        listenTileHintToPanels();
    }
    overlay->sendToBack();
}

void WorldHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        // The map comes back into focus: its blur fades out.
        if (scene::Scene* scene = worldScreen.getScene()) {
            scene->setDepthOfFieldFadeOut(true);
        }
        worldScreen.setControllersInteractive(true);
        refreshButtons();
    }
}

void WorldHUD::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component == this) {
        worldScreen.setControllersInteractive(false);
        // A full-screen panel stands over the map, which blurs in behind it.
        if (scene::Scene* scene = worldScreen.getScene()) {
            scene->setDepthOfFieldFadeOut(false);
        }
    }
}

void WorldHUD::openView(ferun::gui::Component* view)
{
    if (view == nullptr) {
        return;
    }
    setVisible(false, true, true);
    view->setVisible(true, true, true);
    view->bringToFront();
}

void WorldHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == researchButton || &message.component == researchingTechnologyContainer) {
        openView(worldScreen.getResearchHUD());
    } else if (&message.component == questsButton) {
        openView(worldScreen.getQuestHUD());
    } else if (&message.component == compendiumButton) {
        openView(worldScreen.getCompendiumHUD());
    } else if (&message.component == statsButton) {
        statsPanel->setVisible(!statsPanel->isVisible(), true, true);
    } else if (const auto freeSeat = std::find_if(freeSeatButtons.begin(), freeSeatButtons.end(),
                                                  [&](const auto& entry) { return entry.first == &message.component; });
               freeSeat != freeSeatButtons.end()) {
        // Freed at the next update: the server's update of the seat's player rebuilds the row,
        // and with it the button whose click is being told.
        seatToFree = freeSeat->second;
        setProgressive(true);
    } else if (&message.component == markTileButton) {
        // The selection controller asks for the tile as for any action's target.
        brennix::world::Player* player = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
        if (brennix::world::action::Action* markTile = player != nullptr ? player->getActions().getMarkTile() : nullptr) {
            worldScreen.getSelectionController().selectAction(*markTile);
        }
    }
}

ferun::gui::Component* WorldHUD::getStatisticsPanel() const { return statsPanel; }

void WorldHUD::update(double seconds)
{
    ferun::gui::Container::update(seconds);
    if (!seatToFree) {
        return;
    }
    const std::uint32_t seat = *seatToFree;
    seatToFree.reset();
    setProgressive(false);
    if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getGameServer().releaseSeat(seat);
    }
}

ferun::gui::Button* WorldHUD::findFreeSeatButton(std::uint32_t playerID) const
{
    for (const auto& [button, seat] : freeSeatButtons) {
        if (seat == playerID) {
            return button;
        }
    }
    return nullptr;
}

void WorldHUD::disableAchievements()
{
    world.getWorldParameters().achievementsEnabled = false;
    world.getListeners().send(brennix::world::WorldParametersUpdatedMessage(world));
    ferun::distribution::Distribution* distribution = getDistribution();
    if (distribution != nullptr && distribution->getSteam().isInitialized()) {
        worldScreen.showMessage(getText(*this, "GUI/AchievementsDisabled"));
    }
}

void WorldHUD::onMessage(const ferun::gui::ComponentHoveredMessage& message)
{
    if (&message.component == researchingTechnologyContainer) {
        researchingTechnologyContainer->setHighlighted(true);
    }
}

void WorldHUD::onMessage(const ferun::gui::ComponentUnhoveredMessage& message)
{
    if (&message.component == researchingTechnologyContainer) {
        researchingTechnologyContainer->setHighlighted(false);
    }
}

void WorldHUD::refreshQuestsButton()
{
    brennix::world::Player* player = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
    if (player == nullptr) {
        questsButton->setEnabled(false);
        return;
    }
    const brennix::world::quest::Quests& quests = player->getQuests();
    questsButton->setEnabled(!quests.getActiveQuests().empty() || !quests.getCompletedQuests().empty());
    questsButton->setVisible(!player->isSpectator(), true, true);
}

void WorldHUD::onMessage(const brennix::world::quest::QuestStartedMessage&)
{
    if (isOnMainThread(*this)) {
        refreshQuestsButton();
    } else {
        questsOutOfDate = true;
    }
}

void WorldHUD::onMessage(const brennix::world::quest::QuestRemovedMessage&)
{
    if (isOnMainThread(*this)) {
        refreshQuestsButton();
    } else {
        questsOutOfDate = true;
    }
}

void WorldHUD::onMessage(const brennix::world::SendingCreationMessagesCompleteMessage&)
{
    // A new or loaded world's quests are all there now.
    if (isOnMainThread(*this)) {
        refreshQuestsButton();
    } else {
        questsOutOfDate = true;
    }
}

void WorldHUD::refreshButtons()
{
    refreshQuestsButton();
    brennix::world::Player* player = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
    if (player != nullptr) {
        statsButton->setVisible(player->isSpectator() || player->isLost() || player->isWon(), true, true);
    }
    if (player == nullptr) {
        researchButton->setEnabled(false);
        researchingTechnologyContainer->setVisible(false, true, true);
        return;
    }
    const double researchPerTurn = brennix::world::resource::get<brennix::world::resource::ResearchPerTurn>(
        brennix::world::resource::block<brennix::world::resource::Resources>(player->getResources()));
    researchButton->setEnabled(researchPerTurn > 0.0);
    researchButton->setVisible(!player->isSpectator(), true, true);
    researchingTechnologyContainer->setVisible(researchPerTurn > 0.0, true, true);
}

void WorldHUD::onMessage(const network::AnnounceMessage& message)
{
    // The lobby shows the announcements of a game not yet started in its own chat.
    if (!world.isGameLoaded()) {
        return;
    }
    worldScreen.showMessage(message.getText(world.getLanguage()));
}

void WorldHUD::onMessage(const ferun::video::DisplayScreenShotCapturedMessage& message)
{
    const std::string format = getText(*this, "Messages/ScreenShotSaved");
    try {
        ferun::core::logger.log((boost::format(format) % message.text).str());
    } catch (const boost::io::format_error& error) {
        FERUN_LOG_WARNING("Format text \"Messages/ScreenShotSaved\" does not take one path: " + std::string(error.what()));
        ferun::core::logger.log(format + " " + message.text);
    }
}

void WorldHUD::onMessage(const ferun::video::DisplayScreenShotErrorMessage&)
{
    const std::string text = getText(*this, "Messages/ScreenShotSaveError");
    ferun::core::logger.log(text);
    worldScreen.showMessage(text);
}

void WorldHUD::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshPlayersReady();
    const brennix::world::Player* player = message.findEntity();
    if (player != nullptr && player == world.findControlledPlayer()) {
        refreshButtons();
    }
    // A renamed or departed player changes the chat's destinations.
    if (world.getWorldParameters().multiplayer) {
        refreshChat();
    }
}

void WorldHUD::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshProcessing(true);
    refreshChat();
}

void WorldHUD::onMessage(const brennix::world::TurnStartedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshProcessing(false);
}

void WorldHUD::onMessage(const brennix::world::TurnEndedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr || player->isSpectator() || processingContainer->isVisible()) {
        return;
    }
    showProcessing();
}

void WorldHUD::onMessage(const brennix::world::GameSavedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.getPath().find("Auto Save") == std::string::npos) {
        worldScreen.showMessage(getText(*this, "Messages/GameSaved"));
    }
}

bool WorldHUD::isProcessingWanted() const
{
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr || player->isSpectator()) {
        return false;
    }
    return world.getPlayerManager().getCurrentTurnGroup() != player->getTurnGroup();
}

void WorldHUD::showProcessing()
{
    processingLabel->setCaption(ferun::core::UTF32String(getText(*this, "GUI/AITurn")));
    processingLabel->setEffect(gameGUI.getEffectManager().find("Blink"));
    processingContainer->setVisible(true, true, true);
}

void WorldHUD::hideProcessing()
{
    processingLabel->setEffect(nullptr);
    processingContainer->setVisible(false, true, true);
}

void WorldHUD::refreshProcessing(bool force)
{
    const bool wanted = isProcessingWanted();
    if (!wanted && (force || processingContainer->isVisible())) {
        hideProcessing();
    } else if (wanted && (force || !processingContainer->isVisible())) {
        showProcessing();
    }
}

void WorldHUD::refreshPlayersReady()
{
    if (!world.getWorldParameters().multiplayer) {
        playersReadyContainer->setVisible(false, true, true);
        return;
    }
    ferun::gui::Container& content = *playersReadyContainer->getScrollableContent();
    content.onBlueprintBuild();
    freeSeatButtons.clear();
    brennix::network::Network* network = gameGUI.getApplication().getNetwork();
    const brennix::network::Server* host =
        network != nullptr && network->getGameServer().isHosting() ? &network->getGameServer() : nullptr;
    bool everyHumanLost = true;
    world.getPlayerManager().forEach([&everyHumanLost](const brennix::world::Player& player) {
        if (player.isHuman() && !player.isLost()) {
            everyHumanLost = false;
        }
    });
    world.getPlayerManager().forEach([&](const brennix::world::Player& player) {
        if (player.isNeutral()) {
            return;
        }
        // On the host a seat that waits for its player is a button that frees it.
        const bool waiting = host != nullptr && host->isSeatWaiting(player.getID());
        std::unique_ptr<ferun::gui::Component> entry;
        ferun::gui::Image* image = nullptr;
        if (waiting) {
            auto button = std::make_unique<ferun::gui::ImageButton>(gameGUI);
            button->getListeners().add(*this);
            freeSeatButtons.emplace_back(button.get(), player.getID());
            image = button->getImage();
            entry = std::move(button);
        } else {
            auto plain = std::make_unique<ferun::gui::Image>(gameGUI);
            image = plain.get();
            entry = std::move(plain);
        }
        entry->setPreferredSize(ferun::core::Vector(20, 20, 0, 1));
        const ferun::core::Vector& color = player.getColor();
        image->setColor(ferun::core::Color(color.x, color.y, color.z, color.w));
        const std::string prefix =
            player.isDisconnected() ? "[" + getText(*this, "GUI/Disconnected") + "] " : std::string();
        const std::string team =
            player.getTeam() != 0 ? "<br/>" + getText(*this, "GUI/Team" + std::to_string(player.getTeam())) : std::string();
        const std::string name = ferun::core::XMLParser::escape(player.getName());
        std::string hint;
        if (player.isSpectator()) {
            image->setTexture("Icons/Factions/" + player.getFaction().ferun::core::XMLResource::getName());
            hint = "[" + getText(*this, "Factions/Spectator") + "] " + name + team;
        } else if (!player.isLost() || everyHumanLost) {
            if (player.isComputer()) {
                image->setTexture("Icons/AI");
                hint = prefix + name + team;
            } else if (player.isTurnEnded()) {
                image->setTexture("Icons/Ready");
                hint = prefix + name + ": " + getText(*this, "GUI/Ready") + team;
            } else {
                image->setTexture("Icons/NotReady");
                hint = prefix + name + ": " + getText(*this, "GUI/NotReady") + team;
            }
        } else {
            image->setTexture("Icons/Notifications/PlayerLost");
            hint = prefix + name + ": " + getText(*this, "GUI/Defeated") + team;
        }
        entry->setHint(waiting ? hint + "<br/>" + getText(*this, "GUI/FreeSeatHint") : hint);
        content.addOwnedChild(std::move(entry));
    });
    playersReadyContainer->setVisible(true, true, true);
}

void WorldHUD::refreshChat()
{
    // Only a network game has others to talk to.
    chatContainer->setVisible(world.getWorldParameters().multiplayer, false, false);
    chatContainer->refreshDestinations();
}

void WorldHUD::refresh()
{
    refreshProcessing(true);
    refreshChat();
    refreshPlayersReady();
    refreshButtons();
    if (brennix::world::Player* player = world.findControlledPlayer()) {
        researchingTechnologyContainer->refresh(*player);
    }
    // The lists of news are made again from what the world stored, on this thread.
    notificationList->refresh();
    reportPanel->refresh();
    questList->refresh();
    if (topBar != nullptr) {
        topBar->refreshTurnLabel();
        topBar->refreshResources();
        topBar->refreshPlayerLabel();
    }
    if (endTurnButton != nullptr) {
        endTurnButton->refresh();
    }
    if (debugPanel != nullptr) {
        debugPanel->refresh();
    }
    // The scene's build announced the world on its own thread: the overlays are made again.
    if (overlay != nullptr) {
        overlay->refresh();
    }
}

void WorldHUD::updateOverlay(double seconds)
{
    if (questsOutOfDate.exchange(false)) {
        questList->refresh();
        refreshQuestsButton();
    }
    overlay->update(seconds);
}

} // namespace brennix::gui::world
