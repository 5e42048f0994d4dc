#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Ferun/Distribution/EOS/MatchmakingListener.h"
#include "Ferun/Distribution/LobbyData.h"
#include "Ferun/Distribution/Steam/MatchmakingListener.h"
#include "Ferun/Network/CommunicatorListener.h"

#include <cstdint>
#include <string>

namespace brennix::network {
class Client;
class Server;
}

namespace ferun::distribution::eos {
class Matchmaking;
}

namespace ferun::distribution::steam {
class Matchmaking;
}

namespace brennix::gui::menu {

class MenuScreen;

// The one way the menus join a network game. Given a host, a port and the host's id on the
// master server's relay (-1 for none) it connects the game client, sends the version and the
// join as soon as the connection stands, follows the host's answers into the lobby, and turns
// every failure into a message on the status panel. It listens to the game client only while a
// join is under way, from connectToServer until the connection closes. A platform lobby that
// this machine enters (an invitation, the platform's overlay, "+connect_lobby" on the command
// line) names the game server in its data: the controller joins that server, unless this machine
// made the lobby or is on it already. The platform lobbies follow the host: a joined machine
// enters the lobbies its host names, and a host tells its players of each lobby it opens.
// Main thread only.
class ConnectionController : public ferun::network::CommunicatorListener,
                             public brennix::network::CommunicatorListener,
                             public ferun::distribution::eos::MatchmakingListener,
                             public ferun::distribution::steam::MatchmakingListener {
public:
    // The reasons a host gives when it sends a peer away. Each has a text of its own under
    // "Messages/"; any other reason shows leaveReasonFallbackKey's text, so a host never picks
    // the string a player reads.
    static constexpr const char* knownLeaveReasons[] = {"IncompatibleVersion", "NoFreeSlots", "Kicked", "NameRequired",
                                                        "InvalidName", "MalformedJoin", "HostLeft"};
    static constexpr const char* leaveReasonFallbackKey = "Messages/SentAway";

    // Joins the store platform's lobby that the command line names after "+connect_lobby", when
    // that platform runs.
    explicit ConnectionController(MenuScreen& menuScreen);
    ~ConnectionController() override;
    ConnectionController(const ConnectionController&) = delete;
    ConnectionController& operator=(const ConnectionController&) = delete;

    // Starts joining the target. A relay id other than -1 goes through the master server first
    // when that link is down; the game-server connection follows once it stands.
    void connectToServer(const std::string& address, std::uint16_t port, std::int32_t connectionIDOnRelay);
    // Joins the game server that a platform lobby's data names ("address", "port" and
    // "connectionIDOnRelay", keys in any letter case), unless the game-server connection is open
    // to that very address and port. The data come from another machine: a missing key, a value
    // that is no number or a port outside 1 to 65535 is logged as invalid lobby data, the
    // platform lobby is left and nothing is joined. Returns whether the data were valid.
    bool connectToLobbyServer(const ferun::distribution::LobbyData& lobbyData);
    // Closes the game-server connection without any message: a user's cancel.
    void disconnect();
    // Stops listening to the game client; a failed join or a lost game is reported.
    void closeConnection(bool failed);

    // The string-table key of a host's leave reason: its own for the known ones, else the
    // fallback.
    static std::string getLeaveReasonKey(const std::string& reason);

    // Whether the controller follows a join (it listens to the game client).
    bool isJoining() const { return joining; }
    // Whether the game-server connection stood and the handshake went out.
    bool isConnected() const { return connected; }
    const std::string& getRequestedEOSLobbyID() const { return requestedEOSLobbyID; }
    std::uint64_t getRequestedSteamLobbyID() const { return requestedSteamLobbyID; }
    std::int32_t getConnectionIDOnRelay() const { return connectionIDOnRelay; }
    const std::string& getRemoteAddress() const { return remoteAddress; }
    std::uint16_t getRemotePort() const { return remotePort; }

    using ferun::network::CommunicatorListener::onMessage;
    void onMessage(const ferun::network::DisconnectedMessage& message) override;
    void onMessage(const ferun::network::ConnectedMessage& message) override;
    using brennix::network::CommunicatorListener::onMessage;
    using ferun::distribution::eos::MatchmakingListener::onMessage;
    using ferun::distribution::steam::MatchmakingListener::onMessage;
    void onMessage(const brennix::network::LeaveMessage& message) override;
    void onMessage(const brennix::network::EnterGameLobbyMessage& message) override;
    void onMessage(const brennix::network::AcceptMessage& message) override;
    // The host's platform lobbies: entered unless this machine is in them already.
    void onMessage(const brennix::network::SteamMatchmakingLobbyMessage& message) override;
    void onMessage(const brennix::network::EOSMatchmakingLobbyMessage& message) override;
    void onMessage(const ferun::distribution::eos::MatchmakingLobbyJoinedMessage& message) override;
    // This machine hosts and its lobby now exists: every joined machine is told to enter it.
    void onMessage(const ferun::distribution::eos::MatchmakingLobbyCreatedMessage& message) override;
    void onMessage(const ferun::distribution::steam::MatchmakingLobbyJoinedMessage& message) override;
    void onMessage(const ferun::distribution::steam::MatchmakingLobbyCreatedMessage& message) override;

private:
    network::Client& getClient() const;
    network::Server& getServer() const;
    // Hands the stored target to the game client's game-server slot.
    void connectGameServer(std::int32_t relayID);
    // Whether the game-server slot holds a connection that is up or coming up.
    bool isGameServerConnectionOpen() const;
    std::string text(const std::string& key) const;
    // The platforms' matchmaking objects; null when the platform is not running.
    ferun::distribution::eos::Matchmaking* getEOSMatchmaking() const;
    ferun::distribution::steam::Matchmaking* getSteamMatchmaking() const;
    void leaveSteamLobby();
    // The lobby screen's invitation button, when the lobby shows.
    void refreshLobbyInviteButton();

    bool connected = false;
    std::int32_t connectionIDOnRelay = -1;
    // Whether this join has asked for its game-server connection yet (a join through the relay
    // waits for the master server first).
    bool gameServerRequested = false;
    bool joining = false;
    MenuScreen* menuScreen;
    std::string remoteAddress;
    std::uint16_t remotePort = 0;
    // The platform lobbies this machine belongs to as far as the controller knows: the one it
    // made as a host, or the one it was sent to. Entering one of these joins no server.
    std::string requestedEOSLobbyID;
    std::uint64_t requestedSteamLobbyID = 0;
};

} // namespace brennix::gui::menu
