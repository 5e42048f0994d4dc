#include "Brennix/GUI/PlayerStatusContainer.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/Network/LeaveMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/PlayerName.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"

#include <cmath>

namespace brennix::gui {

PlayerStatusContainer::PlayerStatusContainer(GUI& gui)
    : ferun::gui::Container(gui), gameGUI(gui), world(gui.getWorld())
{
    registerComponent("hostImage", hostImage);
    registerComponent("kickButton", kickButton);
    registerComponent("latencyImage", latencyImage);
    registerComponent("readyImage", readyImage);
    registerComponent("toggleHotseatButton", toggleHotseatButton);
    setBlueprint(&gui.getBlueprintManager().get("PlayerStatusContainer", true));
    world.getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
}

PlayerStatusContainer::~PlayerStatusContainer()
{
    world.getPlayerManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

void PlayerStatusContainer::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    kickButton->getListeners().add(*this);
    toggleHotseatButton->getListeners().add(*this);
}

void PlayerStatusContainer::setPlayer(brennix::world::Player* next)
{
    player = next;
    if (player == nullptr) {
        for (ferun::gui::Component* component :
             std::initializer_list<ferun::gui::Component*>{hostImage, kickButton, latencyImage, readyImage, toggleHotseatButton}) {
            component->setVisible(false, false, false);
        }
        return;
    }
    const brennix::world::World& world = gameGUI.getWorld();
    const bool networked = world.getWorldParameters().multiplayer;
    const bool controlled = player->isControlledPlayer();
    const brennix::world::Player* controlledPlayer = world.findControlledPlayer();
    const bool host = controlledPlayer != nullptr && controlledPlayer->isHost();
    kickButton->setVisible(!controlled && (host || !networked), true, true);
    const bool toggleable = !controlled && !networked;
    toggleHotseatButton->setVisible(toggleable, true, true);
    if (toggleable) {
        const bool simultaneous = world.getWorldParameters().simultaneousTurns;
        toggleHotseatButton->setHint(getText(*this, simultaneous ? "GUI/HotseatNotAvailable" : "GUI/ToggleHotseatHint"));
        toggleHotseatButton->setEnabled(!simultaneous);
        toggleHotseatButton->getImage()->setTexture(player->isHuman() ? "Icons/Hotseat" : "Icons/Coldseat");
    }
    if (!networked || !player->isHuman()) {
        hostImage->setVisible(false, true, true);
        latencyImage->setVisible(false, true, true);
        readyImage->setVisible(false, true, true);
        return;
    }
    hostImage->setVisible(player->isHost(), true, true);
    refreshLatency();
    const bool ready = player->isTurnEnded();
    readyImage->setTexture(ready ? "Icons/Ready" : "Icons/NotReady");
    readyImage->setHint(getText(*this, ready ? "GUI/Ready" : "GUI/NotReady"));
    readyImage->setVisible(true, true, true);
}

void PlayerStatusContainer::refreshLatency()
{
    if (player == nullptr || !gameGUI.getWorld().getWorldParameters().multiplayer || !player->isHuman()) {
        latencyImage->setVisible(false, true, true);
        return;
    }
    latencyImage->setColor(ferun::core::Color(getCore(), player->getPingColor()));
    latencyImage->setHint(getText(*this, "GUI/Ping") + ": " + std::to_string(std::lround(player->getPing() * 1000.0)) + " ms");
    latencyImage->setVisible(true, true, true);
}

void PlayerStatusContainer::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (player == nullptr) {
        return;
    }
    if (&message.component == kickButton) {
        kick();
    } else if (&message.component == toggleHotseatButton) {
        toggleHotseat();
    }
}

void PlayerStatusContainer::kick()
{
    if (player == nullptr) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    const std::uint32_t id = player->getID();
    if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network::Server& server = network->getGameServer();
        const std::int32_t connection = server.getConnectionID(id);
        if (connection >= 0) {
            network->getServerListeners().send(network::LeaveMessage(&server, connection, "Kicked"));
        }
    }
    brennix::world::PlayerManager& players = world.getPlayerManager();
    std::unique_ptr<brennix::world::Player> removed = players.take(id);
    if (removed == nullptr) {
        return;
    }
    // The rows that show the player, this one among them, let go of it before it is destroyed.
    players.getListeners().send(brennix::world::PlayerRemovedMessage(*removed, world));
    removed.reset();
}

void PlayerStatusContainer::toggleHotseat()
{
    if (player == nullptr) {
        return;
    }
    player->setComputer(!player->isComputer());
    player->updateTurnGroup();
    player->setHuman(!player->isHuman());
    player->updateName();
    brennix::world::World& world = gameGUI.getWorld();
    world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(*player, world));
    renameControlledSeat();
}

void PlayerStatusContainer::renameControlledSeat()
{
    brennix::world::World& world = gameGUI.getWorld();
    brennix::world::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr || world.getWorldParameters().multiplayer) {
        return;
    }
    // Players who take turns at one machine are told whose turn it is by name: the seat named
    // for the one player at the machine ("You") is called by its number as the others are, and
    // gets the user's name back once it is alone again. A name the user typed stays.
    const std::string alone = world.getConfiguration().find("General/UserName") != nullptr
                                  ? brennix::network::PlayerName::bound(*world.getConfiguration().find("General/UserName"))
                                  : std::string();
    const std::string single = alone.empty() ? getText(*this, "GUI/You") : alone;
    const std::string numbered = getText(*this, "GUI/Player") + " " + std::to_string(controlled->getID() + 1);
    const bool hotseat = world.getWorldParameters().isHotseat();
    const std::string& name = controlled->getName();
    if (hotseat && name == single && single != numbered) {
        controlled->setName(numbered);
    } else if (!hotseat && name == numbered && single != numbered) {
        controlled->setName(single);
    } else {
        return;
    }
    world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(*controlled, world));
}

void PlayerStatusContainer::onMessage(const brennix::world::PlayerPingUpdatedMessage& message)
{
    if (player != nullptr && message.findEntity() == player) {
        refreshLatency();
    }
}

void PlayerStatusContainer::onMessage(const brennix::world::PlayerRemovedMessage& message)
{
    if (player != nullptr && message.findEntity() == player) {
        setPlayer(nullptr);
    }
}

void PlayerStatusContainer::onMessage(const brennix::world::WorldParametersUpdatedMessage&)
{
    if (!isOnMainThread(*this) || player == nullptr) {
        return;
    }
    const brennix::world::World& world = gameGUI.getWorld();
    if (world.getWorldParameters().multiplayer) {
        return;
    }
    // Players at one machine take turns one after another: with turns played together, every
    // other human seat goes to the computer.
    if (world.getWorldParameters().simultaneousTurns && player->isHuman() && !player->isControlledPlayer()) {
        toggleHotseat();
    }
    setPlayer(player);
}

void PlayerStatusContainer::onMessage(const brennix::world::WorldDestroyedMessage&) { player = nullptr; }

} // namespace brennix::gui
