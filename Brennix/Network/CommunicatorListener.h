#pragma once

#include "Ferun/Core/Listener.h"

namespace brennix::network {

class AcceptMessage;
class AnnounceMessage;
class ChatMessage;
class EnterGameLobbyMessage;
class JoinMessage;
class LeaveMessage;
class ReadyMessage;
class SendChatMessage;
class SetAnimationSpeedMessage;
class SetControllerIDMessage;
class ShowLoadScreenMessage;
class VersionMessage;

// Hears the game messages of the session: those this machine's client sends towards the host and
// those the server sends to its connections. Every handler does nothing unless overridden.
class CommunicatorListener : public ferun::core::Listener {
public:
    virtual void onMessage(const VersionMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ShowLoadScreenMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetControllerIDMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SetAnimationSpeedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SendChatMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ReadyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const LeaveMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const JoinMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const EnterGameLobbyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ChatMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const AnnounceMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const AcceptMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::network
