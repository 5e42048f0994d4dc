#include "Ferun/Network/UPnP.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ThreadPool.h"
#include "Ferun/Network/UPnPGateway.h"

#include <algorithm>

namespace ferun::network {

using core::toString;
using Clock = std::chrono::steady_clock;

namespace {

// The gateway's code for a gateway that keeps only mappings without a lease.
constexpr int onlyPermanentLeasesSupported = 725;

std::string toText(std::uint32_t value) { return toString(value); }

void log(const std::string& text) { core::logger.log("[UPnP] " + text); }

} // namespace

UPnP::UPnP(std::unique_ptr<UPnPGateway> gateway)
    : gateway(std::move(gateway)), threadPool(std::make_unique<core::ThreadPool>(1))
{
    threadPool->enqueue([this] { initialize(); });
}

UPnP::~UPnP()
{
    {
        std::lock_guard<std::mutex> lock(renewalMutex);
        stopping = true;
        renewals.clear();
    }
    renewalSignal.notify_all();
    if (renewer.joinable()) {
        renewer.join();
    }
    threadPool->wait();
    threadPool.reset();
    gateway.reset();
}

void UPnP::addPortMapping(std::uint16_t externalPort, std::uint16_t internalPort, const std::string& internalClient,
                          const std::string& description, const std::string& protocol, const std::string& remoteHost,
                          std::uint32_t leaseDuration)
{
    Mapping mapping{externalPort, internalPort, internalClient, description, protocol, remoteHost, leaseDuration};
    threadPool->enqueue([this, mapping = std::move(mapping)] { handleAddPortMapping(mapping, false); });
}

void UPnP::removePortMapping(std::uint16_t externalPort, const std::string& protocol, const std::string& remoteHost)
{
    // From now on the mapping is not renewed, whatever is queued before the removal.
    dropRenewal(externalPort, protocol, remoteHost);
    threadPool->enqueue([this, externalPort, protocol, remoteHost] {
        handleRemovePortMapping(externalPort, protocol, remoteHost);
    });
}

std::string UPnP::getLanAddress() const { return ready.load(std::memory_order_acquire) ? lanAddress : std::string(); }

bool UPnP::isReady() const { return ready.load(std::memory_order_acquire); }

void UPnP::wait() { threadPool->wait(); }

void UPnP::initialize()
{
    log("Searching for UPnP devices on network ...");
    std::vector<UPnPGateway::Device> devices;
    const int error = gateway->discover(devices);
    if (devices.empty() || error != 0) {
        log("Could not discover UPnP devices: " + toString(error) + ".");
        return;
    }
    log("UPnP devices:");
    for (const UPnPGateway::Device& device : devices) {
        log(device.descriptionURL + " " + device.searchTarget);
    }
    log("Connecting to IGD ...");
    std::string lan;
    const int result = gateway->selectGateway(lan);
    if (result != 1) {
        FERUN_LOG_WARNING("[UPnP] No valid IGD could be connected to: " + toString(result) + ".");
        return;
    }
    log("IGD connected.");
    lanAddress = lan;
    log("LAN address: " + lanAddress + ".");
    std::string wan;
    const int wanResult = gateway->getExternalAddress(wan);
    if (wanResult != 0) {
        FERUN_LOG_WARNING("[UPnP] Could not get WAN address: " + toString(wanResult) + ".");
    } else {
        wanAddress = wan;
        log("WAN address: " + wanAddress + ".");
    }
    logPortMappings();
    ready.store(true, std::memory_order_release);
}

void UPnP::handleAddPortMapping(const Mapping& mapping, bool renewal)
{
    if (!ready.load(std::memory_order_acquire) || (renewal && !isRenewed(mapping))) {
        return;
    }
    // A request queued before discovery had finished could not know our address yet.
    const std::string client = mapping.internalClient.empty() ? lanAddress : mapping.internalClient;
    std::uint32_t lease = mapping.leaseDuration;
    const auto text = [&] {
        return mapping.remoteHost + ":" + toText(mapping.externalPort) + " -> " + client + ":" +
               toText(mapping.internalPort) + " " + mapping.protocol + " " + toText(lease) + " " + mapping.description;
    };
    const auto add = [&] {
        return gateway->addPortMapping(toText(mapping.externalPort), toText(mapping.internalPort), client,
                                       mapping.description, mapping.protocol, mapping.remoteHost, toText(lease));
    };
    int result = add();
    if (result == onlyPermanentLeasesSupported && lease > 0) {
        // Such a gateway would refuse the port outright otherwise; the mapping then lasts until
        // it is removed.
        FERUN_LOG_WARNING("[UPnP] The gateway keeps only permanent port mappings: " + text() + ".");
        lease = 0;
        result = add();
    }
    if (renewal) {
        if (result != 0) {
            FERUN_LOG_WARNING("[UPnP] Could not renew port mapping: " + text() + ": " + toString(result) + ".");
        } else {
            log("Renewed port mapping: " + text() + ".");
        }
        if (lease == 0) {
            dropRenewal(mapping.externalPort, mapping.protocol, mapping.remoteHost);
        }
        return;
    }
    if (result != 0) {
        FERUN_LOG_WARNING("[UPnP] Could not add port mapping: " + text() + ": " + toString(result) + ".");
    } else {
        log("Added port mapping: " + text() + ".");
        if (lease > 0) {
            Mapping renewed = mapping;
            renewed.internalClient = client;
            scheduleRenewal(renewed);
        }
    }
    logPortMappings();
}

void UPnP::handleRemovePortMapping(std::uint16_t externalPort, const std::string& protocol, const std::string& remoteHost)
{
    // A mapping added after the removal was asked for, but before it ran, is not renewed either.
    dropRenewal(externalPort, protocol, remoteHost);
    if (!ready.load(std::memory_order_acquire)) {
        return;
    }
    const std::string text = remoteHost + ":" + toText(externalPort) + " " + protocol;
    const int result = gateway->deletePortMapping(toText(externalPort), protocol, remoteHost);
    if (result != 0) {
        FERUN_LOG_WARNING("[UPnP] Could not remove port mapping: " + text + ": " + toString(result) + ".");
    } else {
        log("Removed port mapping: " + text + ".");
    }
    logPortMappings();
}

void UPnP::logPortMappings()
{
    std::string text = "[UPnP] IGD UPnP port mappings:";
    UPnPGateway::PortMapping entry;
    for (std::uint32_t index = 0; index < core::limits::maxListedPortMappings; ++index) {
        if (gateway->getPortMapping(index, entry) != 0) {
            break;
        }
        text += "\n\t" + entry.remoteHost + ":" + entry.externalPort + "\t->\t" + entry.internalClient + ":" +
                entry.internalPort + "\t" + entry.protocol + "\t" + entry.leaseDuration + "\t" + entry.enabled + "\t" +
                entry.description;
    }
    core::logger.log(text);
}

void UPnP::scheduleRenewal(const Mapping& mapping)
{
    std::lock_guard<std::mutex> lock(renewalMutex);
    if (stopping) {
        return;
    }
    const auto due = Clock::now() + std::chrono::milliseconds(std::uint64_t(mapping.leaseDuration) * 500);
    const auto found = std::find_if(renewals.begin(), renewals.end(), [&](const Renewal& renewal) {
        return renewal.mapping.isSame(mapping.externalPort, mapping.protocol, mapping.remoteHost);
    });
    if (found != renewals.end()) {
        *found = {mapping, due};
    } else {
        renewals.push_back({mapping, due});
    }
    if (!renewer.joinable()) {
        renewer = std::thread([this] { renew(); });
    }
    renewalSignal.notify_all();
}

bool UPnP::dropRenewal(std::uint16_t externalPort, const std::string& protocol, const std::string& remoteHost)
{
    std::lock_guard<std::mutex> lock(renewalMutex);
    const auto before = renewals.size();
    std::erase_if(renewals, [&](const Renewal& renewal) { return renewal.mapping.isSame(externalPort, protocol, remoteHost); });
    return renewals.size() != before;
}

bool UPnP::isRenewed(const Mapping& mapping)
{
    std::lock_guard<std::mutex> lock(renewalMutex);
    return std::any_of(renewals.begin(), renewals.end(), [&](const Renewal& renewal) {
        return renewal.mapping.isSame(mapping.externalPort, mapping.protocol, mapping.remoteHost);
    });
}

void UPnP::renew()
{
    std::unique_lock<std::mutex> lock(renewalMutex);
    while (!stopping) {
        if (renewals.empty()) {
            renewalSignal.wait(lock);
            continue;
        }
        const auto earliest = std::min_element(renewals.begin(), renewals.end(), [](const Renewal& a, const Renewal& b) {
            return a.due < b.due;
        })->due;
        if (Clock::now() < earliest) {
            renewalSignal.wait_until(lock, earliest);
            continue;
        }
        const auto now = Clock::now();
        for (Renewal& renewal : renewals) {
            if (renewal.due <= now) {
                renewal.due = now + std::chrono::milliseconds(std::uint64_t(renewal.mapping.leaseDuration) * 500);
                threadPool->enqueue([this, mapping = renewal.mapping] { handleAddPortMapping(mapping, true); });
            }
        }
    }
}

} // namespace ferun::network
