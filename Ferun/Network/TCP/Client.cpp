#include "Ferun/Network/TCP/Client.h"

#include "Ferun/Core/Limits.h"

namespace ferun::network::tcp {

Client::Client(TCP& tcp) : Communicator(tcp, core::limits::maxClientFrameSize) {}

std::string Client::getName() const { return "Client"; }

} // namespace ferun::network::tcp
