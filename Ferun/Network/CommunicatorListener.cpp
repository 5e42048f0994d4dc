#include "Ferun/Network/CommunicatorListener.h"

namespace ferun::network {

void CommunicatorListener::onMessage(const ServersMessage&) {}
void CommunicatorListener::onMessage(const ServerInfoMessage&) {}
void CommunicatorListener::onMessage(const RemoveServerInfoMessage&) {}
void CommunicatorListener::onMessage(const GetServersMessage&) {}
void CommunicatorListener::onMessage(const DisconnectedMessage&) {}
void CommunicatorListener::onMessage(const CreateMatchmakingLobbyMessage&) {}
void CommunicatorListener::onMessage(const ConnectedMessage&) {}

} // namespace ferun::network
