#include "Ferun/Network/TCP/Client.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Network/TCP/ConnectParameters.h"

namespace ferun::network::tcp {

Client::Client(TCP& tcp) : Communicator(tcp, core::limits::maxClientFrameSize) {}

std::string Client::getName() const { return "Client"; }

void Client::connectToMasterServer(const std::string& host, std::uint16_t port)
{
    ConnectParameters parameters;
    parameters.autoReconnect = true;
    parameters.host = host;
    parameters.port = port;
    parameters.reuseAddress = true;
    // The facilitator connects and listens from the link's port: it must be the link's alone.
    parameters.reserveLocalPort = true;
    parameters.connectionID = masterServerSlot;
    connectLocked(parameters);
}

} // namespace ferun::network::tcp
