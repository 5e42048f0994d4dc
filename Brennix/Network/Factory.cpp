#include "Brennix/Network/Factory.h"

#include "Brennix/Network/Client.h"
#include "Brennix/Network/Server.h"

namespace brennix::network {

std::unique_ptr<ferun::network::tcp::Client> Factory::createClient(ferun::network::tcp::TCP& tcp)
{
    return std::make_unique<Client>(tcp, world);
}

std::unique_ptr<ferun::network::tcp::Server> Factory::createServer(ferun::network::tcp::TCP& tcp)
{
    return std::make_unique<Server>(tcp, world, projectName);
}

} // namespace brennix::network
