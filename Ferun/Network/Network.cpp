#include "Ferun/Network/Network.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/Factory.h"
#include "Ferun/Network/UPnP.h"
#include "Ferun/Network/UPnPGateway.h"
#include "Ferun/Network/TCP/PortMapper.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/TCP/TCPSettings.h"

#include <curl/curl.h>

namespace ferun::network {

namespace {

// The time budget of one frame for handing received packets to the main thread.
constexpr double budgetDuration = 0.033;

} // namespace

// The game server's listening port, forwarded on the router under the project's name.
class Network::PortMapping : public tcp::PortMapper {
public:
    PortMapping(UPnP& upnp, std::string description, std::uint32_t leaseDuration)
        : upnp(upnp), description(std::move(description)), leaseDuration(leaseDuration)
    {
    }

    void addPortMapping(std::uint16_t port) override
    {
        upnp.addPortMapping(port, port, upnp.getLanAddress(), description, "TCP", "", leaseDuration);
    }

    void deletePortMapping(std::uint16_t port) override { upnp.removePortMapping(port, "TCP", ""); }

private:
    UPnP& upnp;
    std::string description;
    std::uint32_t leaseDuration;
};

Network::Network(core::Core& core, std::unique_ptr<Factory> factory)
    : Network(core, std::move(factory), createMiniupnpcGateway(), tcp::TCPSettings())
{
}

Network::Network(core::Core& core, std::unique_ptr<Factory> factory, std::unique_ptr<UPnPGateway> gateway,
                 const tcp::TCPSettings& settings, std::uint32_t leaseDuration)
    : core(core), factory(std::move(factory)), budgetTimer(std::make_unique<core::Timer>(budgetDuration))
{
    // Process-wide, counted by the library: the HTTP transfers of this program rely on it. No
    // optional part is asked for.
    if (curl_global_init(CURL_GLOBAL_NOTHING) != CURLE_OK) {
        FERUN_THROW("Could not initialize curl");
    }
    httpInitialized = true;
    try {
        tcp = std::make_unique<tcp::TCP>(*this->factory, *budgetTimer, settings);
        upnp = std::make_unique<UPnP>(std::move(gateway));
        portMapping = std::make_unique<PortMapping>(*upnp, core.getProject().getName(), leaseDuration);
        tcp->setPortMapper(portMapping.get());
    } catch (...) {
        tcp.reset();
        upnp.reset();
        curl_global_cleanup();
        throw;
    }
}

Network::~Network()
{
    tcp.reset();
    portMapping.reset();
    upnp.reset();
    if (httpInitialized) {
        curl_global_cleanup();
    }
    budgetTimer.reset();
    factory.reset();
}

tcp::Client& Network::getClient() const { return tcp->getClient(); }

tcp::Server& Network::getServer() const { return tcp->getServer(); }

} // namespace ferun::network
