#pragma once

#include "Ferun/Network/MessageID.h"

#include <cstdint>

namespace brennix::network {

// The game's part of the one numbering of network messages (the engine's ends at 21). Each id
// travels one way only: the client-to-server ids are those the host's server dispatches, every
// other one goes from the host to its clients. 68 names nothing. The numbers are the wire
// protocol: never renumber, only add after the last.
struct MessageID {
    static constexpr std::uint16_t accept = 22;
    static constexpr std::uint16_t join = 23;
    static constexpr std::uint16_t leave = 24;
    static constexpr std::uint16_t version = 25;
    static constexpr std::uint16_t actionAdded = 26;
    static constexpr std::uint16_t actionRemoved = 27;
    static constexpr std::uint16_t actionUpdated = 28;
    static constexpr std::uint16_t addItem = 29;
    static constexpr std::uint16_t announce = 30;
    static constexpr std::uint16_t buildingAdded = 31;
    static constexpr std::uint16_t buildingConstructed = 32;
    static constexpr std::uint16_t buildingRemoved = 33;
    static constexpr std::uint16_t buildingUpdated = 34;
    static constexpr std::uint16_t buildingGroupAdded = 35;
    static constexpr std::uint16_t buildingGroupExecuteOrder = 36;
    static constexpr std::uint16_t buildingGroupOrderBegun = 37;
    static constexpr std::uint16_t buildingGroupOrderCanceled = 38;
    static constexpr std::uint16_t buildingGroupOrderEnded = 39;
    static constexpr std::uint16_t buildingGroupOrderEnqueued = 40;
    static constexpr std::uint16_t buildingGroupOrderExecuted = 41;
    static constexpr std::uint16_t buildingGroupRemoved = 42;
    static constexpr std::uint16_t buildingGroupUpdated = 43;
    static constexpr std::uint16_t buyItem = 44;
    static constexpr std::uint16_t chat = 45;
    static constexpr std::uint16_t claimItem = 46;
    static constexpr std::uint16_t cityAdded = 47;
    static constexpr std::uint16_t cityFounded = 48;
    static constexpr std::uint16_t cityOrderBegun = 49;
    static constexpr std::uint16_t cityOrderCanceled = 50;
    static constexpr std::uint16_t cityOrderEnded = 51;
    static constexpr std::uint16_t cityOrderEnqueued = 52;
    static constexpr std::uint16_t cityPopulationChanged = 53;
    static constexpr std::uint16_t cityRemoved = 54;
    static constexpr std::uint16_t cityUpdated = 55;
    static constexpr std::uint16_t disableBuilding = 56;
    static constexpr std::uint16_t eosMatchmakingLobby = 57;
    static constexpr std::uint16_t enableBuilding = 58;
    static constexpr std::uint16_t enterGameLobby = 59;
    static constexpr std::uint16_t executeQueuedOrders = 60;
    static constexpr std::uint16_t featureAdded = 61;
    static constexpr std::uint16_t featureRemoved = 62;
    static constexpr std::uint16_t featureUpdated = 63;
    static constexpr std::uint16_t itemAdded = 64;
    static constexpr std::uint16_t itemRemoved = 65;
    static constexpr std::uint16_t itemUpdated = 66;
    static constexpr std::uint16_t levelUpAction = 67;
    static constexpr std::uint16_t moveCargo = 69;
    static constexpr std::uint16_t moveItem = 70;
    static constexpr std::uint16_t cityGrownNotification = 71;
    static constexpr std::uint16_t featureExploredNotification = 72;
    static constexpr std::uint16_t featureTypeDiscoveredNotification = 73;
    static constexpr std::uint16_t playerLostNotification = 74;
    static constexpr std::uint16_t playerWonEliminationNotification = 75;
    static constexpr std::uint16_t playerWonQuestNotification = 76;
    static constexpr std::uint16_t productionCompletedNotification = 77;
    static constexpr std::uint16_t questAddedNotification = 78;
    static constexpr std::uint16_t questCompletedNotification = 79;
    static constexpr std::uint16_t questUpdatedNotification = 80;
    static constexpr std::uint16_t regionDiscoveredNotification = 81;
    static constexpr std::uint16_t researchCompletedNotification = 82;
    static constexpr std::uint16_t resourcesGainedTileNotification = 83;
    static constexpr std::uint16_t resourcesGainedUnitNotification = 84;
    static constexpr std::uint16_t tileAcquiredNotification = 85;
    static constexpr std::uint16_t tileCapturedNotification = 86;
    static constexpr std::uint16_t unitAttackedNotification = 87;
    static constexpr std::uint16_t unitCapturedNotification = 88;
    static constexpr std::uint16_t unitGainedTraitNotification = 89;
    static constexpr std::uint16_t unitKilledNotification = 90;
    static constexpr std::uint16_t unitTransformedNotification = 91;
    static constexpr std::uint16_t unitTypeDiscoveredNotification = 92;
    static constexpr std::uint16_t unitUsedActionOnNotification = 93;
    static constexpr std::uint16_t pauseTurnTimer = 94;
    static constexpr std::uint16_t playerAdded = 95;
    static constexpr std::uint16_t playerExecuteOrder = 96;
    static constexpr std::uint16_t playerOrderBegun = 97;
    static constexpr std::uint16_t playerOrderCanceled = 98;
    static constexpr std::uint16_t playerOrderEnded = 99;
    static constexpr std::uint16_t playerOrderEnqueued = 100;
    static constexpr std::uint16_t playerPingUpdated = 101;
    static constexpr std::uint16_t playerRemoved = 102;
    static constexpr std::uint16_t playerUpdated = 103;
    static constexpr std::uint16_t questAdded = 104;
    static constexpr std::uint16_t questRemoved = 105;
    static constexpr std::uint16_t questStarted = 106;
    static constexpr std::uint16_t questUpdated = 107;
    static constexpr std::uint16_t ready = 108;
    static constexpr std::uint16_t removeItem = 109;
    static constexpr std::uint16_t sellItem = 110;
    static constexpr std::uint16_t sendChat = 111;
    static constexpr std::uint16_t setAnimationSpeed = 112;
    static constexpr std::uint16_t setControllerID = 113;
    static constexpr std::uint16_t setPlayerColor = 114;
    static constexpr std::uint16_t setPlayerDifficulty = 115;
    static constexpr std::uint16_t setPlayerFaction = 116;
    static constexpr std::uint16_t setPlayerName = 117;
    static constexpr std::uint16_t setPlayerTeam = 118;
    static constexpr std::uint16_t setResearchQueue = 119;
    static constexpr std::uint16_t setUnitName = 120;
    static constexpr std::uint16_t showLoadScreen = 121;
    static constexpr std::uint16_t steamMatchmakingLobby = 122;
    static constexpr std::uint16_t surrender = 123;
    static constexpr std::uint16_t tileAdded = 124;
    static constexpr std::uint16_t tileRemoved = 125;
    static constexpr std::uint16_t tileUpdated = 126;
    static constexpr std::uint16_t toggleEnabledAction = 127;
    static constexpr std::uint16_t traitAdded = 128;
    static constexpr std::uint16_t traitRemoved = 129;
    static constexpr std::uint16_t traitUpdated = 130;
    static constexpr std::uint16_t turnEnded = 131;
    static constexpr std::uint16_t turnStarted = 132;
    static constexpr std::uint16_t turnTimerUpdated = 133;
    static constexpr std::uint16_t unitAdded = 134;
    static constexpr std::uint16_t unitAttributeUpdated = 135;
    static constexpr std::uint16_t unitExecuteOrder = 136;
    static constexpr std::uint16_t unitOrderBegun = 137;
    static constexpr std::uint16_t unitOrderCanceled = 138;
    static constexpr std::uint16_t unitOrderEnded = 139;
    static constexpr std::uint16_t unitOrderEnqueued = 140;
    static constexpr std::uint16_t unitPlayerUpdated = 141;
    static constexpr std::uint16_t unitProduced = 142;
    static constexpr std::uint16_t unitRemoved = 143;
    static constexpr std::uint16_t unitTraitAdded = 144;
    static constexpr std::uint16_t unitUpdated = 145;
    static constexpr std::uint16_t unitUpgradeAdded = 146;
    static constexpr std::uint16_t unpauseTurnTimer = 147;
    static constexpr std::uint16_t weaponAdded = 148;
    static constexpr std::uint16_t weaponRemoved = 149;
    static constexpr std::uint16_t weaponUpdated = 150;
    static constexpr std::uint16_t worldCreated = 151;
    static constexpr std::uint16_t worldDestroyed = 152;
    static constexpr std::uint16_t worldParametersUpdated = 153;
    static constexpr std::uint16_t worldProcessingComplete = 154;
    static constexpr std::uint16_t worldProcessingStarted = 155;
    static constexpr std::uint16_t last = 155;

    static_assert(accept == ferun::network::MessageID::firstGame);
};

} // namespace brennix::network
