#include "Brennix/GUI/Menu/DirectConnectHUD.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/ConnectionController.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/TextBox.h"

#include <limits>

namespace brennix::gui::menu {

DirectConnectHUD::DirectConnectHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "directConnectHUD");
    registerComponent("cancelButton", cancelButton);
    registerComponent("connectButton", connectButton);
    registerComponent("hostButton", hostButton);
    registerComponent("listenPortTextBox", listenPortTextBox);
    registerComponent("remoteAddressTextBox", remoteAddressTextBox);
    registerComponent("remotePortTextBox", remotePortTextBox);
    setBlueprint(&gui.getBlueprintManager().get("Menu/DirectConnectHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

DirectConnectHUD::~DirectConnectHUD()
{
    if (listeningToStatusPanel) {
        if (StatusPanel* panel = gameGUI.getStatusPanel()) {
            panel->getCancelButton()->getListeners().remove(*this);
        }
    }
}

void DirectConnectHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    for (ferun::gui::Button* button : {cancelButton, connectButton, hostButton}) {
        button->getListeners().add(*this);
    }
}

std::optional<std::uint16_t> DirectConnectHUD::parsePort(const std::string& text)
{
    // Digits only, and at most five of them before the range check, so no text overflows.
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    unsigned int value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned int>(character - '0');
    }
    if (value == 0 || value > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

void DirectConnectHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    listenPortTextBox->setText(configuration.get("Network/ListenPort"));
    remoteAddressTextBox->setText(configuration.get("Network/RemoteAddress"));
    remotePortTextBox->setText(configuration.get("Network/RemotePort"));
    if (!listeningToStatusPanel) {
        gameGUI.getStatusPanel()->getCancelButton()->getListeners().add(*this);
        listeningToStatusPanel = true;
    }
}

void DirectConnectHUD::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component != this) {
        return;
    }
    ferun::core::Configuration& configuration = getCore().getConfiguration();
    configuration.set("Network/ListenPort", listenPortTextBox->getText());
    configuration.set("Network/RemoteAddress", remoteAddressTextBox->getText());
    configuration.set("Network/RemotePort", remotePortTextBox->getText());
    configuration.save();
    if (listeningToStatusPanel) {
        gameGUI.getStatusPanel()->getCancelButton()->getListeners().remove(*this);
        listeningToStatusPanel = false;
    }
}

void DirectConnectHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    const ferun::gui::Component* component = &message.component;
    if (component == gameGUI.getStatusPanel()->getCancelButton()) {
        // The join under way is abandoned; the user asked for it, so no error follows.
        if (menuScreen->getConnectionController().isJoining()) {
            menuScreen->getConnectionController().disconnect();
        }
    } else if (component == cancelButton) {
        menuScreen->hideWith(*this, "FadeOutRight");
        menuScreen->showWith(*menuScreen->getMultiplayerHUD(), "FadeInLeft");
    } else if (component == connectButton) {
        connect();
    } else if (component == hostButton) {
        host();
    }
}

void DirectConnectHUD::connect()
{
    const std::optional<std::uint16_t> port = parsePort(remotePortTextBox->getText());
    if (!port) {
        // A port beyond 16 bits is refused whole: its low bits would name some other port.
        gameGUI.getStatusPanel()->showError(getText(*this, "Messages/Error"), getText(*this, "Messages/InvalidPort"));
        return;
    }
    // A direct join never goes through the relay.
    menuScreen->getConnectionController().connectToServer(remoteAddressTextBox->getText(), *port, -1);
}

void DirectConnectHUD::host()
{
    brennix::world::World& world = gameGUI.getWorld();
    world.setAuthoritative(true);
    LobbyHUD& lobby = *menuScreen->getLobbyHUD();
    lobby.setupNewGame();
    world.getWorldParameters().multiplayer = true;
    network::Network* network = gameGUI.getApplication().getNetwork();
    FERUN_ASSERT(network);
    // The server listens on the stored listen port: the box's text is stored as the screen hides,
    // after this, and counts from the next hosting on.
    network->getGameServer().host();
    menuScreen->hideWith(*this, "FadeOutLeft");
    menuScreen->showWith(lobby, "FadeInRight");
}

} // namespace brennix::gui::menu
