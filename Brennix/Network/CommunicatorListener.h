#pragma once

#include "Ferun/Core/Listener.h"

namespace brennix::network {

class AcceptMessage;
class AddItemMessage;
class AnnounceMessage;
class BuyItemMessage;
class ChatMessage;
class ClaimItemMessage;
class DisableBuildingMessage;
class EOSMatchmakingLobbyMessage;
class EnableBuildingMessage;
class EnterGameLobbyMessage;
class ExecuteQueuedOrdersMessage;
class JoinMessage;
class LeaveMessage;
class LevelUpActionMessage;
class MoveCargoMessage;
class MoveItemMessage;
class PauseTurnTimerMessage;
class ReadyMessage;
class RemoveItemMessage;
class SellItemMessage;
class SendChatMessage;
class SetAnimationSpeedMessage;
class SetControllerIDMessage;
class SetPlayerColorMessage;
class SetPlayerDifficultyMessage;
class SetPlayerFactionMessage;
class SetPlayerNameMessage;
class SetPlayerTeamMessage;
class SetResearchQueueMessage;
class SetUnitNameMessage;
class ShowLoadScreenMessage;
class SteamMatchmakingLobbyMessage;
class SurrenderMessage;
class ToggleEnabledActionMessage;
class UnpauseTurnTimerMessage;
class VersionMessage;

// Hears the game messages of the session: the requests this machine's components send towards the
// host (each client forwards them) and the messages the host sends to its players (its server
// forwards them; a client republishes them). Every handler does nothing unless overridden.
class CommunicatorListener : public ferun::core::Listener {
public:
    virtual void onMessage(const VersionMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnpauseTurnTimerMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ToggleEnabledActionMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SurrenderMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SteamMatchmakingLobbyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ShowLoadScreenMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetUnitNameMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetResearchQueueMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetPlayerTeamMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetPlayerNameMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetPlayerFactionMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetPlayerDifficultyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetPlayerColorMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetControllerIDMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetAnimationSpeedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SendChatMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SellItemMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const RemoveItemMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ReadyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PauseTurnTimerMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const MoveItemMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const MoveCargoMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const LevelUpActionMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const LeaveMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const JoinMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ExecuteQueuedOrdersMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const EnterGameLobbyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const EnableBuildingMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const EOSMatchmakingLobbyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const DisableBuildingMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ClaimItemMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ChatMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuyItemMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const AnnounceMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const AddItemMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const AcceptMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::network
