#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::network {

class ConnectedMessage;
class CreateMatchmakingLobbyMessage;
class DisconnectedMessage;
class GetServersMessage;
class RemoveServerInfoMessage;
class ServerInfoMessage;
class ServersMessage;

// Hears what a communicator reports: connections coming and going, and the master server's
// messages. Every handler does nothing unless overridden.
class CommunicatorListener : public core::Listener {
public:
    virtual void onMessage(const ServersMessage& message);
    virtual void onMessage(const ServerInfoMessage& message);
    virtual void onMessage(const RemoveServerInfoMessage& message);
    virtual void onMessage(const GetServersMessage& message);
    virtual void onMessage(const DisconnectedMessage& message);
    virtual void onMessage(const CreateMatchmakingLobbyMessage& message);
    virtual void onMessage(const ConnectedMessage& message);
};

} // namespace ferun::network
