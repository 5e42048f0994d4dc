#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManagerListener.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/TokenBucket.h"
#include "Ferun/Core/WarningThrottle.h"
#include "Ferun/Distribution/EOS/MatchmakingListener.h"
#include "Ferun/Distribution/EOS/UserListener.h"
#include "Ferun/Distribution/Steam/MatchmakingListener.h"
#include "Ferun/Network/CommunicatorListener.h"
#include "Ferun/Network/TCP/Server.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace ferun::core {
class Packet;
class Version;
} // namespace ferun::core

namespace ferun::distribution {
class Distribution;
enum class LobbyVisibility : std::int32_t;
namespace eos {
class Matchmaking;
}
namespace steam {
class Matchmaking;
}
} // namespace ferun::distribution

namespace ferun::network {
class CreateMatchmakingLobbyMessage;
class ServerInfoMessage;
} // namespace ferun::network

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
// only once, a connection that has taken no seat by the layer's join time-out is closed (and one
// that has taken none gives its slot to a newcomer when every slot is taken), its orders count
// only for what its seat owns and only in its turn group's turn, its chat goes out as the player
// its connection holds, and a packet of an id the host does not take from clients, or whose body
// is short or malformed, is dropped. What every player hears of (chat lines, ready flags, seat
// settings, the turn timer's switches) is taken from one connection at a rate. A seat's name is
// never empty nor another player's, nor one that looks like another's on screen. A seat whose
// player left a running game waits for the holder of the key the host gave that player at its
// join, for a bounded time or until the host frees it. A join the host refuses is answered with
// the reason before its connection closes. A warning that one peer makes the host repeat is
// logged once in a while, named after the peer's connection, with the count of those held back.
//
// Main thread only, but for the communicator's own work on the I/O threads.
class Server : public ferun::core::Listenable<brennix::network::CommunicatorListener>,
               public ferun::network::tcp::Server,
               public ferun::network::CommunicatorListener,
               public world::action::ActionManagerListener,
               public world::quest::QuestListener,
               public world::BuildingGroupListener,
               public world::BuildingListener,
               public world::CityListener,
               public world::FeatureListener,
               public world::ItemListener,
               public world::NotificationListener,
               public world::PlayerListener,
               public world::TileListener,
               public world::TraitListener,
               public world::UnitListener,
               public world::WeaponListener,
               public world::WorldListener,
               public ferun::distribution::eos::MatchmakingListener,
               public ferun::distribution::steam::MatchmakingListener,
               public ferun::distribution::eos::UserListener,
               public brennix::network::CommunicatorListener {
public:
    // The project's name goes into the record of the hosted game.
    Server(ferun::network::tcp::TCP& tcp, world::World& world, std::string projectName = {});
    ~Server() override;

    std::string getName() const override;
    // Opens the listening socket on "Network/ListenAddress", "Network/ListenPort" for
    // "Network/ListenMaxClients" players, makes the world authoritative and starts forwarding.
    void host();
    // Stops hosting: forwarding ends, the slots are let go, the connections closed.
    void stop() override;
    bool isHosting() const { return hosting; }

    // The dispatch of one client packet (main thread, once per packet, in arrival order).
    void process(ferun::network::Packet& packet) override;

    // Queues the body under the id for one player's connection, or for every player that has one
    // (-1). A player without a connection (the host's own) gets nothing. The packet is made once
    // and shared by every connection it goes to.
    void send(std::uint16_t messageID, const ferun::core::Packet& packet, std::uint32_t playerID);
    // The same for a packet whose id and body are already in place (made with the id alone, then
    // the body encoded into it): its bytes are taken over, not copied.
    void send(ferun::network::Packet&& packet, std::uint32_t playerID);

    // -1 when the player / the connection holds none.
    std::int32_t getConnectionID(std::uint32_t playerID) const;
    std::uint32_t getPlayerID(std::int32_t connectionID) const;
    world::World& getWorld() const { return world; }
    // This host as the master server sees it: its public address (empty until told) and its id
    // on the master server's relay (-1 when it has none).
    const std::string& getPublicAddress() const { return address; }
    std::int32_t getConnectionIDOnRelay() const { return connectionIDOnRelay; }
    // The session messages the server and its users publish: the server itself is the first
    // listener and sends each to its recipients.
    ferun::core::Listeners<brennix::network::CommunicatorListener>& getSessionListeners()
    {
        return ferun::core::Listenable<brennix::network::CommunicatorListener>::getListeners();
    }

    // The record that describes the hosted game: its name, seats, turn, version and data.
    void getServerInfo(ferun::network::ServerInfoMessage& out) const;
    // While hosting, hands the record to the game client's listeners, which carry it to the
    // master server. Nothing before host or after stop.
    void publishServerInfo();
    // The master server's lobby request, which the game client hears on its master-server link
    // only: how the master server sees this host (its relay id and its address) goes into the
    // record of the hosted game, so that a peer that cannot reach the host directly finds it
    // through the relay.
    void createMatchmakingLobby(const ferun::network::CreateMatchmakingLobbyMessage& message);
    // The platforms whose lobbies announce the hosted game to friends: once the master server
    // asks for them, a lobby on each platform that runs, holding the record of the game. Null
    // (the default) hosts without platform lobbies. Given once the platforms are initialised;
    // the platforms outlive the server.
    void setDistribution(ferun::distribution::Distribution* platforms);
    // The lobbies of each platform, null unless it runs (and a distribution was given).
    ferun::distribution::eos::Matchmaking* findOnlineServicesLobbies() const;
    ferun::distribution::steam::Matchmaking* findStoreLobbies() const;

    // Joins and leaves the world's entity lists (forwarding of single changes).
    void addToListeners();
    void removeFromListeners();

    // -- Applied on behalf of a client's messages --

    // The version check of a connection: a version number that is not the running one, character
    // for character, ends the connection with LeaveMessage "IncompatibleVersion".
    void checkVersion(std::int32_t connectionID, const ferun::core::Version& version);
    bool isVersionAccepted(std::int32_t connectionID) const { return versionAccepted.contains(connectionID); }
    // The join of a connection under a user name: refused before its version was accepted,
    // ignored from a connection that holds (or waits for) a slot already. A seat's key (empty for
    // none) takes back the seat the host gave it; a seat that has a key is no other peer's.
    void join(std::int32_t connectionID, const std::string& userName, const std::string& seatKey = {});
    // A join the host does not take (a body or version that does not read, a name it gives
    // nobody): the peer reads the reason (a LeaveMessage key), then its connection closes. A
    // connection that holds or waits for a seat keeps it: its stray join changes nothing.
    void refuseJoin(std::int32_t connectionID, const std::string& reason);
    // The name a seat takes when its player asks for one: bound, and told apart from the other
    // players' names (see PlayerName). Empty when the request holds no name.
    std::string claimName(const std::string& requested, std::uint32_t playerID) const;
    // Whether the seat is kept for the peer holding its key (its player left a running game).
    bool hasSeatKey(std::uint32_t playerID) const { return seatKeys.contains(playerID); }
    // Whether the seat's player left a running game and the seat waits for its key's holder.
    bool isSeatWaiting(std::uint32_t playerID) const { return seatWaits.contains(playerID); }
    // The host gives a waiting seat up (its player lost its key, or a stranger left it): the next
    // join takes it, by its player's name first. Nothing for a seat that does not wait.
    void releaseSeat(std::uint32_t playerID);
    // Frees the seats that have waited for their keys past the wait, as of now. Each frame calls
    // it with the clock's time.
    void releaseExpiredSeats(std::chrono::steady_clock::time_point now);
    // How long a seat waits for its key (seatKeyWaitSeconds unless a test sets another).
    void setSeatKeyWait(std::chrono::steady_clock::duration value) { seatKeyWait = value; }

    // The rates at which one connection's messages that every player hears of are taken, each
    // with room for a burst; the game keeps the defaults of Limits.h.
    struct Rate {
        double perSecond;
        double burst;
    };
    struct Rates {
        Rate chat{ferun::core::limits::chatLinesPerSecond, ferun::core::limits::chatLineBurst};
        Rate ready{ferun::core::limits::readiesPerSecond, ferun::core::limits::readyBurst};
        Rate seatSettings{ferun::core::limits::seatSettingsPerSecond, ferun::core::limits::seatSettingBurst};
        Rate turnTimer{ferun::core::limits::turnTimerSwitchesPerSecond, ferun::core::limits::turnTimerSwitchBurst};
    };
    // Tests that step through many requests with a ready flag after each raise the rates.
    void setRates(const Rates& value)
    {
        rates = value;
        allowances.clear();
    }
    const Rates& getRates() const { return rates; }
    // Closes every connection that has taken no seat by its join deadline (the layer's join
    // time-out after its Connected event), as of now. Each frame calls it with the clock's time.
    // While the receive step is held nobody goes: a join may be waiting among the packets. A peer
    // that keeps sending anything but its join is closed all the same.
    void dropPeersWithoutSeat(std::chrono::steady_clock::time_point now);
    // The connections that still wait to take a seat.
    std::size_t getJoinDeadlineCount() const { return joinDeadlines.size(); }

    void afterReceiveStep() override;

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

    using world::action::ActionManagerListener::onMessage;
    void onMessage(const world::action::ActionAddedMessage& message) override;
    void onMessage(const world::action::ActionRemovedMessage& message) override;
    void onMessage(const world::action::ActionUpdatedMessage& message) override;

    using world::quest::QuestListener::onMessage;
    void onMessage(const world::quest::QuestAddedMessage& message) override;
    void onMessage(const world::quest::QuestRemovedMessage& message) override;
    void onMessage(const world::quest::QuestStartedMessage& message) override;
    void onMessage(const world::quest::QuestUpdatedMessage& message) override;

    using world::BuildingGroupListener::onMessage;
    void onMessage(const world::BuildingGroupAddedMessage& message) override;
    void onMessage(const world::BuildingGroupOrderBegunMessage& message) override;
    void onMessage(const world::BuildingGroupOrderEndedMessage& message) override;
    void onMessage(const world::BuildingGroupOrderExecutedMessage& message) override;
    void onMessage(const world::BuildingGroupRemovedMessage& message) override;
    void onMessage(const world::BuildingGroupUpdatedMessage& message) override;

    using world::BuildingListener::onMessage;
    void onMessage(const world::BuildingAddedMessage& message) override;
    void onMessage(const world::BuildingConstructedMessage& message) override;
    void onMessage(const world::BuildingRemovedMessage& message) override;
    void onMessage(const world::BuildingUpdatedMessage& message) override;

    using world::CityListener::onMessage;
    void onMessage(const world::CityAddedMessage& message) override;
    void onMessage(const world::CityFoundedMessage& message) override;
    void onMessage(const world::CityOrderBegunMessage& message) override;
    void onMessage(const world::CityOrderEndedMessage& message) override;
    void onMessage(const world::CityPopulationChangedMessage& message) override;
    void onMessage(const world::CityRemovedMessage& message) override;
    void onMessage(const world::CityUpdatedMessage& message) override;

    using world::FeatureListener::onMessage;
    void onMessage(const world::FeatureAddedMessage& message) override;
    void onMessage(const world::FeatureRemovedMessage& message) override;
    void onMessage(const world::FeatureUpdatedMessage& message) override;

    using world::ItemListener::onMessage;
    void onMessage(const world::ItemAddedMessage& message) override;
    void onMessage(const world::ItemRemovedMessage& message) override;
    void onMessage(const world::ItemUpdatedMessage& message) override;

    using world::TileListener::onMessage;
    void onMessage(const world::TileAddedMessage& message) override;
    void onMessage(const world::TileRemovedMessage& message) override;
    void onMessage(const world::TileUpdatedMessage& message) override;

    using world::TraitListener::onMessage;
    void onMessage(const world::TraitAddedMessage& message) override;
    void onMessage(const world::TraitRemovedMessage& message) override;
    void onMessage(const world::TraitUpdatedMessage& message) override;

    using world::UnitListener::onMessage;
    void onMessage(const world::UnitAddedMessage& message) override;
    void onMessage(const world::UnitAttributeUpdatedMessage& message) override;
    void onMessage(const world::UnitOrderBegunMessage& message) override;
    void onMessage(const world::UnitOrderEndedMessage& message) override;
    void onMessage(const world::UnitPlayerUpdatedMessage& message) override;
    void onMessage(const world::UnitProducedMessage& message) override;
    void onMessage(const world::UnitRemovedMessage& message) override;
    void onMessage(const world::UnitTraitAddedMessage& message) override;
    void onMessage(const world::UnitUpdatedMessage& message) override;
    void onMessage(const world::UnitUpgradeAddedMessage& message) override;

    using world::WeaponListener::onMessage;
    void onMessage(const world::WeaponAddedMessage& message) override;
    void onMessage(const world::WeaponRemovedMessage& message) override;
    void onMessage(const world::WeaponUpdatedMessage& message) override;

    using world::NotificationListener::onMessage;
    void onMessage(const world::NotificationOccuredMessage<world::CityGrownNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::FeatureExploredNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::FeatureTypeDiscoveredNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::PlayerLostNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::PlayerWonEliminationNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::PlayerWonQuestNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::ProductionCompletedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::QuestAddedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::QuestCompletedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::QuestUpdatedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::RegionDiscoveredNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::ResearchCompletedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::ResourcesGainedTileNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::ResourcesGainedUnitNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::TileAcquiredNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::TileCapturedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitAttackedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitCapturedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitGainedTraitNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitKilledNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitTransformedNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitTypeDiscoveredNotification>& message) override;
    void onMessage(const world::NotificationOccuredMessage<world::UnitUsedActionOnNotification>& message) override;

    void onMessage(const world::TurnEndedMessage& message) override;
    void onMessage(const world::TurnStartedMessage& message) override;
    void onMessage(const world::TurnTimerUpdatedMessage& message) override;
    void onMessage(const world::WorldDestroyedMessage& message) override;
    void onMessage(const world::WorldParametersUpdatedMessage& message) override;
    void onMessage(const world::WorldProcessingCompleteMessage& message) override;
    void onMessage(const world::WorldProcessingStartedMessage& message) override;

    using world::PlayerListener::onMessage;
    void onMessage(const world::PlayerAddedMessage& message) override;
    void onMessage(const world::PlayerOrderBegunMessage& message) override;
    void onMessage(const world::PlayerOrderEndedMessage& message) override;
    void onMessage(const world::PlayerPingUpdatedMessage& message) override;
    void onMessage(const world::PlayerRemovedMessage& message) override;
    void onMessage(const world::PlayerUpdatedMessage& message) override;

    // -- Platform lobbies: a new lobby takes the game's visibility and record --

    using ferun::distribution::eos::MatchmakingListener::onMessage;
    void onMessage(const ferun::distribution::eos::MatchmakingLobbyCreatedMessage& message) override;
    using ferun::distribution::steam::MatchmakingListener::onMessage;
    void onMessage(const ferun::distribution::steam::MatchmakingLobbyCreatedMessage& message) override;
    // A log-in that ends after the master server's lobby request opens the online services'
    // lobby then.
    using ferun::distribution::eos::UserListener::onMessage;
    void onMessage(const ferun::distribution::eos::UserLogInSucceededMessage& message) override;

    // -- Session messages: sent to their recipients --

    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const AcceptMessage& message) override;
    void onMessage(const AnnounceMessage& message) override;
    void onMessage(const ChatMessage& message) override;
    void onMessage(const EnterGameLobbyMessage& message) override;
    void onMessage(const EOSMatchmakingLobbyMessage& message) override;
    void onMessage(const SteamMatchmakingLobbyMessage& message) override;
    void onMessage(const LeaveMessage& message) override;
    void onMessage(const SetAnimationSpeedMessage& message) override;
    void onMessage(const SetControllerIDMessage& message) override;
    void onMessage(const ShowLoadScreenMessage& message) override;

private:
    // A pass of the slot search: whether the player may take the seat of that name.
    enum class Pass { matchedName, freeNotLost, freeLost };

    // What one connection may send of the messages that every player hears of, each at its own
    // rate (see Limits.h), and which of them have been dropped and logged.
    struct Allowance {
        explicit Allowance(const Rates& rates);
        ferun::core::TokenBucket chat;
        ferun::core::TokenBucket ready;
        ferun::core::TokenBucket seatSettings;
        ferun::core::TokenBucket turnTimer;
        std::uint8_t logged = 0;
    };
    // False for a message beyond its sender's rate: it is dropped unread.
    bool isWithinRate(const ferun::network::Packet& packet);
    // A new key for a seat: random bytes from the system, as hexadecimal digits.
    static std::string makeSeatKey();
    // The seat whose key this is, for the key holder's join; null when none (or no key).
    world::Player* findKeySeat(const std::string& seatKey) const;
    // The seat of a player that another connection holds passes to the key's holder: that
    // connection is closed (it is its stale one, or was given the key by it).
    void takeOverSeat(std::int32_t connectionID, world::Player& player);
    // The seat no longer waits for a key: the next join may take it.
    void forgetSeatKey(std::uint32_t playerID);
    // Before the connections close: every client hears that the host has left.
    void sayFarewell();

    // The first player from firstID on, in id order, that is not human, not neutral and meets the
    // pass; null when none does.
    world::Player* findSlot(std::uint32_t firstID, Pass pass, const std::string& name) const;
    static const char* getPassSuffix(Pass pass);
    void hold(std::int32_t connectionID, std::uint32_t playerID);
    void assignConnections();
    // Whether a packet for the player (-1: every player) would reach any connection.
    bool hasRecipient(std::uint32_t playerID) const;
    // Publishes a message for one recipient on the server's own list.
    template <typename M>
    void forward(std::uint16_t messageID, const M& message, std::uint32_t playerID);
    // To a notification's first player, then to its second when there is one and it differs.
    template <typename M>
    void forwardToTwo(std::uint16_t messageID, const M& message, const world::Player& first,
                      const world::Player* second);
    // Ends a connection after the refusal reached its socket.
    void refuse(std::int32_t connectionID, const std::string& reason);
    // The platform lobbies the host holds, for a player who has just joined (a step of join).
    void announcePlatformLobbies(std::int32_t recipient);
    void dispatch(ferun::network::Packet& packet);
    // A new lobby's visibility, the game's, and its room, the host's.
    ferun::distribution::LobbyVisibility getLobbyVisibility() const;
    std::uint32_t getLobbyMembersMax() const;
    template <typename M>
    void dispatchSession(ferun::network::Packet& packet);
    template <typename M, typename Manager>
    void dispatchOrder(ferun::network::Packet& packet, Manager& manager);

    world::World& world;
    std::string projectName;
    bool hosting = false;
    // The master server's view of this host, from its lobby request: the relay id and address.
    std::int32_t connectionIDOnRelay = -1;
    std::string address;
    ferun::distribution::Distribution* distribution = nullptr;
    // Ordered maps: the order of sends to every player reaches the wire, and pending seats are
    // given in connection order, the same on every run.
    std::map<std::int32_t, std::uint32_t> connectionPlayers;
    std::map<std::uint32_t, std::int32_t> playerConnections;
    // Connections waiting for their seat again after a saved game was loaded: their player's name.
    std::map<std::int32_t, std::string> pendingConnections;
    // Connections whose version was accepted; a join counts only from these.
    std::set<std::int32_t> versionAccepted;
    // Connections that have not taken a seat yet, and when they must have. Ordered: the
    // connections that overran are closed, and logged, in connection order.
    std::map<std::int32_t, std::chrono::steady_clock::time_point> joinDeadlines;
    // The key each seat's player was given (kept while its player is away from a running game),
    // and the key of each connection that holds or waits for a seat. Never logged.
    std::map<std::uint32_t, std::string> seatKeys;
    std::map<std::int32_t, std::string> connectionKeys;
    // The seats whose players left a running game holding a key, and until when each waits.
    std::map<std::uint32_t, std::chrono::steady_clock::time_point> seatWaits;
    std::chrono::steady_clock::duration seatKeyWait{std::chrono::seconds(ferun::core::limits::seatKeyWaitSeconds)};
    // Each connection's warnings pass a throttle of their own, named after the connection.
    std::map<std::int32_t, ferun::core::WarningThrottle> peerWarnings;
    std::map<std::int32_t, Allowance> allowances;
    Rates rates;
};

} // namespace brennix::network
