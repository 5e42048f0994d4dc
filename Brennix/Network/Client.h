#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/SeatKeys.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Network/CommunicatorListener.h"
#include "Ferun/Network/TCP/Client.h"

#include <cstdint>
#include <map>
#include <string>

namespace ferun::core {
class Packet;
}

namespace ferun::network::tcp {
struct ConnectParameters;
}

namespace brennix::world {
class World;
}

namespace brennix::network {

// The joining side of a network game: the game's own client communicator. Connection 0 is the
// host's game server, connection 1 the master server. The local world is a replica of the host's:
// every change the host sends is applied to it and then published on the very listener list the
// host's world published it on, so the screens react as in a local game. The local player's
// commands never change the replica: the components publish them (on the client's game list, or
// as order requests on the replica's entity lists) and the client carries them to the host.
//
// The host is trusted with the replica, and nobody else: world and session messages count only
// from connection 0, the master server's messages only from the announced master-server link.
// A body that is short or malformed, or an id the client does not take, is dropped with a warning;
// nothing a peer sends throws into the frame loop.
//
// Main thread only, but for the communicator's own work on the I/O threads.
class Client : public ferun::network::tcp::Client,
               public ferun::core::Listenable<brennix::network::CommunicatorListener>,
               public brennix::network::CommunicatorListener,
               public ferun::network::CommunicatorListener,
               public world::BuildingGroupListener,
               public world::CityListener,
               public world::PlayerListener,
               public world::UnitListener {
public:
    static constexpr std::int32_t hostSlot = 0;
    static constexpr std::uint16_t defaultMasterServerPort = 6120;

    Client(ferun::network::tcp::TCP& tcp, world::World& world);
    ~Client() override;

    std::string getName() const override;
    world::World& getWorld() const { return world; }

    // The list on which the local components publish their requests to the host and hear the
    // host's session messages. The client itself is its first listener.
    ferun::core::Listeners<brennix::network::CommunicatorListener>& getGameListeners()
    {
        return ferun::core::Listenable<brennix::network::CommunicatorListener>::getListeners();
    }

    // Joins a game server in slot 0 (replacing the connection there): the world becomes a
    // replica, and the relay is preferred as "Network/PreferRelayedData" says.
    void connect(ferun::network::tcp::ConnectParameters& parameters);
    // The master server of "Network/MasterServerAddress" and "Network/MasterServerPort" in slot 1,
    // reconnected whenever it drops; nothing when no address is set.
    void connectToMasterServer();
    void disconnectFromMasterServer();
    // Whether the order requests of the replica's entities are carried to the host now.
    bool isForwardingOrders() const { return forwardingOrders; }

    // The dispatch of one received packet (main thread, once per packet, in arrival order).
    void process(ferun::network::Packet& packet) override;

    // -- Engine events and the master server's messages --

    using ferun::network::CommunicatorListener::onMessage;
    void onMessage(const ferun::network::ServerInfoMessage& message) override;
    void onMessage(const ferun::network::RemoveServerInfoMessage& message) override;
    void onMessage(const ferun::network::GetServersMessage& message) override;
    void onMessage(const ferun::network::DisconnectedMessage& message) override;
    void onMessage(const ferun::network::ConnectedMessage& message) override;

    // -- Requests of the local components, carried to the host --

    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const VersionMessage& message) override;
    void onMessage(const JoinMessage& message) override;
    void onMessage(const SendChatMessage& message) override;
    void onMessage(const ReadyMessage& message) override;
    void onMessage(const AddItemMessage& message) override;
    void onMessage(const BuyItemMessage& message) override;
    void onMessage(const ClaimItemMessage& message) override;
    void onMessage(const DisableBuildingMessage& message) override;
    void onMessage(const EnableBuildingMessage& message) override;
    void onMessage(const ExecuteQueuedOrdersMessage& message) override;
    void onMessage(const LevelUpActionMessage& message) override;
    void onMessage(const MoveCargoMessage& message) override;
    void onMessage(const MoveItemMessage& message) override;
    void onMessage(const PauseTurnTimerMessage& message) override;
    void onMessage(const RemoveItemMessage& message) override;
    void onMessage(const SellItemMessage& message) override;
    void onMessage(const SetPlayerColorMessage& message) override;
    void onMessage(const SetPlayerDifficultyMessage& message) override;
    void onMessage(const SetPlayerFactionMessage& message) override;
    void onMessage(const SetPlayerNameMessage& message) override;
    void onMessage(const SetPlayerTeamMessage& message) override;
    void onMessage(const SetResearchQueueMessage& message) override;
    void onMessage(const SetUnitNameMessage& message) override;
    void onMessage(const SurrenderMessage& message) override;
    void onMessage(const ToggleEnabledActionMessage& message) override;
    void onMessage(const UnpauseTurnTimerMessage& message) override;
    // The host names the player this machine controls.
    void onMessage(const SetControllerIDMessage& message) override;
    // The host seats this machine: its seat's key is kept for the next join of that host.
    void onMessage(const AcceptMessage& message) override;
    // The host's game is over for this machine (the host left, or sent it away): its key goes.
    void onMessage(const LeaveMessage& message) override;
    // The key this machine holds of a seat of the host at that address and port; empty for none.
    std::string getSeatKey(const std::string& address, std::uint16_t port);
    // Where the seats' keys are kept: the program's "SeatKeys" folder of the user's data; none
    // (memory only) unless set.
    SeatKeys& getSeatKeys() { return seatKeys; }

    // -- Order requests of the replica's actors, carried to the host --

    using world::BuildingGroupListener::onMessage;
    void onMessage(const world::BuildingGroupExecuteOrderMessage& message) override;
    void onMessage(const world::BuildingGroupOrderCanceledMessage& message) override;
    void onMessage(const world::BuildingGroupOrderEnqueuedMessage& message) override;
    using world::CityListener::onMessage;
    void onMessage(const world::CityOrderCanceledMessage& message) override;
    void onMessage(const world::CityOrderEnqueuedMessage& message) override;
    using world::PlayerListener::onMessage;
    void onMessage(const world::PlayerExecuteOrderMessage& message) override;
    void onMessage(const world::PlayerOrderCanceledMessage& message) override;
    void onMessage(const world::PlayerOrderEnqueuedMessage& message) override;
    using world::UnitListener::onMessage;
    void onMessage(const world::UnitExecuteOrderMessage& message) override;
    void onMessage(const world::UnitOrderCanceledMessage& message) override;
    void onMessage(const world::UnitOrderEnqueuedMessage& message) override;

private:
    void dispatch(ferun::network::Packet& packet);
    // A host's message: false when the id is not one the host sends.
    bool dispatchFromHost(ferun::network::Packet& packet);
    // Reads a world message into the replica and publishes it on the list of its family.
    template <typename M, typename Family>
    void apply(ferun::network::Packet& packet, Family& family);
    // Reads a removal, empties the entity's slot, publishes the message and destroys the entity.
    template <typename M, typename Manager>
    void applyRemoval(ferun::network::Packet& packet, Manager& manager);
    // Empties the removed entity's slot, publishes the message and destroys the entity.
    template <typename M, typename Manager>
    void removeFromReplica(const M& message, Manager& manager);
    // A quest leaves through its player's lists, as on the host, so nothing that reads them meets
    // it freed; a quest the replica lacks, or one listed by a player not its own, is refused.
    void applyQuestRemoval(ferun::network::Packet& packet);
    template <typename M>
    void applyNotification(ferun::network::Packet& packet);
    template <typename M>
    void applySession(ferun::network::Packet& packet, std::int32_t connectionID);
    void applyUnitPlayerUpdated(ferun::network::Packet& packet);
    void applyUnitTraitAdded(ferun::network::Packet& packet);
    // Serializes the message and queues it for the connection.
    template <typename M>
    void forward(std::uint16_t messageID, const M& message, std::int32_t connectionID);
    void addOrderRoles();
    void removeOrderRoles();

    // The address and port of the host's connection as this machine joined it; empty without one.
    std::string getHostEndpoint();

    world::World& world;
    bool forwardingOrders = false;
    // The seats' keys the hosts gave, by the host's address and port, and the host this machine
    // last asked for a seat.
    SeatKeys seatKeys;
    std::string joinedHost;
};

} // namespace brennix::network
