#include "Ferun/Network/TCP/Server.h"

#include "Ferun/Core/Limits.h"

namespace ferun::network::tcp {

Server::Server(TCP& tcp) : Communicator(tcp, core::limits::maxServerFrameSize)
{
    // Every player is served in turn: one that sends without pause neither delays the others nor
    // fills the host's memory.
    setPeerStepShare(core::limits::maxPacketsPerPeerPerStep);
    setReceiveLimit(core::limits::maxReceivedBytesPerConnection);
}

std::string Server::getName() const { return "Server"; }

} // namespace ferun::network::tcp
