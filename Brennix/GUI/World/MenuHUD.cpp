#include "Brennix/GUI/World/MenuHUD.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/PauseTurnTimerMessage.h"
#include "Brennix/Network/SurrenderMessage.h"
#include "Brennix/Network/UnpauseTurnTimerMessage.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/Version.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListItem.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <string>

namespace brennix::gui::world {

namespace {

void setItemCaption(ferun::gui::ListItem& item, const std::string& text)
{
    if (auto* labeled = dynamic_cast<ferun::gui::LabeledListItem*>(&item)) {
        labeled->getLabel()->setCaption(ferun::core::UTF32String(text));
    }
}

} // namespace

MenuHUD::MenuHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), worldScreen(*gui.getWorldScreen())
{
    registerComponent("backgroundImage", backgroundImage);
    registerComponent("navigationList", navigationList);
    registerComponent("titleLabel", titleLabel);
    registerComponent("versionLabel", versionLabel);
    registerComponent("worldSeedLabel", worldSeedLabel);
    setBlueprint(&gui.getBlueprintManager().get("World/MenuHUD", true));
    setVisible(false, false, false);
    // The map behind the menu gets no input through it.
    setHandleSelf(true);
    getListeners().add(*this);
    gui.getWorld().getListeners().add(*this);
}

MenuHUD::~MenuHUD() { gameGUI.getWorld().getListeners().remove(*this); }

void MenuHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    navigationList->getListListeners().add(*this);
    const ferun::core::Version& version = ferun::core::Version::getRunning();
    versionLabel->setCaption(
        ferun::core::UTF32String(getCore().getProject().getName() + " " + version.getString() + " " + version.getName()));
    versionLabel->setHint(version.getBranch() + " r" + version.getRevision() + " " + version.getBuild());
    worldSeedLabel->getListeners().add(*this);
}

bool MenuHUD::processInput()
{
    // The hand-over ends only with "continue": the next player has to see the menu first.
    if (isVisible() && !hotseatHandOver && isControlPressed(*this, "Controls/Cancel")) {
        runCommand("continue");
        return true;
    }
    return ferun::gui::Container::processInput();
}

void MenuHUD::open()
{
    worldScreen.hideHUD();
    setShowEffect(gameGUI.getEffectManager().find("FadeInLeft"));
    setVisible(true, true, true);
}

void MenuHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    if (!world.getWorldParameters().multiplayer) {
        world.getTurnTimer().stop();
    }
    // A list does not report the entry that is selected already: every entry answers its
    // first press on each showing.
    navigationList->selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    const bool multiplayer = world.getWorldParameters().multiplayer;
    // Saving and loading belong to the machine that keeps the world, as the world screen's keys
    // for them do: a joined machine is offered neither.
    for (const char* entry : {"loadGame", "saveGame"}) {
        if (ferun::gui::ListItem* item = navigationList->findItem(entry)) {
            item->setVisible(world.isAuthoritative(), false, false);
        }
    }
    if (ferun::gui::ListItem* settings = navigationList->findItem("settings")) {
        settings->setEnabled(worldScreen.getSettingsHUD() != nullptr);
    }
    const brennix::world::Player* controlled = world.findControlledPlayer();
    if (ferun::gui::ListItem* pause = navigationList->findItem("pauseTurnTimer")) {
        const bool spectating = controlled == nullptr || controlled->isSpectator();
        pause->setVisible(multiplayer && world.getTurnTimer().getDuration() > 0.0 && (!spectating || world.isAuthoritative()),
                          false, false);
    }
    if (ferun::gui::ListItem* surrenderItem = navigationList->findItem("surrender")) {
        surrenderItem->setEnabled(controlled != nullptr && !controlled->isLost());
    }
    if (ferun::gui::ListItem* simultaneous = navigationList->findItem("toggleSimultaneousTurns")) {
        simultaneous->setVisible(world.isAuthoritative() && multiplayer, false, false);
    }
    navigationList->setRearrangeRequired(true);
}

void MenuHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == worldSeedLabel) {
        getVideo().getDisplay().setClipboardString(std::to_string(gameGUI.getWorld().getWorldParameters().getSeed()));
    }
}

void MenuHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list == navigationList && message.item.isEnabled()) {
        runCommand(message.item.getName());
    }
}

void MenuHUD::setTitle(const std::string& text) { titleLabel->setCaption(ferun::core::UTF32String(text)); }

void MenuHUD::endHandOver()
{
    setTitle(getText(*this, "GUI/Menu"));
    hotseatHandOver = false;
    hotseatController = nullptr;
    backgroundImage->setVisible(false, true, true);
}

void MenuHUD::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    endHandOver();
    worldSeedLabel->setCaption(
        ferun::core::UTF32String(std::to_string(gameGUI.getWorld().getWorldParameters().getSeed())));
}

void MenuHUD::onMessage(const brennix::world::TurnStartedMessage&)
{
    if (isOnMainThread(*this)) {
        endHandOver();
    }
}

void MenuHUD::onMessage(const brennix::world::TurnTimerUpdatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (ferun::gui::ListItem* pause = navigationList->findItem("pauseTurnTimer")) {
        setItemCaption(*pause, getText(*this, gameGUI.getWorld().getTurnTimer().isRunning() ? "GUI/PauseTurnTimer"
                                                                                            : "GUI/UnpauseTurnTimer"));
    }
}

void MenuHUD::onMessage(const brennix::world::WorldParametersUpdatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (ferun::gui::ListItem* simultaneous = navigationList->findItem("toggleSimultaneousTurns")) {
        setItemCaption(*simultaneous, getText(*this, gameGUI.getWorld().getWorldParameters().simultaneousTurns
                                                         ? "GUI/DisableSimultaneousTurns"
                                                         : "GUI/EnableSimultaneousTurns"));
    }
}

void MenuHUD::onMessage(const brennix::world::ShowHotseatMenuMessage& message)
{
    if (!isOnMainThread(*this) || hotseatHandOver) {
        return;
    }
    hotseatHandOver = true;
    hotseatController = &message.getPlayer();
    worldScreen.hideHUD();
    backgroundImage->setVisible(true, true, true);
    setTitle(menu::formatText(getText(*this, "GUI/PlayerXTurn"), menu::escapeMarkup(hotseatController->getName())));
    setShowEffect(gameGUI.getEffectManager().find("FadeIn"));
    setVisible(true, true, true);
    // Without an effect to wait for, the seat changes at once.
    if (getShowEffect() == nullptr) {
        switchController();
    }
}

void MenuHUD::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    if (&message.component == this && hotseatHandOver && &message.effect == getShowEffect()) {
        switchController();
    }
}

void MenuHUD::switchController()
{
    FERUN_ASSERT(hotseatController);
    brennix::world::World& world = gameGUI.getWorld();
    world.setControllerID(hotseatController->getID());
    // Nothing moves and nothing of the previous player's view shows until the next player is seated.
    world.setUpdatesEnabled(false);
    worldScreen.setSceneReady(false);
    world.getListeners().send(brennix::world::ControllerChangedMessage(world));
    world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(*hotseatController, world));
}

void MenuHUD::closeWith(const char* hideEffect)
{
    setHideEffect(gameGUI.getEffectManager().find(hideEffect));
    setVisible(false, true, true);
}

void MenuHUD::showWorldHUD()
{
    if (WorldHUD* hud = worldScreen.getWorldHUD()) {
        hud->setVisible(true, true, true);
    }
}

void MenuHUD::runCommand(const std::string& name)
{
    brennix::world::World& world = gameGUI.getWorld();
    if (name == "continue") {
        if (hotseatHandOver) {
            closeWith("FadeOut");
            world.setUpdatesEnabled(true);
            // Ends the hand-over here through its TurnStartedMessage.
            world.startTurn();
            worldScreen.setSceneReady(true);
            if (WorldHUD* hud = worldScreen.getWorldHUD()) {
                hud->setVisible(true, true, false);
            }
        } else {
            closeWith("FadeOutRight");
            showWorldHUD();
        }
        ferun::core::Timer& timer = world.getTurnTimer();
        if (!world.getWorldParameters().multiplayer && timer.getDuration() != 0.0) {
            timer.start();
        }
    } else if (name == "settings") {
        SettingsHUD* settings = worldScreen.getSettingsHUD();
        if (settings == nullptr) {
            return;
        }
        closeWith("FadeOutLeft");
        setShowEffect(gameGUI.getEffectManager().find("FadeInLeft"));
        settings->setReturnHUD(this);
        settings->setVisible(true, true, true);
    } else if (name == "pauseTurnTimer") {
        closeWith("FadeOutRight");
        showWorldHUD();
        toggleTurnTimer();
    } else if (name == "toggleSimultaneousTurns") {
        closeWith("FadeOutRight");
        showWorldHUD();
        toggleSimultaneousTurns();
    } else if (name == "surrender") {
        StatusPanel::Parameters parameters;
        parameters.title = getText(*this, "Messages/Warning");
        parameters.text = getText(*this, "Messages/ConfirmSurrender");
        parameters.width = 420;
        parameters.onOK = [this] { surrender(); };
        parameters.onCancel = [] {};
        gameGUI.getStatusPanel()->show(parameters);
    } else if (name == "saveGame" || name == "loadGame") {
        SaveLoadHUD* screen = name == "saveGame" ? static_cast<SaveLoadHUD*>(worldScreen.getSaveGameHUD())
                                                 : static_cast<SaveLoadHUD*>(worldScreen.getLoadGameHUD());
        if (screen == nullptr) {
            return;
        }
        closeWith("FadeOutLeft");
        setShowEffect(gameGUI.getEffectManager().find("FadeInLeft"));
        screen->setPreviousComponent(this);
        screen->setVisible(true, true, true);
    } else if (name == "exitToMainMenu") {
        closeWith("FadeOutRight");
        worldScreen.returnToMenu();
    } else if (name == "exitToDesktop") {
        gameGUI.setQuit(true);
    }
}

} // namespace brennix::gui::world

namespace brennix::gui::world {

void MenuHUD::toggleTurnTimer()
{
    brennix::world::World& world = gameGUI.getWorld();
    network::Network* network = gameGUI.getApplication().getNetwork();
    const bool pausing = world.getTurnTimer().isRunning();
    if (!world.isAuthoritative()) {
        // The host stops the timer and tells everyone who did.
        if (network != nullptr) {
            if (pausing) {
                network->getClientListeners().send(network::PauseTurnTimerMessage(&network->getGameClient(), 0));
            } else {
                network->getClientListeners().send(network::UnpauseTurnTimerMessage(&network->getGameClient(), 0));
            }
        }
        return;
    }
    if (pausing) {
        world.pauseTurnTimer();
    } else {
        world.unpauseTurnTimer();
    }
    const brennix::world::Player* controlled = world.findControlledPlayer();
    const std::vector<std::string> arguments{controlled != nullptr ? controlled->getName() : std::string()};
    if (network != nullptr) {
        network->getServerListeners().send(network::AnnounceMessage(
            &network->getGameServer(), -1, pausing ? "Messages/TurnTimerPaused" : "Messages/TurnTimerUnpaused", arguments));
    }
}

void MenuHUD::toggleSimultaneousTurns()
{
    brennix::world::World& world = gameGUI.getWorld();
    brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.simultaneousTurns = !parameters.simultaneousTurns;
    world.getListeners().send(brennix::world::WorldParametersUpdatedMessage(world));
    brennix::world::PlayerManager& players = world.getPlayerManager();
    // The turn starts over in group 0 without a second turn's processing.
    players.setTurnProcessing(false);
    players.setCurrentTurnGroup(0);
    const bool allHumansLost = players.haveAllHumansLost();
    players.forEach([&](brennix::world::Player& player) {
        player.updateTurnGroup();
        if (player.isComputer() || !player.isLost() || (allHumansLost && player.isHost())) {
            player.setTurnEnded(player.getTurnGroup() != 0 && !parameters.simultaneousTurns);
        }
        players.getListeners().send(brennix::world::PlayerUpdatedMessage(player, world));
    });
    ferun::core::logger.log(parameters.simultaneousTurns ? "Enabled simultaneous turns." : "Disabled simultaneous turns.");
    world.startTurn();
}

void MenuHUD::surrender()
{
    brennix::world::World& world = gameGUI.getWorld();
    // A seat given up at the hand-over is seated first, as "continue" seats it: otherwise the
    // world stays stopped and the map dark for the turn it gives up.
    if (hotseatHandOver) {
        runCommand("continue");
    }
    if (world.isAuthoritative()) {
        if (brennix::world::Player* controlled = world.findControlledPlayer()) {
            controlled->surrender();
        }
    } else if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().send(network::SurrenderMessage(&network->getGameClient(), 0));
    }
    if (isVisible()) {
        closeWith("FadeOutRight");
        showWorldHUD();
    }
}

} // namespace brennix::gui::world
