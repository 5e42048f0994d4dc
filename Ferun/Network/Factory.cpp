#include "Ferun/Network/Factory.h"

#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/Server.h"

namespace ferun::network {

std::unique_ptr<tcp::Client> Factory::createClient(tcp::TCP& tcp) { return std::make_unique<tcp::Client>(tcp); }

std::unique_ptr<tcp::Server> Factory::createServer(tcp::TCP& tcp) { return std::make_unique<tcp::Server>(tcp); }

} // namespace ferun::network
