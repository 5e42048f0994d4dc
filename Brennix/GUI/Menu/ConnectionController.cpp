#include "Brennix/GUI/Menu/ConnectionController.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/AcceptMessage.h"
#include "Brennix/Network/Client.h"
#include "Brennix/Network/EOSMatchmakingLobbyMessage.h"
#include "Brennix/Network/EnterGameLobbyMessage.h"
#include "Brennix/Network/JoinMessage.h"
#include "Brennix/Network/LeaveMessage.h"
#include "Brennix/Network/PlayerName.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/StatsReporter.h"
#include "Brennix/Network/SteamMatchmakingLobbyMessage.h"
#include "Brennix/Network/VersionMessage.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/MatchmakingMessage.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/MatchmakingMessage.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/RelayID.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"

#include <charconv>
#include <stdexcept>

namespace brennix::gui::menu {

namespace {

constexpr std::int32_t masterServerSlot = ferun::network::tcp::Client::masterServerSlot;

// A value of a platform lobby's data, read whole as an unsigned decimal number.
std::uint32_t readLobbyNumber(const ferun::distribution::LobbyData& lobbyData, const char* key)
{
    const auto found = lobbyData.find(key);
    if (found == lobbyData.end()) {
        throw std::runtime_error(std::string("no \"") + key + "\"");
    }
    const std::string& text = found->second;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        throw std::runtime_error(std::string("\"") + key + "\" is not an unsigned 32-bit number");
    }
    return value;
}

} // namespace

ConnectionController::ConnectionController(MenuScreen& menuScreen) : menuScreen(&menuScreen)
{
    // A lobby entered through the platform (an invitation, its overlay) leads to its server.
    if (ferun::distribution::eos::Matchmaking* matchmaking = getEOSMatchmaking()) {
        matchmaking->getListeners().add(static_cast<ferun::distribution::eos::MatchmakingListener&>(*this));
    }
    if (ferun::distribution::steam::Matchmaking* matchmaking = getSteamMatchmaking()) {
        matchmaking->getListeners().add(static_cast<ferun::distribution::steam::MatchmakingListener&>(*this));
        // The platform's client started the game to join a friend: once the lobby is entered,
        // its server is joined.
        matchmaking->joinLobbyFromCommandLine(menuScreen.getCore().getCommandLine().getArguments());
    }
}

ConnectionController::~ConnectionController() = default;

network::Client& ConnectionController::getClient() const
{
    network::Network* network = menuScreen->getGameGUI().getApplication().getNetwork();
    FERUN_ASSERT(network);
    return network->getGameClient();
}

network::Server& ConnectionController::getServer() const
{
    network::Network* network = menuScreen->getGameGUI().getApplication().getNetwork();
    FERUN_ASSERT(network);
    return network->getGameServer();
}

std::string ConnectionController::text(const std::string& key) const { return getText(*menuScreen, key); }

ferun::distribution::eos::Matchmaking* ConnectionController::getEOSMatchmaking() const
{
    ferun::distribution::Distribution* distribution = menuScreen->getGameGUI().getApplication().getDistribution();
    if (distribution == nullptr || !distribution->getEOS().isInitialized()) {
        return nullptr;
    }
    return distribution->getEOS().getMatchmaking();
}

ferun::distribution::steam::Matchmaking* ConnectionController::getSteamMatchmaking() const
{
    ferun::distribution::Distribution* distribution = menuScreen->getGameGUI().getApplication().getDistribution();
    if (distribution == nullptr || !distribution->getSteam().isInitialized()) {
        return nullptr;
    }
    return distribution->getSteam().getMatchmaking();
}

void ConnectionController::leaveSteamLobby()
{
    if (ferun::distribution::steam::Matchmaking* matchmaking = getSteamMatchmaking()) {
        matchmaking->leaveLobby();
        requestedSteamLobbyID = matchmaking->getLobbyID();
    }
}

bool ConnectionController::connectToLobbyServer(const ferun::distribution::LobbyData& lobbyData)
{
    std::int32_t relayID = ferun::network::noRelayID;
    std::string address;
    std::uint16_t port = 0;
    try {
        relayID = ferun::network::normalizeRelayID(readLobbyNumber(lobbyData, "connectionIDOnRelay"));
        const auto found = lobbyData.find("address");
        if (found == lobbyData.end() || found->second.empty()) {
            throw std::runtime_error("no \"address\"");
        }
        address = found->second;
        // Never cut to 16 bits: 65536 + 80 would join port 80.
        const std::uint32_t number = readLobbyNumber(lobbyData, "port");
        if (number == 0 || number > 65535) {
            throw std::runtime_error("\"port\" is not a port number");
        }
        port = static_cast<std::uint16_t>(number);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Invalid lobby data: ") + exception.what());
        leaveSteamLobby();
        return false;
    }
    bool joined = false;
    {
        network::Client& client = getClient();
        auto lock = client.lock();
        const ferun::network::tcp::Connection* connection =
            client.getConnection(lock, static_cast<std::uint32_t>(network::Client::hostSlot));
        joined = connection != nullptr &&
                 connection->getState() != ferun::network::tcp::Connection::State::DISCONNECTED &&
                 connection->getRemoteAddress() == address && connection->getRemotePort() == port;
    }
    if (!joined) {
        connectToServer(address, port, relayID);
    }
    return true;
}

std::string ConnectionController::getLeaveReasonKey(const std::string& reason)
{
    for (const char* known : knownLeaveReasons) {
        if (reason == known) {
            return std::string("Messages/") + known;
        }
    }
    return leaveReasonFallbackKey;
}

void ConnectionController::connectToServer(const std::string& address, std::uint16_t port,
                                           std::int32_t connectionIDOnRelay)
{
    connected = false;
    gameServerRequested = false;
    remoteAddress = address;
    remotePort = port;
    this->connectionIDOnRelay = connectionIDOnRelay;

    network::Client& client = getClient();
    client.getGameListeners().add(static_cast<brennix::network::CommunicatorListener&>(*this));
    static_cast<ferun::network::tcp::Communicator&>(client).getListeners().add(
        static_cast<ferun::network::CommunicatorListener&>(*this));
    joining = true;

    bool masterServerConnected = false;
    {
        auto lock = client.lock();
        const ferun::network::tcp::Connection* connection =
            client.getConnection(lock, static_cast<std::uint32_t>(masterServerSlot));
        masterServerConnected =
            connection != nullptr && connection->getState() == ferun::network::tcp::Connection::State::CONNECTED;
    }
    if (connectionIDOnRelay != -1 && !masterServerConnected) {
        // The relay needs the master server: its link comes first, and its ConnectedMessage
        // starts the game server's connection.
        client.connectToMasterServer();
    } else {
        connectGameServer(connectionIDOnRelay);
    }
    menuScreen->getGameGUI().getStatusPanel()->showProgress(text("Messages/ConnectingToServer"), true);
}

void ConnectionController::connectGameServer(std::int32_t relayID)
{
    ferun::network::tcp::ConnectParameters parameters;
    parameters.host = remoteAddress;
    parameters.port = remotePort;
    parameters.connectionIDOnRelay = relayID;
    gameServerRequested = true;
    getClient().connect(parameters);
}

bool ConnectionController::isGameServerConnectionOpen() const
{
    network::Client& client = getClient();
    auto lock = client.lock();
    const ferun::network::tcp::Connection* connection =
        client.getConnection(lock, static_cast<std::uint32_t>(network::Client::hostSlot));
    return connection != nullptr && connection->getState() != ferun::network::tcp::Connection::State::DISCONNECTED;
}

void ConnectionController::disconnect()
{
    getClient().disconnect(network::Client::hostSlot);
    closeConnection(false);
}

void ConnectionController::closeConnection(bool failed)
{
    network::Client& client = getClient();
    client.getGameListeners().remove(static_cast<brennix::network::CommunicatorListener&>(*this));
    static_cast<ferun::network::tcp::Communicator&>(client).getListeners().remove(
        static_cast<ferun::network::CommunicatorListener&>(*this));
    joining = false;
    gameServerRequested = false;
    if (failed) {
        GUI& gui = menuScreen->getGameGUI();
        StatusPanel& panel = *gui.getStatusPanel();
        if (connected) {
            // The lobby or the game is gone with the host: back to the start page.
            world::WorldScreen* worldScreen = gui.getWorldScreen();
            if (worldScreen != nullptr && worldScreen->isVisible()) {
                worldScreen->returnToMenu();
            } else {
                // Still in the menus: the lobby gives way to the first page, and the replica of
                // the host's lobby is emptied as leaving a game empties it.
                menuScreen->hideHUD();
                menuScreen->showStartPage(true);
                gui.getWorld().clear(true);
            }
            panel.showError(text("Messages/Error"), text("Messages/ConnectionLost"));
        } else {
            // The port this machine would host on: a player whose join fails is told which port
            // others need open to join it instead. The setting is the user's text, shown as text.
            const std::string listenPort = menuScreen->getCore().getConfiguration().get("Network/ListenPort");
            panel.showError(text("Messages/Error"),
                            formatText(text("Messages/ServerUnreachable"), escapeMarkup(listenPort)));
        }
    }
    // Out of the game, out of its platform lobbies.
    if (ferun::distribution::eos::Matchmaking* matchmaking = getEOSMatchmaking()) {
        matchmaking->leaveLobby();
        requestedEOSLobbyID = matchmaking->getLobbyID();
    }
    leaveSteamLobby();
    connected = false;
}

void ConnectionController::onMessage(const ferun::network::ConnectedMessage& message)
{
    network::Client& client = getClient();
    if (message.senderID != masterServerSlot) {
        connected = true;
        ferun::core::logger.log("Connected to " + remoteAddress + ":" + std::to_string(remotePort) + ".");
        menuScreen->getGameGUI().getApplication().getNetwork()->getStatsReporter().reportConnected();
        // The client hears its own list and sends both to the host, in this order.
        auto& listeners = client.getGameListeners();
        listeners.send(network::VersionMessage(&client, message.senderID));
        network::JoinMessage join(message.senderID,
                                  network::PlayerName::bound(menuScreen->getCore().getConfiguration().get("General/UserName")));
        join.setClient(&client);
        listeners.send(join);
    } else if (joining && !gameServerRequested) {
        // Only a join that waits for the relay starts the host's connection on the master
        // server's link; a direct join, or one already under way, has asked for it already.
        connectGameServer(connectionIDOnRelay);
    }
}

void ConnectionController::onMessage(const ferun::network::DisconnectedMessage& message)
{
    if (message.senderID != masterServerSlot) {
        // The end of an earlier connection in the slot (one this join replaced, or a cancelled
        // one whose report was still queued) is no failure of this join.
        if (!gameServerRequested || isGameServerConnectionOpen()) {
            return;
        }
        // The connection ended by itself: after it was established, or before.
        network::StatsReporter& reporter = menuScreen->getGameGUI().getApplication().getNetwork()->getStatsReporter();
        if (connected) {
            reporter.reportConnectionLost();
        } else {
            reporter.reportServerUnreachable();
        }
        closeConnection(true);
    } else if (joining && !gameServerRequested) {
        // Without the master server there is no relay: the host is tried directly. The end of a
        // master server link this join never waited for (an earlier one's, reported late) would
        // open a second connection to the host beside this join's.
        connectGameServer(-1);
    }
}

void ConnectionController::onMessage(const network::AcceptMessage& message)
{
    static_cast<void>(message);
    menuScreen->getGameGUI().getStatusPanel()->showProgress(text("Messages/ReceivingInfo"), true);
}

void ConnectionController::onMessage(const network::EnterGameLobbyMessage& message)
{
    static_cast<void>(message);
    menuScreen->getGameGUI().getStatusPanel()->hideProgress();
    menuScreen->hideHUD();
    menuScreen->showWith(*menuScreen->getLobbyHUD(), "FadeInRight");
}

void ConnectionController::onMessage(const network::LeaveMessage& message)
{
    // The master server speaks no session: only the host sends a peer away.
    if (message.getSenderConnectionID() == masterServerSlot) {
        return;
    }
    const std::string key = getLeaveReasonKey(message.getReason());
    if (key == leaveReasonFallbackKey) {
        FERUN_LOG_WARNING("The host gave an unknown reason for ending the session.");
    }
    menuScreen->getGameGUI().getStatusPanel()->showError(text("Messages/Info"), text(key));
}

void ConnectionController::onMessage(const network::EOSMatchmakingLobbyMessage& message)
{
    ferun::distribution::eos::Matchmaking* matchmaking = getEOSMatchmaking();
    if (matchmaking == nullptr) {
        return;
    }
    // Entering the lobby the host named joins no server: this machine is on it already.
    requestedEOSLobbyID = message.getLobbyID();
    if (!requestedEOSLobbyID.empty() && requestedEOSLobbyID != matchmaking->getLobbyID()) {
        matchmaking->joinLobby(requestedEOSLobbyID);
    }
}

void ConnectionController::onMessage(const network::SteamMatchmakingLobbyMessage& message)
{
    ferun::distribution::steam::Matchmaking* matchmaking = getSteamMatchmaking();
    if (matchmaking == nullptr) {
        return;
    }
    requestedSteamLobbyID = message.getLobbyID();
    if (requestedSteamLobbyID != 0 && requestedSteamLobbyID != matchmaking->getLobbyID()) {
        matchmaking->joinLobby(requestedSteamLobbyID);
    }
}

void ConnectionController::refreshLobbyInviteButton()
{
    // Whichever platform's lobby this machine entered, the lobby screen shows whether it can invite.
    if (LobbyHUD* lobby = menuScreen->getLobbyHUD(); lobby != nullptr && lobby->isVisible()) {
        lobby->refreshSteamInviteButton();
    }
}

void ConnectionController::onMessage(const ferun::distribution::eos::MatchmakingLobbyCreatedMessage& message)
{
    static_cast<void>(message);
    // This machine hosts: entering its own lobby joins nothing, and its friends may be invited.
    if (ferun::distribution::eos::Matchmaking* matchmaking = getEOSMatchmaking()) {
        requestedEOSLobbyID = matchmaking->getLobbyID();
        network::Server& server = getServer();
        server.getSessionListeners().send(network::EOSMatchmakingLobbyMessage(&server, -1));
    }
    refreshLobbyInviteButton();
}

void ConnectionController::onMessage(const ferun::distribution::steam::MatchmakingLobbyCreatedMessage& message)
{
    static_cast<void>(message);
    if (ferun::distribution::steam::Matchmaking* matchmaking = getSteamMatchmaking()) {
        requestedSteamLobbyID = matchmaking->getLobbyID();
        network::Server& server = getServer();
        server.getSessionListeners().send(network::SteamMatchmakingLobbyMessage(&server, -1));
    }
    refreshLobbyInviteButton();
}

void ConnectionController::onMessage(const ferun::distribution::eos::MatchmakingLobbyJoinedMessage& message)
{
    static_cast<void>(message);
    refreshLobbyInviteButton();
    ferun::distribution::eos::Matchmaking* matchmaking = getEOSMatchmaking();
    if (matchmaking == nullptr) {
        return;
    }
    if (matchmaking->getLobbyID() == requestedEOSLobbyID) {
        ferun::core::logger.log("Already on server with requested EOS matchmaking lobby.");
        return;
    }
    connectToLobbyServer(matchmaking->getLobbyData());
}

void ConnectionController::onMessage(const ferun::distribution::steam::MatchmakingLobbyJoinedMessage& message)
{
    static_cast<void>(message);
    refreshLobbyInviteButton();
    ferun::distribution::steam::Matchmaking* matchmaking = getSteamMatchmaking();
    if (matchmaking == nullptr) {
        return;
    }
    if (matchmaking->getLobbyID() == requestedSteamLobbyID) {
        ferun::core::logger.log("Already on server with requested Steam matchmaking lobby.");
        return;
    }
    connectToLobbyServer(matchmaking->getLobbyData());
}

} // namespace brennix::gui::menu
