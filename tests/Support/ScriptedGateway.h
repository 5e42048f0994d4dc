#pragma once

// Header-only: the test support library does not link the network layer, the network tests do.
#include "Ferun/Network/UPnPGateway.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferun::test {

// An Internet gateway played by the test: it answers as the script says, keeps the mappings it
// accepts and records every call. The test keeps the record while the UPnP object owns the gateway.
class ScriptedGateway : public network::UPnPGateway {
public:
    struct Script {
        std::chrono::milliseconds discoveryTime{0};
        int discoverError = 0;
        std::vector<Device> devices = {
            {"http://192.168.1.1:5000/rootDesc.xml", "urn:schemas-upnp-org:device:InternetGatewayDevice:1"}};
        int selectResult = 1;
        std::string lanAddress = "192.168.1.20";
        int externalResult = 0;
        std::string externalAddress = "203.0.113.7";
        int addResult = 0;
        int deleteResult = 0;
        // Mappings with a lease are refused as the gateway's standard says (725).
        bool onlyPermanentLeases = false;
        // The listing never ends.
        bool endlessListing = false;
    };

    struct Record {
        std::vector<std::string> calls() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return recorded;
        }
        std::size_t count(const std::string& prefix) const
        {
            std::size_t result = 0;
            for (const std::string& call : calls()) {
                result += call.rfind(prefix, 0) == 0 ? 1 : 0;
            }
            return result;
        }
        std::vector<PortMapping> mappings() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return kept;
        }

        mutable std::mutex mutex;
        std::vector<std::string> recorded;
        std::vector<PortMapping> kept;
    };

    ScriptedGateway(Script script, std::shared_ptr<Record> record) : script(std::move(script)), record(std::move(record))
    {
    }

    int discover(std::vector<Device>& devices) override
    {
        note("discover");
        std::this_thread::sleep_for(script.discoveryTime);
        devices = script.devices;
        return script.discoverError;
    }

    int selectGateway(std::string& lanAddress) override
    {
        note("select");
        if (script.selectResult == 1) {
            lanAddress = script.lanAddress;
        }
        return script.selectResult;
    }

    int getExternalAddress(std::string& address) override
    {
        note("external");
        if (script.externalResult == 0) {
            address = script.externalAddress;
        }
        return script.externalResult;
    }

    int addPortMapping(const std::string& externalPort, const std::string& internalPort,
                       const std::string& internalClient, const std::string& description, const std::string& protocol,
                       const std::string& remoteHost, const std::string& leaseDuration) override
    {
        note("add " + externalPort + " " + internalPort + " " + internalClient + " " + description + " " + protocol +
             " [" + remoteHost + "] " + leaseDuration);
        if (script.onlyPermanentLeases && leaseDuration != "0") {
            return 725;
        }
        if (script.addResult != 0) {
            return script.addResult;
        }
        std::lock_guard<std::mutex> lock(record->mutex);
        std::erase_if(record->kept, [&](const PortMapping& mapping) {
            return mapping.externalPort == externalPort && mapping.protocol == protocol;
        });
        record->kept.push_back(
            {remoteHost, externalPort, internalClient, internalPort, protocol, leaseDuration, "1", description});
        return 0;
    }

    int deletePortMapping(const std::string& externalPort, const std::string& protocol,
                          const std::string& remoteHost) override
    {
        note("delete " + externalPort + " " + protocol + " [" + remoteHost + "]");
        if (script.deleteResult != 0) {
            return script.deleteResult;
        }
        std::lock_guard<std::mutex> lock(record->mutex);
        std::erase_if(record->kept, [&](const PortMapping& mapping) {
            return mapping.externalPort == externalPort && mapping.protocol == protocol;
        });
        return 0;
    }

    int getPortMapping(std::uint32_t index, PortMapping& mapping) override
    {
        std::lock_guard<std::mutex> lock(record->mutex);
        record->recorded.push_back("list " + std::to_string(index));
        if (script.endlessListing) {
            mapping = {"", std::to_string(index), "192.168.1.30", "80", "TCP", "0", "1", "endless"};
            return 0;
        }
        if (index >= record->kept.size()) {
            // SpecifiedArrayIndexInvalid.
            return 713;
        }
        mapping = record->kept[index];
        return 0;
    }

private:
    void note(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(record->mutex);
        record->recorded.push_back(call);
    }

    Script script;
    std::shared_ptr<Record> record;
};

} // namespace ferun::test
