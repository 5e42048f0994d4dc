#include "Ferun/Network/TCP/Facilitator.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/TCP.h"

namespace ferun::network::tcp {

namespace {

// A facilitator reads a single small packet from each of its connections.
constexpr std::uint32_t facilitatorFrameLimit = 64 * 1024;

} // namespace

Facilitator::Facilitator(TCP& tcp) : Communicator(tcp, facilitatorFrameLimit)
{
    Lock lock(getMutex());
    // Slot 0 for the peer's public endpoint, 1 for its private one, 2 for an accepted socket.
    resizeConnectionTable(lock, 3);
}

Facilitator::~Facilitator() = default;

std::string Facilitator::getName() const { return "Facilitator"; }

void Facilitator::ping() {}

bool Facilitator::connect(Lock&, const std::shared_ptr<Connection>&)
{
    Lock lock(getMutex());
    if (!masterServerConnection) {
        FERUN_LOG_WARNING(getLogPrefix() + " Relay not set.");
        return false;
    }
    // Hole punching through the master server is not offered yet: the connection ends.
    return false;
}

void Facilitator::cancel(std::uint32_t connectionID, Communicator& caller)
{
    if (&caller == this) {
        return;
    }
    Lock lock(getMutex());
    if (&caller != consumer) {
        return;
    }
    if (&caller == &getTCP().getClient()) {
        FERUN_ASSERT(consumerConnection);
        if (static_cast<std::int32_t>(connectionID) != consumerConnection->getConnectionID()) {
            return;
        }
    }
    consumer = nullptr;
    consumerConnection.reset();
}

std::int32_t Facilitator::getConsumerConnectionID()
{
    Lock lock(getMutex());
    return consumerConnection ? consumerConnection->getConnectionID() : -1;
}

void Facilitator::setMasterServerConnection(std::shared_ptr<Connection> connection)
{
    Lock lock(getMutex());
    masterServerConnection = std::move(connection);
}

std::shared_ptr<Connection> Facilitator::getMasterServerConnection()
{
    Lock lock(getMutex());
    return masterServerConnection;
}

} // namespace ferun::network::tcp
