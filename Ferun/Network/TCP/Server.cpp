#include "Ferun/Network/TCP/Server.h"

#include "Ferun/Core/Limits.h"

namespace ferun::network::tcp {

Server::Server(TCP& tcp) : Communicator(tcp, core::limits::maxServerFrameSize) {}

std::string Server::getName() const { return "Server"; }

} // namespace ferun::network::tcp
