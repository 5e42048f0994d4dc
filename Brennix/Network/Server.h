#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Network/CommunicatorListener.h"
#include "Ferun/Network/TCP/Server.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace ferun::core {
class Packet;
class Version;
} // namespace ferun::core

namespace brennix::world {
class Player;
class World;
} // namespace brennix::world

namespace brennix::network {

// The host's side of a network game: the game's own server communicator. When the local player
// hosts, it listens and makes the world authoritative; it then ties each client connection to a
// player slot, applies what the clients send after checking who sent it, and forwards the
// world's changes and the session's messages to the clients.
//
// A client is trusted with nothing: its join counts only after its version was accepted and
// only once, its chat goes out as the player its connection holds, and a packet of an id the
// host does not take from clients, or whose body is short or malformed, is dropped.
//
// Main thread only, but for the communicator's own work on the I/O threads.
class Server : public ferun::core::Listenable<brennix::network::CommunicatorListener>,
               public ferun::network::tcp::Server,
               public ferun::network::CommunicatorListener,
               public world::PlayerListener,
               public world::WorldListener,
               public brennix::network::CommunicatorListener {
public:
    Server(ferun::network::tcp::TCP& tcp, world::World& world);
    ~Server() override;

    std::string getName() const override;
    // Opens the listening socket on "Network/ListenAddress", "Network/ListenPort" for
    // "Network/ListenMaxClients" players, makes the world authoritative and starts forwarding.
    void host();
    // Stops hosting: forwarding ends, the slots are let go, the connections closed.
    void stop() override;

    // The dispatch of one client packet (main thread, once per packet, in arrival order).
    void process(ferun::network::Packet& packet) override;

    // Queues the body under the id for one player's connection, or for every player that has one
    // (-1). A player without a connection (the host's own) gets nothing.
    void send(std::uint16_t messageID, const ferun::core::Packet& packet, std::uint32_t playerID);

    // -1 when the player / the connection holds none.
    std::int32_t getConnectionID(std::uint32_t playerID) const;
    std::uint32_t getPlayerID(std::int32_t connectionID) const;
    world::World& getWorld() const { return world; }
    // The session messages the server and its users publish: the server itself is the first
    // listener and sends each to its recipients.
    ferun::core::Listeners<brennix::network::CommunicatorListener>& getSessionListeners()
    {
        return ferun::core::Listenable<brennix::network::CommunicatorListener>::getListeners();
    }

    // Joins and leaves the world's entity lists (forwarding of single changes).
    void addToListeners();
    void removeFromListeners();

    // -- Applied on behalf of a client's messages --

    // The version check of a connection: a version number that is not the running one, character
    // for character, ends the connection with LeaveMessage "IncompatibleVersion".
    void checkVersion(std::int32_t connectionID, const ferun::core::Version& version);
    bool isVersionAccepted(std::int32_t connectionID) const { return versionAccepted.contains(connectionID); }
    // The join of a connection under a user name: ignored before its version was accepted and
    // from a connection that holds (or waits for) a slot already.
    void join(std::int32_t connectionID, const std::string& userName);

    // -- Engine events --

    using ferun::network::CommunicatorListener::onMessage;
    void onMessage(const ferun::network::ConnectedMessage& message) override;
    void onMessage(const ferun::network::DisconnectedMessage& message) override;

    // -- World: slot assignment and forwarding --

    using world::WorldListener::onMessage;
    void onMessage(const world::WorldCreatedMessage& message) override;
    void onMessage(const world::LoadingGameMessage& message) override;
    void onMessage(const world::SendingCreationMessagesStartedMessage& message) override;
    void onMessage(const world::SendingCreationMessagesCompleteMessage& message) override;

    using world::PlayerListener::onMessage;
    void onMessage(const world::PlayerAddedMessage& message) override;
    void onMessage(const world::PlayerOrderBegunMessage& message) override;
    void onMessage(const world::PlayerOrderEndedMessage& message) override;
    void onMessage(const world::PlayerPingUpdatedMessage& message) override;
    void onMessage(const world::PlayerRemovedMessage& message) override;
    void onMessage(const world::PlayerUpdatedMessage& message) override;

    // -- Session messages: sent to their recipients --

    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const AcceptMessage& message) override;
    void onMessage(const AnnounceMessage& message) override;
    void onMessage(const ChatMessage& message) override;
    void onMessage(const EnterGameLobbyMessage& message) override;
    void onMessage(const LeaveMessage& message) override;
    void onMessage(const SetAnimationSpeedMessage& message) override;
    void onMessage(const SetControllerIDMessage& message) override;
    void onMessage(const ShowLoadScreenMessage& message) override;

private:
    // A pass of the slot search: whether the player may take the seat of that name.
    enum class Pass { matchedName, freeNotLost, freeLost };

    // The first player from firstID on, in id order, that is not human, not neutral and meets the
    // pass; null when none does.
    world::Player* findSlot(std::uint32_t firstID, Pass pass, const std::string& name) const;
    static const char* getPassSuffix(Pass pass);
    void hold(std::int32_t connectionID, std::uint32_t playerID);
    void assignConnections();
    // Publishes a message for one recipient on the server's own list.
    template <typename M>
    void forward(std::uint16_t messageID, const M& message, std::uint32_t playerID);
    // Ends a connection after the refusal reached its socket.
    void refuse(std::int32_t connectionID, const std::string& reason);
    void dispatch(ferun::network::Packet& packet);
    template <typename M>
    void dispatchSession(ferun::network::Packet& packet);
    template <typename M, typename Manager>
    void dispatchOrder(ferun::network::Packet& packet, Manager& manager);

    world::World& world;
    bool hosting = false;
    bool listening = false;
    // Ordered maps: the order of sends to every player reaches the wire, and pending seats are
    // given in connection order, the same on every run.
    std::map<std::int32_t, std::uint32_t> connectionPlayers;
    std::map<std::uint32_t, std::int32_t> playerConnections;
    // Connections waiting for their seat again after a saved game was loaded: their player's name.
    std::map<std::int32_t, std::string> pendingConnections;
    // Connections whose version was accepted; a join counts only from these.
    std::set<std::int32_t> versionAccepted;
};

} // namespace brennix::network
