#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::network {

// The Internet gateway of the local network, as the UPnP library reaches it. The game's is the
// miniupnpc library (createMiniupnpcGateway); tests script one of their own, so that no test ever
// sends a discovery off the machine. Every call blocks for network round trips and is made on the
// UPnP worker thread only. Results are the library's codes, as it returns them.
class UPnPGateway {
public:
    struct Device {
        std::string descriptionURL;
        // The device's search target (service type).
        std::string searchTarget;
    };

    // One port mapping as the gateway lists it; every field as text, as the gateway gave it.
    struct PortMapping {
        std::string remoteHost;
        std::string externalPort;
        std::string internalClient;
        std::string internalPort;
        std::string protocol;
        std::string leaseDuration;
        std::string enabled;
        std::string description;
    };

    virtual ~UPnPGateway() = default;

    // Looks for UPnP devices on the network (waiting a second for answers). Returns the error
    // code (0 for none); no device found leaves the list empty.
    virtual int discover(std::vector<Device>& devices) = 0;
    // Picks the Internet gateway among the devices found: 1 for a valid one that is connected,
    // and then our address on its network; anything else for none.
    virtual int selectGateway(std::string& lanAddress) = 0;
    // The gateway's external address; 0 on success.
    virtual int getExternalAddress(std::string& address) = 0;
    // 0 on success.
    virtual int addPortMapping(const std::string& externalPort, const std::string& internalPort,
                               const std::string& internalClient, const std::string& description,
                               const std::string& protocol, const std::string& remoteHost,
                               const std::string& leaseDuration) = 0;
    virtual int deletePortMapping(const std::string& externalPort, const std::string& protocol,
                                  const std::string& remoteHost) = 0;
    // The mapping at the index; non-zero when there is none (or the gateway fails).
    virtual int getPortMapping(std::uint32_t index, PortMapping& mapping) = 0;
};

// The gateway through miniupnpc.
std::unique_ptr<UPnPGateway> createMiniupnpcGateway();

} // namespace ferun::network
