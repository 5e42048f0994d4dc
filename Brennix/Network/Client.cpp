#include "Brennix/Network/Client.h"

#include "Brennix/Network/AcceptMessage.h"
#include "Brennix/Network/AddItemMessage.h"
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
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/Network/RemoveItemMessage.h"
#include "Brennix/Network/SellItemMessage.h"
#include "Brennix/Network/SendChatMessage.h"
#include "Brennix/Network/Server.h"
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
#include "Brennix/World/Action/ActionManagerListener.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/NotificationListener.h"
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
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/CreateMatchmakingLobbyMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/GetServersMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/RemoveServerInfoMessage.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Network/ServersMessage.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/TCP.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace brennix::network {

Client::Client(ferun::network::tcp::TCP& tcp, world::World& world) : ferun::network::tcp::Client(tcp), world(world)
{
    ferun::network::tcp::Communicator::getListeners().add(static_cast<ferun::network::CommunicatorListener&>(*this));
    // First on its own list: the controller id is set before any later component hears of it.
    getGameListeners().add(static_cast<brennix::network::CommunicatorListener&>(*this));
}

Client::~Client()
{
    removeOrderRoles();
    getGameListeners().remove(static_cast<brennix::network::CommunicatorListener&>(*this));
    ferun::network::tcp::Communicator::getListeners().remove(static_cast<ferun::network::CommunicatorListener&>(*this));
}

std::string Client::getName() const { return "Client"; }

void Client::connect(ferun::network::tcp::ConnectParameters& parameters)
{
    world.setAuthoritative(false);
    parameters.connectionID = hostSlot;
    parameters.preferRelay = world.getConfiguration().getBool("Network/PreferRelayedData");
    connectLocked(parameters);
}

void Client::connectToMasterServer()
{
    ferun::core::Configuration& configuration = world.getConfiguration();
    const std::string host = configuration.get("Network/MasterServerAddress");
    if (host.empty()) {
        return;
    }
    unsigned int port = defaultMasterServerPort;
    if (configuration.find("Network/MasterServerPort") != nullptr) {
        port = configuration.getUnsignedInt("Network/MasterServerPort");
    }
    if (port == 0 || port > std::numeric_limits<std::uint16_t>::max()) {
        FERUN_LOG_WARNING("Master server port " + std::to_string(port) + " is out of range.");
        return;
    }
    ferun::network::tcp::Client::connectToMasterServer(host, static_cast<std::uint16_t>(port));
}

void Client::disconnectFromMasterServer() { disconnect(masterServerSlot); }

// -- Dispatch --

void Client::process(ferun::network::Packet& packet)
{
    // Whatever the bytes make a message do, the frame loop goes on: the packet is dropped.
    try {
        dispatch(packet);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(getLogPrefix() + " Dropped message " + std::to_string(packet.getID()) + " from connection " +
                          std::to_string(packet.getSenderID()) + ": " + exception.what());
    }
}

void Client::dispatch(ferun::network::Packet& packet)
{
    world::Serializer& serializer = world.getSerializer();
    serializer.setSenderConnectionID(packet.getSenderID());
    // The host's messages speak for no player.
    serializer.setSenderPlayerID(-1);
    if (!packet.hasID()) {
        ferun::network::tcp::Client::process(packet);
        return;
    }
    const std::uint16_t id = packet.getID();
    if (id == ferun::network::MessageID::createMatchmakingLobby || id == ferun::network::MessageID::servers) {
        if (!acceptMasterServerMessage(packet)) {
            return;
        }
        auto& engineListeners = ferun::network::tcp::Communicator::getListeners();
        if (id == ferun::network::MessageID::servers) {
            ferun::network::ServersMessage message;
            message.read(packet);
            if (packet.isValid()) {
                engineListeners.send(message);
            }
        } else {
            ferun::network::CreateMatchmakingLobbyMessage message;
            message.read(packet);
            if (packet.isValid()) {
                if (auto* server = dynamic_cast<Server*>(&getTCP().getServer())) {
                    server->createMatchmakingLobby(message);
                }
                engineListeners.send(message);
            }
        }
        return;
    }
    if (id < ferun::network::MessageID::firstGame) {
        ferun::network::tcp::Client::process(packet);
        return;
    }
    // Only the host keeps the replica: a game message on any other connection (the master-server
    // link, or a peer that found this one's port) is someone posing as the host.
    if (packet.getSenderID() != hostSlot) {
        FERUN_LOG_WARNING(getLogPrefix() + " Dropped message " + std::to_string(id) + " from connection " +
                          std::to_string(packet.getSenderID()) + ", which is not the host's.");
        return;
    }
    if (!dispatchFromHost(packet)) {
        FERUN_LOG_WARNING(getLogPrefix() + " Dropped message " + std::to_string(id) +
                          " from the host: not a message the host sends.");
    }
}

bool Client::dispatchFromHost(ferun::network::Packet& packet)
{
    namespace w = world;
    namespace a = world::action;
    namespace q = world::quest;
    switch (packet.getID()) {
    // Session messages.
    case MessageID::accept:
        applySession<AcceptMessage>(packet, hostSlot);
        return true;
    case MessageID::leave:
        applySession<LeaveMessage>(packet, hostSlot);
        return true;
    case MessageID::announce:
        applySession<AnnounceMessage>(packet, hostSlot);
        return true;
    case MessageID::chat:
        applySession<ChatMessage>(packet, hostSlot);
        return true;
    case MessageID::enterGameLobby:
        applySession<EnterGameLobbyMessage>(packet, hostSlot);
        return true;
    case MessageID::setAnimationSpeed:
        applySession<SetAnimationSpeedMessage>(packet, hostSlot);
        return true;
    case MessageID::setControllerID:
        applySession<SetControllerIDMessage>(packet, hostSlot);
        return true;
    case MessageID::showLoadScreen:
        applySession<ShowLoadScreenMessage>(packet, hostSlot);
        return true;
    // The host's platform lobbies concern this machine, not its connection.
    case MessageID::eosMatchmakingLobby:
        applySession<EOSMatchmakingLobbyMessage>(packet, -1);
        return true;
    case MessageID::steamMatchmakingLobby:
        applySession<SteamMatchmakingLobbyMessage>(packet, -1);
        return true;

    // Actions.
    case MessageID::actionAdded:
        apply<a::ActionAddedMessage>(packet, world.getActionManager());
        return true;
    case MessageID::actionRemoved:
        applyRemoval<a::ActionRemovedMessage>(packet, world.getActionManager());
        return true;
    case MessageID::actionUpdated:
        apply<a::ActionUpdatedMessage>(packet, world.getActionManager());
        return true;

    // Buildings and building groups.
    case MessageID::buildingAdded:
        apply<w::BuildingAddedMessage>(packet, world.getBuildingManager());
        return true;
    case MessageID::buildingConstructed:
        apply<w::BuildingConstructedMessage>(packet, world.getBuildingManager());
        return true;
    case MessageID::buildingRemoved:
        applyRemoval<w::BuildingRemovedMessage>(packet, world.getBuildingManager());
        return true;
    case MessageID::buildingUpdated:
        apply<w::BuildingUpdatedMessage>(packet, world.getBuildingManager());
        return true;
    case MessageID::buildingGroupAdded:
        apply<w::BuildingGroupAddedMessage>(packet, world.getBuildingGroupManager());
        return true;
    case MessageID::buildingGroupOrderBegun:
        apply<w::BuildingGroupOrderBegunMessage>(packet, world.getBuildingGroupManager());
        return true;
    case MessageID::buildingGroupOrderEnded:
        apply<w::BuildingGroupOrderEndedMessage>(packet, world.getBuildingGroupManager());
        return true;
    case MessageID::buildingGroupOrderExecuted:
        apply<w::BuildingGroupOrderExecutedMessage>(packet, world.getBuildingGroupManager());
        return true;
    case MessageID::buildingGroupRemoved:
        applyRemoval<w::BuildingGroupRemovedMessage>(packet, world.getBuildingGroupManager());
        return true;
    case MessageID::buildingGroupUpdated:
        apply<w::BuildingGroupUpdatedMessage>(packet, world.getBuildingGroupManager());
        return true;

    // Cities.
    case MessageID::cityAdded:
        apply<w::CityAddedMessage>(packet, world.getCityManager());
        return true;
    case MessageID::cityFounded:
        apply<w::CityFoundedMessage>(packet, world.getCityManager());
        return true;
    case MessageID::cityOrderBegun:
        apply<w::CityOrderBegunMessage>(packet, world.getCityManager());
        return true;
    case MessageID::cityOrderEnded:
        apply<w::CityOrderEndedMessage>(packet, world.getCityManager());
        return true;
    case MessageID::cityPopulationChanged:
        apply<w::CityPopulationChangedMessage>(packet, world.getCityManager());
        return true;
    case MessageID::cityRemoved:
        applyRemoval<w::CityRemovedMessage>(packet, world.getCityManager());
        return true;
    case MessageID::cityUpdated:
        apply<w::CityUpdatedMessage>(packet, world.getCityManager());
        return true;

    // Features, items, tiles, traits, weapons.
    case MessageID::featureAdded:
        apply<w::FeatureAddedMessage>(packet, world.getFeatureManager());
        return true;
    case MessageID::featureRemoved:
        applyRemoval<w::FeatureRemovedMessage>(packet, world.getFeatureManager());
        return true;
    case MessageID::featureUpdated:
        apply<w::FeatureUpdatedMessage>(packet, world.getFeatureManager());
        return true;
    case MessageID::itemAdded:
        apply<w::ItemAddedMessage>(packet, world.getItemManager());
        return true;
    case MessageID::itemRemoved:
        applyRemoval<w::ItemRemovedMessage>(packet, world.getItemManager());
        return true;
    case MessageID::itemUpdated:
        apply<w::ItemUpdatedMessage>(packet, world.getItemManager());
        return true;
    case MessageID::tileAdded:
        apply<w::TileAddedMessage>(packet, world.getTileManager());
        return true;
    case MessageID::tileRemoved:
        // The map leaves only whole (the host announces its tiles' removal only while it clears
        // its world, and the replica's map is replaced by the next world it receives), and the
        // features, units and cities on a tile hold it: a tile destroyed alone would leave them
        // pointing at freed memory.
        FERUN_LOG_WARNING(getLogPrefix() + " Dropped the removal of a single tile from the host.");
        return true;
    case MessageID::tileUpdated:
        apply<w::TileUpdatedMessage>(packet, world.getTileManager());
        return true;
    case MessageID::traitAdded:
        apply<w::TraitAddedMessage>(packet, world.getTraitManager());
        return true;
    case MessageID::traitRemoved:
        applyRemoval<w::TraitRemovedMessage>(packet, world.getTraitManager());
        return true;
    case MessageID::traitUpdated:
        apply<w::TraitUpdatedMessage>(packet, world.getTraitManager());
        return true;
    case MessageID::weaponAdded:
        apply<w::WeaponAddedMessage>(packet, world.getWeaponManager());
        return true;
    case MessageID::weaponRemoved:
        applyRemoval<w::WeaponRemovedMessage>(packet, world.getWeaponManager());
        return true;
    case MessageID::weaponUpdated:
        apply<w::WeaponUpdatedMessage>(packet, world.getWeaponManager());
        return true;

    // Players.
    case MessageID::playerAdded:
        apply<w::PlayerAddedMessage>(packet, world.getPlayerManager());
        return true;
    case MessageID::playerOrderBegun:
        apply<w::PlayerOrderBegunMessage>(packet, world.getPlayerManager());
        return true;
    case MessageID::playerOrderEnded:
        apply<w::PlayerOrderEndedMessage>(packet, world.getPlayerManager());
        return true;
    case MessageID::playerPingUpdated:
        apply<w::PlayerPingUpdatedMessage>(packet, world.getPlayerManager());
        return true;
    case MessageID::playerRemoved:
        applyRemoval<w::PlayerRemovedMessage>(packet, world.getPlayerManager());
        return true;
    case MessageID::playerUpdated:
        apply<w::PlayerUpdatedMessage>(packet, world.getPlayerManager());
        return true;

    // Quests.
    case MessageID::questAdded:
        apply<q::QuestAddedMessage>(packet, world.getQuestManager());
        return true;
    case MessageID::questRemoved:
        applyQuestRemoval(packet);
        return true;
    case MessageID::questStarted:
        apply<q::QuestStartedMessage>(packet, world.getQuestManager());
        return true;
    case MessageID::questUpdated:
        apply<q::QuestUpdatedMessage>(packet, world.getQuestManager());
        return true;

    // Units.
    case MessageID::unitAdded:
        apply<w::UnitAddedMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitAttributeUpdated:
        apply<w::UnitAttributeUpdatedMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitOrderBegun:
        apply<w::UnitOrderBegunMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitOrderEnded:
        apply<w::UnitOrderEndedMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitPlayerUpdated:
        applyUnitPlayerUpdated(packet);
        return true;
    case MessageID::unitProduced:
        apply<w::UnitProducedMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitRemoved:
        applyRemoval<w::UnitRemovedMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitTraitAdded:
        applyUnitTraitAdded(packet);
        return true;
    case MessageID::unitUpdated:
        apply<w::UnitUpdatedMessage>(packet, world.getUnitManager());
        return true;
    case MessageID::unitUpgradeAdded:
        apply<w::UnitUpgradeAddedMessage>(packet, world.getUnitManager());
        return true;

    // The world as a whole.
    case MessageID::turnEnded:
        apply<w::TurnEndedMessage>(packet, world);
        return true;
    case MessageID::turnStarted:
        apply<w::TurnStartedMessage>(packet, world);
        return true;
    case MessageID::turnTimerUpdated:
        apply<w::TurnTimerUpdatedMessage>(packet, world);
        return true;
    case MessageID::worldCreated:
        apply<w::WorldCreatedMessage>(packet, world);
        return true;
    case MessageID::worldDestroyed:
        apply<w::WorldDestroyedMessage>(packet, world);
        return true;
    case MessageID::worldParametersUpdated:
        apply<w::WorldParametersUpdatedMessage>(packet, world);
        return true;
    case MessageID::worldProcessingComplete:
        apply<w::WorldProcessingCompleteMessage>(packet, world);
        return true;
    case MessageID::worldProcessingStarted:
        apply<w::WorldProcessingStartedMessage>(packet, world);
        return true;

    // Notifications.
    case MessageID::cityGrownNotification:
        applyNotification<w::NotificationOccuredMessage<w::CityGrownNotification>>(packet);
        return true;
    case MessageID::featureExploredNotification:
        applyNotification<w::NotificationOccuredMessage<w::FeatureExploredNotification>>(packet);
        return true;
    case MessageID::featureTypeDiscoveredNotification:
        applyNotification<w::NotificationOccuredMessage<w::FeatureTypeDiscoveredNotification>>(packet);
        return true;
    case MessageID::playerLostNotification:
        applyNotification<w::NotificationOccuredMessage<w::PlayerLostNotification>>(packet);
        return true;
    case MessageID::playerWonEliminationNotification:
        applyNotification<w::NotificationOccuredMessage<w::PlayerWonEliminationNotification>>(packet);
        return true;
    case MessageID::playerWonQuestNotification:
        applyNotification<w::NotificationOccuredMessage<w::PlayerWonQuestNotification>>(packet);
        return true;
    case MessageID::productionCompletedNotification:
        applyNotification<w::NotificationOccuredMessage<w::ProductionCompletedNotification>>(packet);
        return true;
    case MessageID::questAddedNotification:
        applyNotification<w::NotificationOccuredMessage<w::QuestAddedNotification>>(packet);
        return true;
    case MessageID::questCompletedNotification:
        applyNotification<w::NotificationOccuredMessage<w::QuestCompletedNotification>>(packet);
        return true;
    case MessageID::questUpdatedNotification:
        applyNotification<w::NotificationOccuredMessage<w::QuestUpdatedNotification>>(packet);
        return true;
    case MessageID::regionDiscoveredNotification:
        applyNotification<w::NotificationOccuredMessage<w::RegionDiscoveredNotification>>(packet);
        return true;
    case MessageID::researchCompletedNotification:
        applyNotification<w::NotificationOccuredMessage<w::ResearchCompletedNotification>>(packet);
        return true;
    case MessageID::resourcesGainedTileNotification:
        applyNotification<w::NotificationOccuredMessage<w::ResourcesGainedTileNotification>>(packet);
        return true;
    case MessageID::resourcesGainedUnitNotification:
        applyNotification<w::NotificationOccuredMessage<w::ResourcesGainedUnitNotification>>(packet);
        return true;
    case MessageID::tileAcquiredNotification:
        applyNotification<w::NotificationOccuredMessage<w::TileAcquiredNotification>>(packet);
        return true;
    case MessageID::tileCapturedNotification:
        applyNotification<w::NotificationOccuredMessage<w::TileCapturedNotification>>(packet);
        return true;
    case MessageID::unitAttackedNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitAttackedNotification>>(packet);
        return true;
    case MessageID::unitCapturedNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitCapturedNotification>>(packet);
        return true;
    case MessageID::unitGainedTraitNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitGainedTraitNotification>>(packet);
        return true;
    case MessageID::unitKilledNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitKilledNotification>>(packet);
        return true;
    case MessageID::unitTransformedNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitTransformedNotification>>(packet);
        return true;
    case MessageID::unitTypeDiscoveredNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitTypeDiscoveredNotification>>(packet);
        return true;
    case MessageID::unitUsedActionOnNotification:
        applyNotification<w::NotificationOccuredMessage<w::UnitUsedActionOnNotification>>(packet);
        return true;
    default:
        return false;
    }
}

template <typename M, typename Family>
void Client::apply(ferun::network::Packet& packet, Family& family)
{
    M message(world);
    message.deserialize(packet);
    // A body that ends early or names what the replica lacks was logged by the packet, and the
    // listeners never see a half-read message.
    if (packet.isValid()) {
        family.getListeners().send(message);
    }
}

template <typename M, typename Manager>
void Client::applyRemoval(ferun::network::Packet& packet, Manager& manager)
{
    M message(world);
    message.deserialize(packet);
    if (!packet.isValid() || message.findEntity() == nullptr) {
        return;
    }
    removeFromReplica(message, manager);
}

template <typename M, typename Manager>
void Client::removeFromReplica(const M& message, Manager& manager)
{
    auto& entity = message.getEntity();
    const std::uint32_t id = entity.getID();
    // The slot empties first: the listeners can read the entity but no longer find it.
    std::unique_ptr<std::remove_reference_t<decltype(entity)>> owned;
    if (manager.find(id) == &entity) {
        if constexpr (requires { manager.take(id); }) {
            owned = manager.take(id);
        } else {
            owned = manager.remove(id);
        }
    }
    manager.getListeners().send(message);
    owned.reset();
}

void Client::applyQuestRemoval(ferun::network::Packet& packet)
{
    namespace q = world::quest;
    q::QuestRemovedMessage message(world);
    message.deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    q::Quest* quest = message.findEntity();
    if (quest == nullptr) {
        packet.invalidate("Corrupt message: no quest to remove.");
        return;
    }
    // The holders are found by their lists, not by the quest's own link to its player's, which
    // a player the host removed first leaves behind.
    const auto lists = [quest](const std::vector<q::Quest*>& quests) {
        return std::find(quests.begin(), quests.end(), quest) != quests.end();
    };
    std::vector<q::Quests*> holders;
    world.getPlayerManager().forEach([&](world::Player& player) {
        q::Quests& quests = player.getQuests();
        if (lists(quests.getActiveQuests()) || lists(quests.getCompletedQuests())) {
            holders.push_back(&quests);
        }
    });
    // Lists that disagree with the quest's player come from a host that cannot be trusted: the
    // quest stays, since freeing it would leave a list that is not its own pointing at it.
    if (holders.size() > 1 || (holders.size() == 1 && holders.front() != quest->getQuests())) {
        packet.invalidate("Corrupt message: quest " + std::to_string(quest->getID()) +
                          " to remove is listed by a player it does not belong to.");
        return;
    }
    if (!holders.empty()) {
        holders.front()->remove(*quest);
        return;
    }
    // A quest no list holds (its player dropped it, or left first) goes as any entity does.
    removeFromReplica(message, world.getQuestManager());
}

template <typename M>
void Client::applyNotification(ferun::network::Packet& packet)
{
    M message(world);
    message.deserialize(packet);
    if (packet.isValid() && message.findNotification() != nullptr) {
        world.getNotificationManager().getListeners().send(message);
    }
}

template <typename M>
void Client::applySession(ferun::network::Packet& packet, std::int32_t connectionID)
{
    M message(this, connectionID);
    message.deserialize(packet);
    if (packet.isValid()) {
        getGameListeners().send(message);
    }
}

void Client::applyUnitPlayerUpdated(ferun::network::Packet& packet)
{
    world::Unit* unit = nullptr;
    world::Player* previous = nullptr;
    packet.decodeEntity(unit, world.getUnitManager());
    packet.decodeEntity(previous, world.getPlayerManager());
    if (!packet.isValid()) {
        return;
    }
    if (unit == nullptr) {
        packet.invalidate("Corrupt message: no unit for a player change.");
        return;
    }
    world.getUnitManager().getListeners().send(world::UnitPlayerUpdatedMessage(*unit, world, previous));
}

void Client::applyUnitTraitAdded(ferun::network::Packet& packet)
{
    world::Unit* unit = nullptr;
    world::Trait* trait = nullptr;
    packet.decodeEntity(unit, world.getUnitManager());
    packet.decodeEntity(trait, world.getTraitManager());
    if (!packet.isValid()) {
        return;
    }
    if (unit == nullptr) {
        packet.invalidate("Corrupt message: no unit for a trait.");
        return;
    }
    world.getUnitManager().getListeners().send(world::UnitTraitAddedMessage(*unit, world, trait));
}

// -- Forwarding --

template <typename M>
void Client::forward(std::uint16_t messageID, const M& message, std::int32_t connectionID)
{
    ferun::core::Packet packet;
    message.serialize(packet);
    ferun::network::tcp::Communicator::send(messageID, std::move(packet), connectionID);
}

void Client::addOrderRoles()
{
    if (forwardingOrders) {
        return;
    }
    forwardingOrders = true;
    world.getBuildingGroupManager().getListeners().add(static_cast<world::BuildingGroupListener&>(*this));
    world.getCityManager().getListeners().add(static_cast<world::CityListener&>(*this));
    world.getPlayerManager().getListeners().add(static_cast<world::PlayerListener&>(*this));
    world.getUnitManager().getListeners().add(static_cast<world::UnitListener&>(*this));
}

void Client::removeOrderRoles()
{
    if (!forwardingOrders) {
        return;
    }
    forwardingOrders = false;
    world.getBuildingGroupManager().getListeners().remove(static_cast<world::BuildingGroupListener&>(*this));
    world.getCityManager().getListeners().remove(static_cast<world::CityListener&>(*this));
    world.getPlayerManager().getListeners().remove(static_cast<world::PlayerListener&>(*this));
    world.getUnitManager().getListeners().remove(static_cast<world::UnitListener&>(*this));
}

// -- Engine events --

void Client::onMessage(const ferun::network::ServerInfoMessage& message)
{
    forward(ferun::network::MessageID::serverInfo, message, message.receiverID);
}

void Client::onMessage(const ferun::network::RemoveServerInfoMessage& message)
{
    forward(ferun::network::MessageID::removeServerInfo, message, message.receiverID);
}

void Client::onMessage(const ferun::network::GetServersMessage& message)
{
    forward(ferun::network::MessageID::getServers, message, message.receiverID);
}

void Client::onMessage(const ferun::network::DisconnectedMessage& message)
{
    if (message.senderID != masterServerSlot) {
        removeOrderRoles();
    }
}

void Client::onMessage(const ferun::network::ConnectedMessage& message)
{
    if (message.senderID == masterServerSlot) {
        announceToMasterServer(static_cast<std::uint32_t>(masterServerSlot));
        if (auto* server = dynamic_cast<Server*>(&getTCP().getServer())) {
            server->publishServerInfo();
        }
        return;
    }
    addOrderRoles();
}

// -- The local components' requests --

void Client::onMessage(const VersionMessage& message) { forward(MessageID::version, message, message.getConnectionID()); }
void Client::onMessage(const JoinMessage& message)
{
    // The key of the seat this host gave before comes with the join: the seat is this machine's
    // again, whoever asked for it meanwhile.
    JoinMessage join = message;
    joinedHost = getHostEndpoint();
    if (join.getSeatKey().empty() && !joinedHost.empty()) {
        join.setSeatKey(seatKeys.find(joinedHost));
    }
    forward(MessageID::join, join, message.getConnectionID());
}

void Client::onMessage(const AcceptMessage& message)
{
    if (!message.getSeatKey().empty() && !joinedHost.empty()) {
        seatKeys.keep(joinedHost, message.getSeatKey());
    }
}

void Client::onMessage(const LeaveMessage& message)
{
    // A seat the host forgot (its game ended with the host's leaving, or the player was sent away)
    // waits for nobody: its key is of no more use.
    if (!joinedHost.empty() && (message.getReason() == LeaveMessage::hostLeft || message.getReason() == LeaveMessage::kicked)) {
        seatKeys.forget(joinedHost);
    }
}

std::string Client::getSeatKey(const std::string& address, std::uint16_t port)
{
    return seatKeys.find(address + ":" + std::to_string(port));
}

std::string Client::getHostEndpoint()
{
    Lock lock = this->lock();
    const ferun::network::tcp::Connection* connection = getConnection(lock, static_cast<std::uint32_t>(hostSlot));
    if (connection == nullptr) {
        return {};
    }
    return connection->getRemoteAddress() + ":" + std::to_string(connection->getRemotePort());
}
void Client::onMessage(const SendChatMessage& message) { forward(MessageID::sendChat, message, message.getConnectionID()); }
void Client::onMessage(const ReadyMessage& message) { forward(MessageID::ready, message, message.getConnectionID()); }
void Client::onMessage(const AddItemMessage& message) { forward(MessageID::addItem, message, message.getConnectionID()); }
void Client::onMessage(const BuyItemMessage& message) { forward(MessageID::buyItem, message, message.getConnectionID()); }
void Client::onMessage(const ClaimItemMessage& message)
{
    forward(MessageID::claimItem, message, message.getConnectionID());
}
void Client::onMessage(const DisableBuildingMessage& message)
{
    forward(MessageID::disableBuilding, message, message.getConnectionID());
}
void Client::onMessage(const EnableBuildingMessage& message)
{
    forward(MessageID::enableBuilding, message, message.getConnectionID());
}
void Client::onMessage(const ExecuteQueuedOrdersMessage& message)
{
    forward(MessageID::executeQueuedOrders, message, message.getConnectionID());
}
void Client::onMessage(const LevelUpActionMessage& message)
{
    forward(MessageID::levelUpAction, message, message.getConnectionID());
}
void Client::onMessage(const MoveCargoMessage& message)
{
    forward(MessageID::moveCargo, message, message.getConnectionID());
}
void Client::onMessage(const MoveItemMessage& message) { forward(MessageID::moveItem, message, message.getConnectionID()); }
void Client::onMessage(const PauseTurnTimerMessage& message)
{
    forward(MessageID::pauseTurnTimer, message, message.getConnectionID());
}
void Client::onMessage(const RemoveItemMessage& message)
{
    forward(MessageID::removeItem, message, message.getConnectionID());
}
void Client::onMessage(const SellItemMessage& message) { forward(MessageID::sellItem, message, message.getConnectionID()); }
void Client::onMessage(const SetPlayerColorMessage& message)
{
    forward(MessageID::setPlayerColor, message, message.getConnectionID());
}
void Client::onMessage(const SetPlayerDifficultyMessage& message)
{
    forward(MessageID::setPlayerDifficulty, message, message.getConnectionID());
}
void Client::onMessage(const SetPlayerFactionMessage& message)
{
    forward(MessageID::setPlayerFaction, message, message.getConnectionID());
}
void Client::onMessage(const SetPlayerNameMessage& message)
{
    forward(MessageID::setPlayerName, message, message.getConnectionID());
}
void Client::onMessage(const SetPlayerTeamMessage& message)
{
    forward(MessageID::setPlayerTeam, message, message.getConnectionID());
}
void Client::onMessage(const SetResearchQueueMessage& message)
{
    forward(MessageID::setResearchQueue, message, message.getConnectionID());
}
void Client::onMessage(const SetUnitNameMessage& message)
{
    forward(MessageID::setUnitName, message, message.getConnectionID());
}
void Client::onMessage(const SurrenderMessage& message) { forward(MessageID::surrender, message, message.getConnectionID()); }
void Client::onMessage(const ToggleEnabledActionMessage& message)
{
    forward(MessageID::toggleEnabledAction, message, message.getConnectionID());
}
void Client::onMessage(const UnpauseTurnTimerMessage& message)
{
    forward(MessageID::unpauseTurnTimer, message, message.getConnectionID());
}

void Client::onMessage(const SetControllerIDMessage& message) { world.setControllerID(message.getControllerID()); }

// -- The replica's order requests --

void Client::onMessage(const world::BuildingGroupExecuteOrderMessage& message)
{
    forward(MessageID::buildingGroupExecuteOrder, message, hostSlot);
}
void Client::onMessage(const world::BuildingGroupOrderCanceledMessage& message)
{
    forward(MessageID::buildingGroupOrderCanceled, message, hostSlot);
}
void Client::onMessage(const world::BuildingGroupOrderEnqueuedMessage& message)
{
    forward(MessageID::buildingGroupOrderEnqueued, message, hostSlot);
}
void Client::onMessage(const world::CityOrderCanceledMessage& message)
{
    forward(MessageID::cityOrderCanceled, message, hostSlot);
}
void Client::onMessage(const world::CityOrderEnqueuedMessage& message)
{
    forward(MessageID::cityOrderEnqueued, message, hostSlot);
}
void Client::onMessage(const world::PlayerExecuteOrderMessage& message)
{
    forward(MessageID::playerExecuteOrder, message, hostSlot);
}
void Client::onMessage(const world::PlayerOrderCanceledMessage& message)
{
    forward(MessageID::playerOrderCanceled, message, hostSlot);
}
void Client::onMessage(const world::PlayerOrderEnqueuedMessage& message)
{
    forward(MessageID::playerOrderEnqueued, message, hostSlot);
}
void Client::onMessage(const world::UnitExecuteOrderMessage& message)
{
    forward(MessageID::unitExecuteOrder, message, hostSlot);
}
void Client::onMessage(const world::UnitOrderCanceledMessage& message)
{
    forward(MessageID::unitOrderCanceled, message, hostSlot);
}
void Client::onMessage(const world::UnitOrderEnqueuedMessage& message)
{
    forward(MessageID::unitOrderEnqueued, message, hostSlot);
}

} // namespace brennix::network
