#include "Ferun/Network/UPnPGateway.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <cstring>
#include <string>

namespace ferun::network {

namespace {

// Addresses as the library writes them: at most 46 bytes with the terminating zero (IPv6 text).
constexpr int addressLength = 46;

std::string textOf(const char* buffer) { return std::string(buffer, strnlen(buffer, addressLength)); }

class MiniupnpcGateway : public UPnPGateway {
public:
    MiniupnpcGateway()
    {
        std::memset(&urls, 0, sizeof(urls));
        std::memset(&igdData, 0, sizeof(igdData));
    }

    ~MiniupnpcGateway() override
    {
        FreeUPNPUrls(&urls);
        freeDevices();
    }

    int discover(std::vector<Device>& found) override
    {
        freeDevices();
        int error = 0;
        // One second for answers, any interface, no discovery daemon, any local port, IPv4,
        // multicast TTL 2.
        devices = upnpDiscover(1000, nullptr, nullptr, 0, 0, 2, &error);
        found.clear();
        for (const UPNPDev* device = devices; device; device = device->pNext) {
            found.push_back({device->descURL ? device->descURL : "", device->st ? device->st : ""});
        }
        if (!devices || error != 0) {
            freeDevices();
        }
        return error;
    }

    int selectGateway(std::string& lanAddress) override
    {
        FreeUPNPUrls(&urls);
        std::memset(&urls, 0, sizeof(urls));
        std::memset(&igdData, 0, sizeof(igdData));
        char lan[addressLength] = {};
        const int result = UPNP_GetValidIGD(devices, &urls, &igdData, lan, addressLength);
        if (result != 1) {
            FreeUPNPUrls(&urls);
            std::memset(&urls, 0, sizeof(urls));
            freeDevices();
            return result;
        }
        lanAddress = textOf(lan);
        return result;
    }

    int getExternalAddress(std::string& address) override
    {
        char wan[addressLength] = {};
        const int result = UPNP_GetExternalIPAddress(urls.controlURL, igdData.first.servicetype, wan);
        if (result == 0) {
            address = textOf(wan);
        }
        return result;
    }

    int addPortMapping(const std::string& externalPort, const std::string& internalPort,
                       const std::string& internalClient, const std::string& description, const std::string& protocol,
                       const std::string& remoteHost, const std::string& leaseDuration) override
    {
        return UPNP_AddPortMapping(urls.controlURL, igdData.first.servicetype, externalPort.c_str(),
                                   internalPort.c_str(), internalClient.c_str(), description.c_str(),
                                   protocol.c_str(), remoteHost.c_str(), leaseDuration.c_str());
    }

    int deletePortMapping(const std::string& externalPort, const std::string& protocol,
                          const std::string& remoteHost) override
    {
        return UPNP_DeletePortMapping(urls.controlURL, igdData.first.servicetype, externalPort.c_str(),
                                      protocol.c_str(), remoteHost.c_str());
    }

    int getPortMapping(std::uint32_t index, PortMapping& mapping) override
    {
        // Larger than the library writes into each.
        char externalPort[16] = {};
        char internalClient[64] = {};
        char internalPort[16] = {};
        char protocol[16] = {};
        char description[96] = {};
        char enabled[16] = {};
        char remoteHost[80] = {};
        char duration[32] = {};
        const std::string indexText = std::to_string(index);
        const int result = UPNP_GetGenericPortMappingEntry(urls.controlURL, igdData.first.servicetype,
                                                           indexText.c_str(), externalPort, internalClient,
                                                           internalPort, protocol, description, enabled, remoteHost,
                                                           duration);
        if (result == 0) {
            mapping = {remoteHost, externalPort, internalClient, internalPort, protocol, duration, enabled, description};
        }
        return result;
    }

private:
    void freeDevices()
    {
        if (devices) {
            freeUPNPDevlist(devices);
            devices = nullptr;
        }
    }

    UPNPDev* devices = nullptr;
    UPNPUrls urls;
    IGDdatas igdData;
};

} // namespace

std::unique_ptr<UPnPGateway> createMiniupnpcGateway() { return std::make_unique<MiniupnpcGateway>(); }

} // namespace ferun::network
