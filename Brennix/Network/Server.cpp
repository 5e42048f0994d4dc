#include "Brennix/Network/Server.h"

#include "Brennix/Network/AcceptMessage.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/BuyItemMessage.h"
#include "Brennix/Network/ChatMessage.h"
#include "Brennix/Network/ClaimItemMessage.h"
#include "Brennix/Network/DisableBuildingMessage.h"
#include "Brennix/Network/EnableBuildingMessage.h"
#include "Brennix/Network/EOSMatchmakingLobbyMessage.h"
#include "Brennix/Network/EnterGameLobbyMessage.h"
#include "Brennix/Network/ExecuteQueuedOrdersMessage.h"
#include "Brennix/Network/JoinMessage.h"
#include "Brennix/Network/LeaveMessage.h"
#include "Brennix/Network/LevelUpActionMessage.h"
#include "Brennix/Network/MessageID.h"
#include "Brennix/Network/MoveCargoMessage.h"
#include "Brennix/Network/MoveItemMessage.h"
#include "Brennix/Network/PauseTurnTimerMessage.h"
#include "Brennix/Network/PlayerName.h"
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/Network/RemoveItemMessage.h"
#include "Brennix/Network/SellItemMessage.h"
#include "Brennix/Network/SendChatMessage.h"
#include "Brennix/Network/SetAnimationSpeedMessage.h"
#include "Brennix/Network/SetControllerIDMessage.h"
#include "Brennix/Network/SetPlayerColorMessage.h"
#include "Brennix/Network/SetPlayerDifficultyMessage.h"
#include "Brennix/Network/SetPlayerFactionMessage.h"
#include "Brennix/Network/SetPlayerNameMessage.h"
#include "Brennix/Network/SetPlayerTeamMessage.h"
#include "Brennix/Network/SetResearchQueueMessage.h"
#include "Brennix/Network/SetUnitNameMessage.h"
#include "Brennix/Network/ShowLoadScreenMessage.h"
#include "Brennix/Network/SteamMatchmakingLobbyMessage.h"
#include "Brennix/Network/SurrenderMessage.h"
#include "Brennix/Network/ToggleEnabledActionMessage.h"
#include "Brennix/Network/UnpauseTurnTimerMessage.h"
#include "Brennix/Network/VersionMessage.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Notification/ProductionCompletedNotification.h"
#include "Brennix/World/Notification/QuestAddedNotification.h"
#include "Brennix/World/Notification/QuestCompletedNotification.h"
#include "Brennix/World/Notification/QuestUpdatedNotification.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Notification/ResourcesGainedUnitNotification.h"
#include "Brennix/World/Notification/TileAcquiredNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitCapturedNotification.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/UnitUsedActionOnNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/User.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/CreateMatchmakingLobbyMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/RemoveServerInfoMessage.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/ConnectionSummary.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <limits>
#include <random>
#include <vector>

namespace brennix::network {

namespace eos = ferun::distribution::eos;
namespace steam = ferun::distribution::steam;

namespace {

constexpr std::uint32_t everyPlayer = std::numeric_limits<std::uint32_t>::max();

// A new platform lobby's data: the hosted game's record as the master server gets it.
ferun::network::ServerInfoMessage::LobbyData hostedGameLobbyData(const Server& server)
{
    ferun::network::ServerInfoMessage info;
    server.getServerInfo(info);
    return info.getLobbyData();
}

// What a client's order request does once the host allowed it.
template <typename E, typename L>
void applyOrder(const world::ActorExecuteOrderMessage<E, L>& message)
{
    message.getEntity().executeOrder(message.getOrder());
}

template <typename E, typename L>
void applyOrder(const world::ActorOrderEnqueuedMessage<E, L>& message)
{
    message.getEntity().enqueueOrder(message.getOrder());
}

template <typename E, typename L>
void applyOrder(const world::ActorOrderCanceledMessage<E, L>& message)
{
    message.getEntity().cancelOrder(message.getOrderID());
}

} // namespace

Server::Server(ferun::network::tcp::TCP& tcp, world::World& world, std::string projectName)
    : ferun::network::tcp::Server(tcp), world(world), projectName(std::move(projectName))
{
    ferun::network::tcp::Communicator::getListeners().add(static_cast<ferun::network::CommunicatorListener&>(*this));
    getSessionListeners().add(static_cast<brennix::network::CommunicatorListener&>(*this));
    // A peer that never takes a seat gives its slot to the next newcomer when every slot is taken.
    setMakesRoomForNewPeers(true);
}

Server::~Server() { Server::stop(); }

std::string Server::getName() const { return "Server"; }

void Server::host()
{
    world.setAuthoritative(true);
    ferun::core::Configuration& configuration = world.getConfiguration();
    const unsigned int maxClients = configuration.getUnsignedInt("Network/ListenMaxClients");
    const unsigned int port = configuration.getUnsignedInt("Network/ListenPort");
    const std::string address = configuration.get("Network/ListenAddress");
    if (port > std::numeric_limits<std::uint16_t>::max()) {
        FERUN_LOG_WARNING("Listen port " + std::to_string(port) + " is out of range.");
        return;
    }
    listenLocked(address, static_cast<std::uint16_t>(port), maxClients);
    world.getWorldParameters().gameName = configuration.get("World/GameName");
    if (!hosting) {
        world.getListeners().add(static_cast<world::WorldListener&>(*this));
        hosting = true;
    }
    addToListeners();
    publishServerInfo();
}

void Server::stop()
{
    if (hosting) {
        sayFarewell();
        world.getListeners().remove(static_cast<world::WorldListener&>(*this));
        hosting = false;
    }
    removeFromListeners();
    connectionIDOnRelay = -1;
    address.clear();
    connectionPlayers.clear();
    playerConnections.clear();
    versionAccepted.clear();
    joinDeadlines.clear();
    seatKeys.clear();
    connectionKeys.clear();
    seatWaits.clear();
    allowances.clear();
    // The connections' warning throttles stay: a packet being handled may be logging through one,
    // and each new peer's Connected event starts its own anew.
    ferun::network::tcp::Server::stop();
    ferun::network::RemoveServerInfoMessage removal;
    removal.receiverID = ferun::network::tcp::Client::masterServerSlot;
    getTCP().getClient().getListeners().send(removal);
}

void Server::sayFarewell()
{
    {
        Lock lock = this->lock();
        std::vector<ferun::network::tcp::ConnectionSummary> open;
        listConnections(lock, open);
        if (open.empty()) {
            return;
        }
    }
    // The game ends here, not the connection by a fault: each client shows why it is back in the
    // menus. Written before the connections close, within the layer's bound for a peer that does
    // not read.
    ferun::core::Packet packet;
    LeaveMessage(this, -1, LeaveMessage::hostLeft).serialize(packet);
    ferun::network::tcp::Communicator::send(MessageID::leave, std::move(packet), -1);
    flushAndWait();
}

void Server::getServerInfo(ferun::network::ServerInfoMessage& out) const
{
    const world::parameter::WorldParameters& parameters = world.getWorldParameters();
    const ferun::core::Language& language = world.getLanguage();
    out.receiverID = ferun::network::tcp::Client::masterServerSlot;
    out.activeMods = parameters.mods;
    out.address = address;
    out.connectionIDOnRelay = connectionIDOnRelay;
    out.projectName = projectName;
    out.name = parameters.gameName;
    out.humanPlayerCount = 0;
    out.humanPlayersMax = 0;
    out.playerNames.clear();
    world.getPlayerManager().forEach([&](const world::Player& player) {
        if (player.isNeutral()) {
            return;
        }
        ++out.humanPlayersMax;
        if (player.isHuman()) {
            ++out.humanPlayerCount;
        }
        std::string prefix;
        if (player.isDisconnected() && !player.isSpectator()) {
            prefix = "[" + language.get("GUI/Disconnected", true) + "] ";
        } else if (player.isSpectator() && player.isHuman()) {
            prefix = "[" + language.get("Factions/Spectator", true) + "] ";
        }
        out.playerNames.push_back(prefix + player.getName());
    });
    out.port = world.getConfiguration().getUnsignedInt("Network/ListenPort");
    out.turn = parameters.getTurn();
    out.version = ferun::core::Version::getRunning();
    out.visibility = static_cast<std::int32_t>(parameters.getGameVisibilities().getActiveID());
    out.worldDataChecksum = world.getDataChecksum();
}

void Server::publishServerInfo()
{
    {
        Lock lock = this->lock();
        if (!isAcceptorOpen(lock)) {
            return;
        }
    }
    ferun::network::ServerInfoMessage info;
    getServerInfo(info);
    // The platform lobbies already open carry the same record to friends.
    eos::Matchmaking* onlineLobbies = findOnlineServicesLobbies();
    steam::Matchmaking* storeLobbies = findStoreLobbies();
    const bool onlineOpen = onlineLobbies != nullptr && !onlineLobbies->getLobbyID().empty();
    const bool storeOpen = storeLobbies != nullptr && storeLobbies->getLobbyID() != 0;
    if (onlineOpen || storeOpen) {
        const ferun::network::ServerInfoMessage::LobbyData data = info.getLobbyData();
        if (onlineOpen) {
            onlineLobbies->setLobbyData(data);
        }
        if (storeOpen) {
            storeLobbies->setLobbyData(data);
        }
    }
    getTCP().getClient().getListeners().send(info);
}

void Server::createMatchmakingLobby(const ferun::network::CreateMatchmakingLobbyMessage& message)
{
    connectionIDOnRelay = message.connectionIDOnRelay;
    address = message.address;
    if (eos::Matchmaking* lobbies = findOnlineServicesLobbies(); lobbies != nullptr && lobbies->getLobbyID().empty()) {
        const eos::User* user = distribution->getEOS().getUser();
        if (user != nullptr && user->isLoggedIn()) {
            lobbies->createLobby(getLobbyVisibility(), getLobbyMembersMax());
        }
    }
    if (steam::Matchmaking* lobbies = findStoreLobbies(); lobbies != nullptr && lobbies->getLobbyID() == 0) {
        lobbies->createLobby(getLobbyVisibility(), static_cast<int>(std::min<unsigned>(
                                                       getLobbyMembersMax(), std::numeric_limits<int>::max())));
    }
}

void Server::setDistribution(ferun::distribution::Distribution* platforms)
{
    ferun::distribution::eos::MatchmakingListener::clearFromListeners();
    ferun::distribution::steam::MatchmakingListener::clearFromListeners();
    ferun::distribution::eos::UserListener::clearFromListeners();
    distribution = platforms;
    if (eos::Matchmaking* lobbies = findOnlineServicesLobbies()) {
        lobbies->getListeners().add(static_cast<eos::MatchmakingListener&>(*this));
    }
    if (distribution != nullptr && distribution->getEOS().isInitialized() && distribution->getEOS().getUser() != nullptr) {
        distribution->getEOS().getUser()->getListeners().add(static_cast<eos::UserListener&>(*this));
    }
    if (steam::Matchmaking* lobbies = findStoreLobbies()) {
        lobbies->getListeners().add(static_cast<steam::MatchmakingListener&>(*this));
    }
}

eos::Matchmaking* Server::findOnlineServicesLobbies() const
{
    return distribution != nullptr && distribution->getEOS().isInitialized() ? distribution->getEOS().getMatchmaking()
                                                                              : nullptr;
}

steam::Matchmaking* Server::findStoreLobbies() const
{
    return distribution != nullptr && distribution->getSteam().isInitialized() ? distribution->getSteam().getMatchmaking()
                                                                                : nullptr;
}

ferun::distribution::LobbyVisibility Server::getLobbyVisibility() const
{
    // The option's ids are the visibilities' numbers; one the platforms do not know keeps the
    // lobby among friends.
    const auto id = static_cast<std::int32_t>(world.getWorldParameters().getGameVisibilities().getActiveID());
    return id >= 0 && id <= static_cast<std::int32_t>(ferun::distribution::LobbyVisibility::Public)
               ? static_cast<ferun::distribution::LobbyVisibility>(id)
               : ferun::distribution::LobbyVisibility::FriendsOnly;
}

std::uint32_t Server::getLobbyMembersMax() const
{
    return world.getConfiguration().getUnsignedInt("Network/ListenMaxClients");
}

void Server::onMessage(const eos::MatchmakingLobbyCreatedMessage&)
{
    if (eos::Matchmaking* lobbies = findOnlineServicesLobbies()) {
        lobbies->setLobbyVisibility(getLobbyVisibility());
        lobbies->setLobbyData(hostedGameLobbyData(*this));
    }
}

void Server::onMessage(const steam::MatchmakingLobbyCreatedMessage&)
{
    if (steam::Matchmaking* lobbies = findStoreLobbies()) {
        lobbies->setLobbyVisibility(getLobbyVisibility());
        lobbies->setLobbyData(hostedGameLobbyData(*this));
    }
}

void Server::onMessage(const eos::UserLogInSucceededMessage&)
{
    // The master server's request came while the log-in was still on its way.
    if (eos::Matchmaking* lobbies = findOnlineServicesLobbies(); lobbies != nullptr && !address.empty()) {
        lobbies->createLobby(getLobbyVisibility(), getLobbyMembersMax());
    }
}

void Server::addToListeners()
{
    world.getActionManager().getListeners().add(static_cast<world::action::ActionManagerListener&>(*this));
    world.getQuestManager().getListeners().add(static_cast<world::quest::QuestListener&>(*this));
    world.getBuildingGroupManager().getListeners().add(static_cast<world::BuildingGroupListener&>(*this));
    world.getBuildingManager().getListeners().add(static_cast<world::BuildingListener&>(*this));
    world.getCityManager().getListeners().add(static_cast<world::CityListener&>(*this));
    world.getFeatureManager().getListeners().add(static_cast<world::FeatureListener&>(*this));
    world.getItemManager().getListeners().add(static_cast<world::ItemListener&>(*this));
    world.getNotificationManager().getListeners().add(static_cast<world::NotificationListener&>(*this));
    world.getPlayerManager().getListeners().add(static_cast<world::PlayerListener&>(*this));
    world.getTileManager().getListeners().add(static_cast<world::TileListener&>(*this));
    world.getTraitManager().getListeners().add(static_cast<world::TraitListener&>(*this));
    world.getUnitManager().getListeners().add(static_cast<world::UnitListener&>(*this));
    world.getWeaponManager().getListeners().add(static_cast<world::WeaponListener&>(*this));
}

void Server::removeFromListeners()
{
    world.getActionManager().getListeners().remove(static_cast<world::action::ActionManagerListener&>(*this));
    world.getQuestManager().getListeners().remove(static_cast<world::quest::QuestListener&>(*this));
    world.getBuildingGroupManager().getListeners().remove(static_cast<world::BuildingGroupListener&>(*this));
    world.getBuildingManager().getListeners().remove(static_cast<world::BuildingListener&>(*this));
    world.getCityManager().getListeners().remove(static_cast<world::CityListener&>(*this));
    world.getFeatureManager().getListeners().remove(static_cast<world::FeatureListener&>(*this));
    world.getItemManager().getListeners().remove(static_cast<world::ItemListener&>(*this));
    world.getNotificationManager().getListeners().remove(static_cast<world::NotificationListener&>(*this));
    world.getPlayerManager().getListeners().remove(static_cast<world::PlayerListener&>(*this));
    world.getTileManager().getListeners().remove(static_cast<world::TileListener&>(*this));
    world.getTraitManager().getListeners().remove(static_cast<world::TraitListener&>(*this));
    world.getUnitManager().getListeners().remove(static_cast<world::UnitListener&>(*this));
    world.getWeaponManager().getListeners().remove(static_cast<world::WeaponListener&>(*this));
}

std::int32_t Server::getConnectionID(std::uint32_t playerID) const
{
    const auto found = playerConnections.find(playerID);
    return found != playerConnections.end() ? found->second : -1;
}

std::uint32_t Server::getPlayerID(std::int32_t connectionID) const
{
    const auto found = connectionPlayers.find(connectionID);
    return found != connectionPlayers.end() ? found->second : everyPlayer;
}

bool Server::hasRecipient(std::uint32_t playerID) const
{
    return playerID == everyPlayer ? !playerConnections.empty() : getConnectionID(playerID) >= 0;
}

void Server::send(std::uint16_t messageID, const ferun::core::Packet& packet, std::uint32_t playerID)
{
    if (!hasRecipient(playerID)) {
        return;
    }
    // The one copy of the body: the id goes in front of it in the same buffer.
    ferun::network::Packet whole(messageID, -1, -1);
    const ferun::core::PacketBuffer& body = packet.getData();
    whole.getData().reserve(2 + body.size());
    whole.getData().insert(whole.getData().end(), body.begin(), body.end());
    send(std::move(whole), playerID);
}

void Server::send(ferun::network::Packet&& packet, std::uint32_t playerID)
{
    if (!hasRecipient(playerID)) {
        return;
    }
    const SharedPacket shared = share(std::move(packet));
    if (playerID == everyPlayer) {
        for (const auto& [player, connection] : playerConnections) {
            ferun::network::tcp::Communicator::send(shared, connection);
        }
        return;
    }
    ferun::network::tcp::Communicator::send(shared, getConnectionID(playerID));
}

// -- Dispatch --

void Server::process(ferun::network::Packet& packet)
{
    // What a peer's packets make the host warn about is written once in a while, with the count
    // held back: one peer's stream of broken requests cannot fill the host's log.
    const std::int32_t sender = packet.getSenderID();
    const ferun::core::WarningThrottle::Scope warnings(
        peerWarnings.try_emplace(sender, "Connection " + std::to_string(sender) + ": ").first->second);
    // Whatever a client's bytes make a message do, the frame loop goes on: the packet is dropped.
    try {
        dispatch(packet);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(getLogPrefix() + " Dropped message " + std::to_string(packet.getID()) + " from connection " +
                          std::to_string(packet.getSenderID()) + ": " + exception.what());
    }
}

void Server::dispatch(ferun::network::Packet& packet)
{
    world::Serializer& serializer = world.getSerializer();
    serializer.setSenderConnectionID(packet.getSenderID());
    serializer.setSenderPlayerID(static_cast<std::int32_t>(getPlayerID(packet.getSenderID())));
    if (!packet.hasID()) {
        ferun::network::tcp::Server::process(packet);
        return;
    }
    if (!isWithinRate(packet)) {
        return;
    }
    switch (packet.getID()) {
    case MessageID::join:
        dispatchSession<JoinMessage>(packet);
        return;
    case MessageID::version:
        dispatchSession<VersionMessage>(packet);
        return;
    case MessageID::ready:
        dispatchSession<ReadyMessage>(packet);
        return;
    case MessageID::sendChat:
        dispatchSession<SendChatMessage>(packet);
        return;
    // The players' commands: each applies for the sender's own seat and what it owns. An item
    // put into a unit by a peer's word (addItem) is never taken, and falls to the default below.
    case MessageID::buyItem:
        dispatchSession<BuyItemMessage>(packet);
        return;
    case MessageID::claimItem:
        dispatchSession<ClaimItemMessage>(packet);
        return;
    case MessageID::disableBuilding:
        dispatchSession<DisableBuildingMessage>(packet);
        return;
    case MessageID::enableBuilding:
        dispatchSession<EnableBuildingMessage>(packet);
        return;
    case MessageID::executeQueuedOrders:
        dispatchSession<ExecuteQueuedOrdersMessage>(packet);
        return;
    case MessageID::levelUpAction:
        dispatchSession<LevelUpActionMessage>(packet);
        return;
    case MessageID::moveCargo:
        dispatchSession<MoveCargoMessage>(packet);
        return;
    case MessageID::moveItem:
        dispatchSession<MoveItemMessage>(packet);
        return;
    case MessageID::pauseTurnTimer:
        dispatchSession<PauseTurnTimerMessage>(packet);
        return;
    case MessageID::removeItem:
        dispatchSession<RemoveItemMessage>(packet);
        return;
    case MessageID::sellItem:
        dispatchSession<SellItemMessage>(packet);
        return;
    case MessageID::setPlayerColor:
        dispatchSession<SetPlayerColorMessage>(packet);
        return;
    case MessageID::setPlayerDifficulty:
        dispatchSession<SetPlayerDifficultyMessage>(packet);
        return;
    case MessageID::setPlayerFaction:
        dispatchSession<SetPlayerFactionMessage>(packet);
        return;
    case MessageID::setPlayerName:
        dispatchSession<SetPlayerNameMessage>(packet);
        return;
    case MessageID::setPlayerTeam:
        dispatchSession<SetPlayerTeamMessage>(packet);
        return;
    case MessageID::setResearchQueue:
        dispatchSession<SetResearchQueueMessage>(packet);
        return;
    case MessageID::setUnitName:
        dispatchSession<SetUnitNameMessage>(packet);
        return;
    case MessageID::surrender:
        dispatchSession<SurrenderMessage>(packet);
        return;
    case MessageID::toggleEnabledAction:
        dispatchSession<ToggleEnabledActionMessage>(packet);
        return;
    case MessageID::unpauseTurnTimer:
        dispatchSession<UnpauseTurnTimerMessage>(packet);
        return;
    case MessageID::buildingGroupExecuteOrder:
        dispatchOrder<world::BuildingGroupExecuteOrderMessage>(packet, world.getBuildingGroupManager());
        return;
    case MessageID::buildingGroupOrderCanceled:
        dispatchOrder<world::BuildingGroupOrderCanceledMessage>(packet, world.getBuildingGroupManager());
        return;
    case MessageID::buildingGroupOrderEnqueued:
        dispatchOrder<world::BuildingGroupOrderEnqueuedMessage>(packet, world.getBuildingGroupManager());
        return;
    case MessageID::cityOrderCanceled:
        dispatchOrder<world::CityOrderCanceledMessage>(packet, world.getCityManager());
        return;
    case MessageID::cityOrderEnqueued:
        dispatchOrder<world::CityOrderEnqueuedMessage>(packet, world.getCityManager());
        return;
    case MessageID::playerExecuteOrder:
        dispatchOrder<world::PlayerExecuteOrderMessage>(packet, world.getPlayerManager());
        return;
    case MessageID::playerOrderCanceled:
        dispatchOrder<world::PlayerOrderCanceledMessage>(packet, world.getPlayerManager());
        return;
    case MessageID::playerOrderEnqueued:
        dispatchOrder<world::PlayerOrderEnqueuedMessage>(packet, world.getPlayerManager());
        return;
    case MessageID::unitExecuteOrder:
        dispatchOrder<world::UnitExecuteOrderMessage>(packet, world.getUnitManager());
        return;
    case MessageID::unitOrderCanceled:
        dispatchOrder<world::UnitOrderCanceledMessage>(packet, world.getUnitManager());
        return;
    case MessageID::unitOrderEnqueued:
        dispatchOrder<world::UnitOrderEnqueuedMessage>(packet, world.getUnitManager());
        return;
    case ferun::network::MessageID::pingReply:
        // Only the answer to a ping of ours counts: a stream of them would reach every client.
        if (measurePingReply(packet)) {
            world::Player* player = nullptr;
            {
                Lock lock = this->lock();
                if (packet.getSenderID() >= 0) {
                    const ferun::network::tcp::Connection* connection =
                        getConnection(lock, static_cast<std::uint32_t>(packet.getSenderID()));
                    const std::uint32_t playerID = getPlayerID(packet.getSenderID());
                    if (connection != nullptr && playerID != everyPlayer) {
                        player = world.getPlayerManager().find(playerID);
                        if (player != nullptr) {
                            player->setPing(connection->getLastPing());
                        }
                    }
                }
            }
            if (player != nullptr) {
                world.getPlayerManager().getListeners().send(world::PlayerPingUpdatedMessage(*player, world));
            }
        }
        return;
    default:
        // The engine's own ids, and everything a client may not send (the other direction, 68,
        // ids past the last), which the engine drops.
        ferun::network::tcp::Server::process(packet);
        return;
    }
}

Server::Allowance::Allowance(const Rates& rates)
    : chat(rates.chat.perSecond, rates.chat.burst), ready(rates.ready.perSecond, rates.ready.burst),
      seatSettings(rates.seatSettings.perSecond, rates.seatSettings.burst),
      turnTimer(rates.turnTimer.perSecond, rates.turnTimer.burst)
{
}

bool Server::isWithinRate(const ferun::network::Packet& packet)
{
    // The messages whose every copy the host sends on to every player: from one peer, a few a
    // second are taken, the others dropped before anything is read or sent.
    const char* kind = nullptr;
    ferun::core::TokenBucket Allowance::*bucket = nullptr;
    std::uint8_t bit = 0;
    switch (packet.getID()) {
    case MessageID::sendChat:
        kind = "chat lines";
        bucket = &Allowance::chat;
        bit = 1;
        break;
    case MessageID::ready:
        kind = "ready flags";
        bucket = &Allowance::ready;
        bit = 2;
        break;
    case MessageID::setPlayerName:
    case MessageID::setPlayerColor:
    case MessageID::setPlayerTeam:
    case MessageID::setPlayerDifficulty:
    case MessageID::setPlayerFaction:
        kind = "seat settings";
        bucket = &Allowance::seatSettings;
        bit = 4;
        break;
    case MessageID::pauseTurnTimer:
    case MessageID::unpauseTurnTimer:
        kind = "turn timer switches";
        bucket = &Allowance::turnTimer;
        bit = 8;
        break;
    default:
        return true;
    }
    Allowance& allowance = allowances.try_emplace(packet.getSenderID(), rates).first->second;
    ferun::core::TokenBucket& rate = allowance.*bucket;
    if (rate.take(std::chrono::steady_clock::now())) {
        return true;
    }
    if ((allowance.logged & bit) == 0) {
        allowance.logged = static_cast<std::uint8_t>(allowance.logged | bit);
        ferun::core::logger.log(getLogPrefix() + " Connection " + std::to_string(packet.getSenderID()) + " sends " +
                                kind + " faster than " + ferun::core::formatDecimal(rate.getRate(), 1, true) +
                                " a second; those beyond are dropped.");
    }
    return false;
}

template <typename M>
void Server::dispatchSession(ferun::network::Packet& packet)
{
    M message(this, -1);
    message.deserialize(packet);
    // A body that ends early has applied nothing (the packet logged it); it is not published.
    if (packet.isValid()) {
        getSessionListeners().send(message);
    }
}

template <typename M, typename Manager>
void Server::dispatchOrder(ferun::network::Packet& packet, Manager& manager)
{
    M message(world);
    message.deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    // The sender must play the actor, and the action must be the actor's own: a request for
    // anything else is ignored without an answer. Only an order that was carried out is
    // published: the local listeners read the actor of every order message they hear.
    // As on the host's own screen, orders and cancels count only in the turn of the sender's
    // group: an order queued in another group's turn would carry that group and run in its turn.
    const std::uint32_t senderID = getPlayerID(world.getSerializer().getSenderConnectionID());
    const world::Player* sender = senderID != everyPlayer ? world.getPlayerManager().find(senderID) : nullptr;
    if (sender == nullptr || !sender->canAct() || !message.isAllowedFor(*sender)) {
        return;
    }
    applyOrder(message);
    manager.getListeners().send(message);
}

// -- The hand-shake --

void Server::checkVersion(std::int32_t connectionID, const ferun::core::Version& version)
{
    if (version.isCurrent()) {
        versionAccepted.insert(connectionID);
        return;
    }
    versionAccepted.erase(connectionID);
    ferun::core::logger.log("Incompatible version " + version.getString() + ".");
    refuse(connectionID, LeaveMessage::incompatibleVersion);
}

void Server::refuseJoin(std::int32_t connectionID, const std::string& reason)
{
    if (connectionID < 0 || connectionPlayers.contains(connectionID) || pendingConnections.contains(connectionID)) {
        return;
    }
    refuse(connectionID, reason);
}

void Server::refuse(std::int32_t connectionID, const std::string& reason)
{
    // The refusal ends the connection once it is written, within the layer's own bound.
    joinDeadlines.erase(connectionID);
    getSessionListeners().send(LeaveMessage(this, connectionID, reason));
}

const char* Server::getPassSuffix(Pass pass)
{
    switch (pass) {
    case Pass::matchedName:
        return " (matched name) ...";
    case Pass::freeNotLost:
        return " (free slot, not lost) ...";
    case Pass::freeLost:
        break;
    }
    return " (free slot, lost) ...";
}

world::Player* Server::findSlot(std::uint32_t firstID, Pass pass, const std::string& name) const
{
    const auto& players = world.getPlayerManager().getEntities();
    for (std::size_t id = firstID; id < players.size(); ++id) {
        world::Player* player = players[id];
        // A seat whose player was given a key waits for that player.
        if (player == nullptr || player->isHuman() || player->isNeutral() || seatKeys.contains(player->getID())) {
            continue;
        }
        // A name matches as the seat was given it: "Ann" is the seat "Ann (2)" that this join
        // under "Ann" would have been given.
        const bool named = pass == Pass::matchedName &&
                           (player->getName() == name || claimName(name, player->getID()) == player->getName());
        if (named || (pass == Pass::freeNotLost && !player->isLost()) || pass == Pass::freeLost) {
            return player;
        }
    }
    return nullptr;
}

void Server::hold(std::int32_t connectionID, std::uint32_t playerID)
{
    joinDeadlines.erase(connectionID);
    connectionPlayers[connectionID] = playerID;
    playerConnections[playerID] = connectionID;
    // A seated peer keeps its slot when the table is full.
    admitPeer(connectionID);
}

std::string Server::makeSeatKey()
{
    unsigned char bytes[ferun::core::limits::seatKeyBytes] = {};
    std::size_t filled = 0;
    while (filled < sizeof(bytes)) {
        const ssize_t got = ::getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // The system's generator is always there on the kernels the game runs on; the
            // device is its older door.
            std::random_device device;
            for (unsigned char& byte : bytes) {
                byte = static_cast<unsigned char>(device());
            }
            filled = sizeof(bytes);
        }
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    key.reserve(ferun::core::limits::seatKeyLength);
    for (const unsigned char byte : bytes) {
        key += digits[byte >> 4];
        key += digits[byte & 0x0F];
    }
    return key;
}

world::Player* Server::findKeySeat(const std::string& seatKey) const
{
    if (seatKey.size() != ferun::core::limits::seatKeyLength) {
        return nullptr;
    }
    for (const auto& [playerID, key] : seatKeys) {
        // Every byte compared, wherever the first difference is.
        unsigned char difference = 0;
        for (std::size_t index = 0; index < key.size(); ++index) {
            difference = static_cast<unsigned char>(difference | (key[index] ^ seatKey[index]));
        }
        // The host's own seat is never a joining peer's, a key from a loaded game's seat aside.
        world::Player* player = playerID != 0 ? world.getPlayerManager().find(playerID) : nullptr;
        if (difference == 0 && key.size() == seatKey.size() && player != nullptr && !player->isNeutral()) {
            return player;
        }
    }
    return nullptr;
}

void Server::takeOverSeat(std::int32_t connectionID, world::Player& player)
{
    const std::int32_t previous = getConnectionID(player.getID());
    if (previous < 0 || previous == connectionID) {
        return;
    }
    ferun::core::logger.log("Connection " + std::to_string(connectionID) + " takes player " +
                            std::to_string(player.getID()) + " back from connection " + std::to_string(previous) + ".");
    // Its Disconnected event later finds no seat: the seat stays its key holder's throughout.
    connectionPlayers.erase(previous);
    playerConnections.erase(player.getID());
    connectionKeys.erase(previous);
    disconnect(previous);
}

std::string Server::claimName(const std::string& requested, std::uint32_t playerID) const
{
    return PlayerName::makeUnique(requested, world.getPlayerManager(), playerID);
}

void Server::join(std::int32_t connectionID, const std::string& userName, const std::string& seatKey)
{
    // A second join would take a second seat for one connection.
    if (connectionID < 0 || connectionPlayers.contains(connectionID) || pendingConnections.contains(connectionID)) {
        return;
    }
    // Before the version check the peer may speak another protocol: it learns that it does.
    if (!versionAccepted.contains(connectionID)) {
        ferun::core::logger.log("Connection " + std::to_string(connectionID) + " asked for a seat before its version.");
        refuse(connectionID, LeaveMessage::incompatibleVersion);
        return;
    }
    std::string address;
    std::uint16_t port = 0;
    {
        Lock lock = this->lock();
        const ferun::network::tcp::Connection* connection =
            getConnection(lock, static_cast<std::uint32_t>(connectionID));
        if (connection == nullptr) {
            return;
        }
        address = connection->getRemoteAddress();
        port = connection->getRemotePort();
    }

    // A seat takes a name: without one nobody could tell the player in the chat or the seats.
    // The name is matched and given as the seat shows it.
    const std::string name = PlayerName::bound(userName);
    if (name.empty()) {
        ferun::core::logger.log("Connection " + std::to_string(connectionID) + " asked for a seat without a name.");
        refuse(connectionID, LeaveMessage::nameRequired);
        return;
    }

    // A seat that waited too long for its key is open to this join like any free one.
    releaseExpiredSeats(std::chrono::steady_clock::now());
    // The holder of a seat's key takes that seat back first, whoever plays it meanwhile; the
    // host's own seat (0) is never offered to a joining peer.
    world::Player* player = findKeySeat(seatKey);
    Pass chosen = Pass::matchedName;
    if (player != nullptr) {
        takeOverSeat(connectionID, *player);
        ferun::core::logger.log("Assigning connection " + std::to_string(connectionID) + " to player " +
                                std::to_string(player->getID()) + " (matched key) ...");
    } else {
        for (const Pass pass : {Pass::matchedName, Pass::freeNotLost, Pass::freeLost}) {
            player = findSlot(1, pass, name);
            if (player != nullptr) {
                chosen = pass;
                break;
            }
        }
        if (player == nullptr) {
            ferun::core::logger.log("No free slots.");
            refuse(connectionID, LeaveMessage::noFreeSlots);
            return;
        }
        ferun::core::logger.log("Assigning connection " + std::to_string(connectionID) + " to player " +
                                std::to_string(player->getID()) + getPassSuffix(chosen));
    }
    const std::uint32_t playerID = player->getID();
    hold(connectionID, playerID);
    seatWaits.erase(playerID);
    world.getSerializer().setSenderPlayerID(static_cast<std::int32_t>(playerID));
    // The seat's key goes to its player alone: while it exists only its holder takes the seat.
    std::string& key = seatKeys[playerID];
    if (key.empty()) {
        key = makeSeatKey();
    }
    connectionKeys[connectionID] = key;

    const auto recipient = static_cast<std::int32_t>(playerID);
    ferun::core::Listeners<brennix::network::CommunicatorListener>& listeners = getSessionListeners();
    listeners.send(AcceptMessage(this, recipient, key));
    listeners.send(SetControllerIDMessage(this, recipient, playerID));
    listeners.send(
        SetAnimationSpeedMessage(this, recipient, world.getConfiguration().getFloat("General/AnimationSpeed")));

    // The log names the player as every screen does: by the name the seat was given.
    player->setName(claimName(name, playerID));
    ferun::core::logger.log("Player " + std::to_string(playerID) + " \"" + player->getName() + "\" (" + address + ":" +
                            std::to_string(port) + ") has joined.");
    player->setDisconnected(false);
    player->setHuman(true);
    player->setComputer(false);
    player->updateTurnGroup();
    announcePlatformLobbies(recipient);
    listeners.send(EnterGameLobbyMessage(this, recipient));

    world::PlayerManager& players = world.getPlayerManager();
    if (world.isLive()) {
        // A late join: the newcomer gets the running game whole, then waits for its group's turn.
        player->setTurnEnded(player->isLost() || players.getCurrentTurnGroup() != player->getTurnGroup());
        ferun::core::Packet empty;
        send(MessageID::showLoadScreen, empty, playerID);
        // Encoded straight into the packet the connection writes: the world is held once.
        ferun::network::Packet whole(MessageID::worldCreated, -1, -1);
        world::WorldCreatedMessage(world).serialize(whole);
        send(std::move(whole), playerID);
        ferun::core::Packet timer;
        world::TurnTimerUpdatedMessage(world).serialize(timer);
        send(MessageID::turnTimerUpdated, timer, playerID);
    } else {
        player->setTurnEnded(false);
        player->setDifficulty(2);
    }
    players.getListeners().send(world::PlayerUpdatedMessage(*player, world));

    players.forEach([&](const world::Player& other) {
        if (other.getID() != playerID) {
            listeners.send(AnnounceMessage(this, static_cast<std::int32_t>(other.getID()), "Messages/PlayerJoined",
                                           {player->getName()}));
        }
    });
    publishServerInfo();
}

void Server::announcePlatformLobbies(std::int32_t recipient)
{
    // The newcomer joins the host's lobbies, which its friends can then follow it into.
    if (const eos::Matchmaking* lobbies = findOnlineServicesLobbies(); lobbies != nullptr && !lobbies->getLobbyID().empty()) {
        getSessionListeners().send(EOSMatchmakingLobbyMessage(this, recipient));
    }
    if (const steam::Matchmaking* lobbies = findStoreLobbies(); lobbies != nullptr && lobbies->getLobbyID() != 0) {
        getSessionListeners().send(SteamMatchmakingLobbyMessage(this, recipient));
    }
}

// -- Engine events --

void Server::onMessage(const ferun::network::ConnectedMessage& message)
{
    ferun::core::logger.log("Player connected.");
    if (message.senderID < 0) {
        return;
    }
    // A new peer in the slot: the warnings of the one before it are not held against it.
    peerWarnings.erase(message.senderID);
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const std::chrono::steady_clock::duration timeout = getTCP().getSettings().joinTimeout;
    // A time-out too long for the clock never ends.
    joinDeadlines[message.senderID] = timeout > std::chrono::steady_clock::time_point::max() - now
                                          ? std::chrono::steady_clock::time_point::max()
                                          : now + timeout;
}

void Server::afterReceiveStep()
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    dropPeersWithoutSeat(now);
    releaseExpiredSeats(now);
}

void Server::forgetSeatKey(std::uint32_t playerID)
{
    seatKeys.erase(playerID);
    seatWaits.erase(playerID);
}

void Server::releaseSeat(std::uint32_t playerID)
{
    if (!seatWaits.contains(playerID)) {
        return;
    }
    ferun::core::logger.log("The host frees player " + std::to_string(playerID) + "'s seat for the next join.");
    forgetSeatKey(playerID);
    // The screens that offered to free it show it free.
    if (world::Player* player = world.getPlayerManager().find(playerID)) {
        world.getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(*player, world));
    }
}

void Server::releaseExpiredSeats(std::chrono::steady_clock::time_point now)
{
    // The common case: nobody waits.
    if (seatWaits.empty()) {
        return;
    }
    std::vector<std::uint32_t> expired;
    for (const auto& [playerID, until] : seatWaits) {
        if (until <= now) {
            expired.push_back(playerID);
        }
    }
    for (const std::uint32_t playerID : expired) {
        ferun::core::logger.log("Player " + std::to_string(playerID) +
                                "'s seat waited its time for its key; it is free for the next join.");
        forgetSeatKey(playerID);
        if (world::Player* player = world.getPlayerManager().find(playerID)) {
            world.getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(*player, world));
        }
    }
}

void Server::dropPeersWithoutSeat(std::chrono::steady_clock::time_point now)
{
    // The common case, without the lock: nobody is due.
    const auto due = [now](const auto& entry) { return entry.second <= now; };
    if (std::none_of(joinDeadlines.begin(), joinDeadlines.end(), due)) {
        return;
    }
    std::vector<std::int32_t> overdue;
    {
        Lock lock = this->lock();
        if (!isDispatching(lock)) {
            return;
        }
        for (const auto& [connectionID, deadline] : joinDeadlines) {
            if (deadline > now) {
                continue;
            }
            const ferun::network::tcp::Connection* connection =
                getConnection(lock, static_cast<std::uint32_t>(connectionID));
            overdue.push_back(connectionID);
            if (connection != nullptr) {
                ferun::core::logger.log("Connection " + std::to_string(connectionID) + " (" +
                                        connection->getRemoteAddress() + ":" +
                                        std::to_string(connection->getRemotePort()) +
                                        ") has taken no seat in time; closing it.");
            }
        }
    }
    for (const std::int32_t connectionID : overdue) {
        joinDeadlines.erase(connectionID);
        disconnect(connectionID);
    }
}

void Server::onMessage(const ferun::network::DisconnectedMessage& message)
{
    ferun::core::logger.log("Player disconnected.");
    const std::int32_t connectionID = message.senderID;
    versionAccepted.erase(connectionID);
    joinDeadlines.erase(connectionID);
    connectionKeys.erase(connectionID);
    allowances.erase(connectionID);
    // The slot's next connection is another peer: it must not inherit the seat this one waited for.
    pendingConnections.erase(connectionID);
    const std::uint32_t playerID = getPlayerID(connectionID);
    if (playerID == everyPlayer) {
        return;
    }
    connectionPlayers.erase(connectionID);
    playerConnections.erase(playerID);
    world::Player* player = world.getPlayerManager().find(playerID);
    if (player == nullptr) {
        return;
    }
    const std::string name = player->getName();
    player->setHuman(false);
    player->setComputer(true);
    player->updateTurnGroup();
    world::parameter::WorldParameters& parameters = world.getWorldParameters();
    if (world.isLive()) {
        player->setDisconnected(true);
        // The seat waits for its key's holder, for a while: a stranger who took it and left
        // locks it no longer than that.
        if (seatKeys.contains(playerID)) {
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            seatWaits[playerID] = seatKeyWait > std::chrono::steady_clock::time_point::max() - now
                                      ? std::chrono::steady_clock::time_point::max()
                                      : now + seatKeyWait;
        }
        if (player->isSpectator()) {
            player->updateName();
        } else {
            player->setComputer(parameters.aiControlDisconnectedPlayers);
            player->updateTurnGroup();
        }
    } else {
        // A lobby seat its player left is free again for anyone; a running game's waits for its
        // key's holder.
        forgetSeatKey(playerID);
        player->updateName();
        player->setDifficulty(parameters.getDifficulties().getActiveID());
    }
    world.getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(*player, world));
    getSessionListeners().send(AnnounceMessage(this, -1, "Messages/PlayerLeft", {name}));
    publishServerInfo();
}

// -- Slot assignment --

void Server::onMessage(const world::WorldCreatedMessage&) { assignConnections(); }

void Server::assignConnections()
{
    world::PlayerManager& players = world.getPlayerManager();
    const bool aiControlDisconnected = world.getWorldParameters().aiControlDisconnectedPlayers;
    players.forEach([&](world::Player& player) {
        if (player.getID() == 0 || playerConnections.contains(player.getID())) {
            return;
        }
        player.setComputer(player.isSpectator() || !player.isDisconnected() || aiControlDisconnected);
        player.updateTurnGroup();
        player.setHuman(false);
    });

    ferun::core::Listeners<brennix::network::CommunicatorListener>& listeners = getSessionListeners();
    for (const Pass pass : {Pass::matchedName, Pass::freeNotLost, Pass::freeLost}) {
        for (auto pending = pendingConnections.begin(); pending != pendingConnections.end();) {
            world::Player* player = findSlot(0, pass, pending->second);
            if (player == nullptr) {
                ++pending;
                continue;
            }
            const std::int32_t connectionID = pending->first;
            const std::uint32_t playerID = player->getID();
            ferun::core::logger.log("Assigning connection " + std::to_string(connectionID) + " to player " +
                                    std::to_string(playerID) + getPassSuffix(pass));
            player->setComputer(false);
            player->updateTurnGroup();
            player->setHuman(true);
            if (pass != Pass::matchedName) {
                player->setName(claimName(pending->second, playerID));
            }
            hold(connectionID, playerID);
            // The connection's key now keeps this seat of the loaded game.
            if (const auto key = connectionKeys.find(connectionID); key != connectionKeys.end()) {
                seatKeys[playerID] = key->second;
            }
            listeners.send(SetControllerIDMessage(this, static_cast<std::int32_t>(playerID), playerID));
            pending = pendingConnections.erase(pending);
        }
    }
    // Copied first: the refusal ends the connection, whose Disconnected event edits the map.
    const std::map<std::int32_t, std::string> unplaced = pendingConnections;
    for (const auto& [connectionID, name] : unplaced) {
        refuse(connectionID, LeaveMessage::noFreeSlots);
    }

    // Encoded once for every client, whatever the world's size.
    if (hasRecipient(everyPlayer)) {
        ferun::network::Packet whole(MessageID::worldCreated, -1, -1);
        world::WorldCreatedMessage(world).serialize(whole);
        send(std::move(whole), everyPlayer);
    }
    addToListeners();
    players.forEach(
        [&](world::Player& player) { players.getListeners().send(world::PlayerUpdatedMessage(player, world)); });
    pendingConnections.clear();
    publishServerInfo();
}

void Server::onMessage(const world::LoadingGameMessage&)
{
    for (const auto& [connectionID, playerID] : connectionPlayers) {
        if (const world::Player* player = world.getPlayerManager().find(playerID)) {
            pendingConnections[connectionID] = player->getName();
        }
    }
    connectionPlayers.clear();
    playerConnections.clear();
    // The loaded game's seats are others: the connections' keys are tied to them anew, and the
    // seats of players away from the old game are open to its passes by name.
    seatKeys.clear();
    seatWaits.clear();
}

void Server::onMessage(const world::SendingCreationMessagesStartedMessage&) { removeFromListeners(); }

void Server::onMessage(const world::SendingCreationMessagesCompleteMessage&)
{
    if (world.isLive()) {
        addToListeners();
    }
}

// -- Forwarding --

template <typename M>
void Server::forward(std::uint16_t messageID, const M& message, std::uint32_t playerID)
{
    // Nobody to tell (no client yet, or a seat of the host or the computer): nothing is encoded.
    if (!hasRecipient(playerID)) {
        return;
    }
    ferun::network::Packet packet(messageID, -1, -1);
    message.serialize(packet);
    send(std::move(packet), playerID);
}

template <typename M>
void Server::forwardToTwo(std::uint16_t messageID, const M& message, const world::Player& first,
                          const world::Player* second)
{
    // Once for a player on both sides.
    const std::int32_t firstConnection = getConnectionID(first.getID());
    const std::int32_t secondConnection =
        second != nullptr && second != &first ? getConnectionID(second->getID()) : -1;
    if (firstConnection < 0 && secondConnection < 0) {
        return;
    }
    ferun::network::Packet packet(messageID, -1, -1);
    message.serialize(packet);
    const SharedPacket shared = share(std::move(packet));
    for (const std::int32_t connection : {firstConnection, secondConnection}) {
        if (connection >= 0) {
            ferun::network::tcp::Communicator::send(shared, connection);
        }
    }
}

void Server::onMessage(const world::PlayerAddedMessage& message)
{
    forward(MessageID::playerAdded, message, everyPlayer);
    publishServerInfo();
}

void Server::onMessage(const world::PlayerOrderBegunMessage& message)
{
    forward(MessageID::playerOrderBegun, message, everyPlayer);
}

void Server::onMessage(const world::PlayerOrderEndedMessage& message)
{
    forward(MessageID::playerOrderEnded, message, everyPlayer);
}

void Server::onMessage(const world::PlayerPingUpdatedMessage& message)
{
    forward(MessageID::playerPingUpdated, message, everyPlayer);
}

void Server::onMessage(const world::PlayerRemovedMessage& message)
{
    forward(MessageID::playerRemoved, message, everyPlayer);
    publishServerInfo();
}

void Server::onMessage(const world::PlayerUpdatedMessage& message)
{
    forward(MessageID::playerUpdated, message, everyPlayer);
}

void Server::onMessage(const world::action::ActionAddedMessage& message)
{
    forward(MessageID::actionAdded, message, everyPlayer);
}

void Server::onMessage(const world::action::ActionRemovedMessage& message)
{
    forward(MessageID::actionRemoved, message, everyPlayer);
}

void Server::onMessage(const world::action::ActionUpdatedMessage& message)
{
    forward(MessageID::actionUpdated, message, everyPlayer);
}

void Server::onMessage(const world::quest::QuestAddedMessage& message)
{
    forward(MessageID::questAdded, message, everyPlayer);
}

void Server::onMessage(const world::quest::QuestRemovedMessage& message)
{
    forward(MessageID::questRemoved, message, everyPlayer);
}

void Server::onMessage(const world::quest::QuestStartedMessage& message)
{
    forward(MessageID::questStarted, message, everyPlayer);
}

void Server::onMessage(const world::quest::QuestUpdatedMessage& message)
{
    forward(MessageID::questUpdated, message, everyPlayer);
}

void Server::onMessage(const world::BuildingGroupAddedMessage& message)
{
    forward(MessageID::buildingGroupAdded, message, everyPlayer);
}

void Server::onMessage(const world::BuildingGroupOrderBegunMessage& message)
{
    forward(MessageID::buildingGroupOrderBegun, message, everyPlayer);
}

void Server::onMessage(const world::BuildingGroupOrderEndedMessage& message)
{
    forward(MessageID::buildingGroupOrderEnded, message, everyPlayer);
}

void Server::onMessage(const world::BuildingGroupOrderExecutedMessage& message)
{
    forward(MessageID::buildingGroupOrderExecuted, message, everyPlayer);
}

void Server::onMessage(const world::BuildingGroupRemovedMessage& message)
{
    forward(MessageID::buildingGroupRemoved, message, everyPlayer);
}

void Server::onMessage(const world::BuildingGroupUpdatedMessage& message)
{
    forward(MessageID::buildingGroupUpdated, message, everyPlayer);
}

void Server::onMessage(const world::BuildingAddedMessage& message)
{
    forward(MessageID::buildingAdded, message, everyPlayer);
}

void Server::onMessage(const world::BuildingConstructedMessage& message)
{
    forward(MessageID::buildingConstructed, message, everyPlayer);
}

void Server::onMessage(const world::BuildingRemovedMessage& message)
{
    forward(MessageID::buildingRemoved, message, everyPlayer);
}

void Server::onMessage(const world::BuildingUpdatedMessage& message)
{
    forward(MessageID::buildingUpdated, message, everyPlayer);
}

void Server::onMessage(const world::CityAddedMessage& message) { forward(MessageID::cityAdded, message, everyPlayer); }

void Server::onMessage(const world::CityFoundedMessage& message)
{
    forward(MessageID::cityFounded, message, everyPlayer);
}

void Server::onMessage(const world::CityOrderBegunMessage& message)
{
    forward(MessageID::cityOrderBegun, message, everyPlayer);
}

void Server::onMessage(const world::CityOrderEndedMessage& message)
{
    forward(MessageID::cityOrderEnded, message, everyPlayer);
}

void Server::onMessage(const world::CityPopulationChangedMessage& message)
{
    forward(MessageID::cityPopulationChanged, message, everyPlayer);
}

void Server::onMessage(const world::CityRemovedMessage& message)
{
    forward(MessageID::cityRemoved, message, everyPlayer);
}

void Server::onMessage(const world::CityUpdatedMessage& message)
{
    forward(MessageID::cityUpdated, message, everyPlayer);
}

void Server::onMessage(const world::FeatureAddedMessage& message)
{
    forward(MessageID::featureAdded, message, everyPlayer);
}

void Server::onMessage(const world::FeatureRemovedMessage& message)
{
    forward(MessageID::featureRemoved, message, everyPlayer);
}

void Server::onMessage(const world::FeatureUpdatedMessage& message)
{
    forward(MessageID::featureUpdated, message, everyPlayer);
}

void Server::onMessage(const world::ItemAddedMessage& message) { forward(MessageID::itemAdded, message, everyPlayer); }

void Server::onMessage(const world::ItemRemovedMessage& message)
{
    forward(MessageID::itemRemoved, message, everyPlayer);
}

void Server::onMessage(const world::ItemUpdatedMessage& message)
{
    forward(MessageID::itemUpdated, message, everyPlayer);
}

void Server::onMessage(const world::TileAddedMessage& message) { forward(MessageID::tileAdded, message, everyPlayer); }

void Server::onMessage(const world::TileRemovedMessage& message)
{
    forward(MessageID::tileRemoved, message, everyPlayer);
}

void Server::onMessage(const world::TileUpdatedMessage& message)
{
    forward(MessageID::tileUpdated, message, everyPlayer);
}

void Server::onMessage(const world::TraitAddedMessage& message)
{
    forward(MessageID::traitAdded, message, everyPlayer);
}

void Server::onMessage(const world::TraitRemovedMessage& message)
{
    forward(MessageID::traitRemoved, message, everyPlayer);
}

void Server::onMessage(const world::TraitUpdatedMessage& message)
{
    forward(MessageID::traitUpdated, message, everyPlayer);
}

void Server::onMessage(const world::UnitAddedMessage& message) { forward(MessageID::unitAdded, message, everyPlayer); }

void Server::onMessage(const world::UnitAttributeUpdatedMessage& message)
{
    forward(MessageID::unitAttributeUpdated, message, everyPlayer);
}

void Server::onMessage(const world::UnitOrderBegunMessage& message)
{
    forward(MessageID::unitOrderBegun, message, everyPlayer);
}

void Server::onMessage(const world::UnitOrderEndedMessage& message)
{
    forward(MessageID::unitOrderEnded, message, everyPlayer);
}

void Server::onMessage(const world::UnitPlayerUpdatedMessage& message)
{
    forward(MessageID::unitPlayerUpdated, message, everyPlayer);
}

void Server::onMessage(const world::UnitProducedMessage& message)
{
    forward(MessageID::unitProduced, message, everyPlayer);
}

void Server::onMessage(const world::UnitRemovedMessage& message)
{
    forward(MessageID::unitRemoved, message, everyPlayer);
}

void Server::onMessage(const world::UnitTraitAddedMessage& message)
{
    forward(MessageID::unitTraitAdded, message, everyPlayer);
}

void Server::onMessage(const world::UnitUpdatedMessage& message)
{
    forward(MessageID::unitUpdated, message, everyPlayer);
}

void Server::onMessage(const world::UnitUpgradeAddedMessage& message)
{
    forward(MessageID::unitUpgradeAdded, message, everyPlayer);
}

void Server::onMessage(const world::WeaponAddedMessage& message)
{
    forward(MessageID::weaponAdded, message, everyPlayer);
}

void Server::onMessage(const world::WeaponRemovedMessage& message)
{
    forward(MessageID::weaponRemoved, message, everyPlayer);
}

void Server::onMessage(const world::WeaponUpdatedMessage& message)
{
    forward(MessageID::weaponUpdated, message, everyPlayer);
}

void Server::onMessage(const world::TurnEndedMessage& message) { forward(MessageID::turnEnded, message, everyPlayer); }

void Server::onMessage(const world::TurnStartedMessage& message)
{
    forward(MessageID::turnStarted, message, everyPlayer);
}

void Server::onMessage(const world::TurnTimerUpdatedMessage& message)
{
    forward(MessageID::turnTimerUpdated, message, everyPlayer);
}

void Server::onMessage(const world::WorldDestroyedMessage& message)
{
    forward(MessageID::worldDestroyed, message, everyPlayer);
}

void Server::onMessage(const world::WorldProcessingCompleteMessage& message)
{
    forward(MessageID::worldProcessingComplete, message, everyPlayer);
}

void Server::onMessage(const world::WorldProcessingStartedMessage& message)
{
    forward(MessageID::worldProcessingStarted, message, everyPlayer);
}

void Server::onMessage(const world::WorldParametersUpdatedMessage& message)
{
    forward(MessageID::worldParametersUpdated, message, everyPlayer);
    // A lobby made before the game's visibility changed takes the new one.
    if (eos::Matchmaking* lobbies = findOnlineServicesLobbies(); lobbies != nullptr && !lobbies->getLobbyID().empty()) {
        lobbies->setLobbyVisibility(getLobbyVisibility());
    }
    if (steam::Matchmaking* lobbies = findStoreLobbies(); lobbies != nullptr && lobbies->getLobbyID() != 0) {
        lobbies->setLobbyVisibility(getLobbyVisibility());
    }
    publishServerInfo();
}

void Server::onMessage(const world::NotificationOccuredMessage<world::CityGrownNotification>& message)
{
    forward(MessageID::cityGrownNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::FeatureExploredNotification>& message)
{
    forward(MessageID::featureExploredNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::FeatureTypeDiscoveredNotification>& message)
{
    forward(MessageID::featureTypeDiscoveredNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::PlayerLostNotification>& message)
{
    forward(MessageID::playerLostNotification, message, everyPlayer);
}

void Server::onMessage(const world::NotificationOccuredMessage<world::PlayerWonEliminationNotification>& message)
{
    forward(MessageID::playerWonEliminationNotification, message, everyPlayer);
}

void Server::onMessage(const world::NotificationOccuredMessage<world::PlayerWonQuestNotification>& message)
{
    forward(MessageID::playerWonQuestNotification, message, everyPlayer);
}

void Server::onMessage(const world::NotificationOccuredMessage<world::ProductionCompletedNotification>& message)
{
    forward(MessageID::productionCompletedNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::QuestAddedNotification>& message)
{
    forward(MessageID::questAddedNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::QuestCompletedNotification>& message)
{
    forward(MessageID::questCompletedNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::QuestUpdatedNotification>& message)
{
    forward(MessageID::questUpdatedNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::RegionDiscoveredNotification>& message)
{
    forward(MessageID::regionDiscoveredNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::ResearchCompletedNotification>& message)
{
    forward(MessageID::researchCompletedNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::ResourcesGainedTileNotification>& message)
{
    forward(MessageID::resourcesGainedTileNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::ResourcesGainedUnitNotification>& message)
{
    forward(MessageID::resourcesGainedUnitNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::TileAcquiredNotification>& message)
{
    forward(MessageID::tileAcquiredNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::TileCapturedNotification>& message)
{
    const world::TileCapturedNotification& notification = message.getNotification();
    forwardToTwo(MessageID::tileCapturedNotification, message, notification.getPlayer(),
                 notification.getFormerPlayer());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitAttackedNotification>& message)
{
    const auto& notification = message.getNotification();
    forwardToTwo(MessageID::unitAttackedNotification, message, notification.getAttackerPlayer(),
                 &notification.getDefenderPlayer());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitCapturedNotification>& message)
{
    const auto& notification = message.getNotification();
    forwardToTwo(MessageID::unitCapturedNotification, message, notification.getAttackerPlayer(),
                 &notification.getPlayer());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitGainedTraitNotification>& message)
{
    forward(MessageID::unitGainedTraitNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitKilledNotification>& message)
{
    const auto& notification = message.getNotification();
    forwardToTwo(MessageID::unitKilledNotification, message, notification.getAttackerPlayer(),
                 &notification.getDefenderPlayer());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitTransformedNotification>& message)
{
    const auto& notification = message.getNotification();
    forwardToTwo(MessageID::unitTransformedNotification, message, notification.getPlayer(),
                 &notification.getNewUnitPlayer());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitTypeDiscoveredNotification>& message)
{
    forward(MessageID::unitTypeDiscoveredNotification, message, message.getNotification().getPlayer().getID());
}

void Server::onMessage(const world::NotificationOccuredMessage<world::UnitUsedActionOnNotification>& message)
{
    const auto& notification = message.getNotification();
    forwardToTwo(MessageID::unitUsedActionOnNotification, message, notification.getAttackerPlayer(),
                 &notification.getPlayer());
}

void Server::onMessage(const AcceptMessage& message)
{
    forward(MessageID::accept, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const AnnounceMessage& message)
{
    forward(MessageID::announce, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const ChatMessage& message)
{
    forward(MessageID::chat, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const EnterGameLobbyMessage& message)
{
    forward(MessageID::enterGameLobby, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const EOSMatchmakingLobbyMessage& message)
{
    forward(MessageID::eosMatchmakingLobby, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const SteamMatchmakingLobbyMessage& message)
{
    forward(MessageID::steamMatchmakingLobby, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const SetAnimationSpeedMessage& message)
{
    forward(MessageID::setAnimationSpeed, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const SetControllerIDMessage& message)
{
    forward(MessageID::setControllerID, message, static_cast<std::uint32_t>(message.getConnectionID()));
}

void Server::onMessage(const ShowLoadScreenMessage& message)
{
    forward(MessageID::showLoadScreen, message, static_cast<std::uint32_t>(message.getConnectionID()));
    removeFromListeners();
}

void Server::onMessage(const LeaveMessage& message)
{
    // A raw connection: -1 would end every player's session.
    const std::int32_t connectionID = message.getConnectionID();
    if (connectionID < 0) {
        return;
    }
    // A kicked player's seat no longer waits for it.
    if (message.getReason() == LeaveMessage::kicked) {
        forgetSeatKey(getPlayerID(connectionID));
    }
    ferun::core::Packet packet;
    message.serialize(packet);
    ferun::network::tcp::Communicator::send(MessageID::leave, std::move(packet), connectionID);
    // The connection goes once the reason is written, or at the layer's write-wait limit: a peer
    // that stops reading holds neither the frame nor its seat. What it sends meanwhile is dropped.
    disconnectAfterWrites(connectionID);
}

} // namespace brennix::network
