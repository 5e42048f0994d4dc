#include "Ferun/Network/UPnP.h"

#include "Ferun/Core/Limits.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using ferun::network::UPnP;
using ferun::test::LogCapture;
using ferun::test::ScriptedGateway;
using namespace std::chrono_literals;

namespace {

// The UPnP lines of the log, a multi-line entry as one text.
std::vector<std::string> upnpEntries(const LogCapture& capture)
{
    std::vector<std::string> entries;
    for (const std::string& line : capture.getLines()) {
        if (line.find("[UPnP] ") != std::string::npos) {
            entries.push_back(line.substr(line.find("[UPnP] ")));
        } else if (!line.empty() && line[0] == '\t' && !entries.empty()) {
            entries.back() += "\n" + line;
        }
    }
    return entries;
}

struct Gateway {
    explicit Gateway(ScriptedGateway::Script script = {})
        : record(std::make_shared<ScriptedGateway::Record>()),
          upnp(std::make_unique<UPnP>(std::make_unique<ScriptedGateway>(std::move(script), record)))
    {
    }

    std::shared_ptr<ScriptedGateway::Record> record;
    std::unique_ptr<UPnP> upnp;
};

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

TEST(UPnPTest, MapsAndRemovesThroughAConnectedGatewayAndListsItsMappings)
{
    LogCapture capture;
    Gateway gateway;
    // Queued before discovery has finished: our address is filled in once it is known.
    gateway.upnp->addPortMapping(6120, 6120, gateway.upnp->getLanAddress(), "Brennix", "TCP", "", 0);
    gateway.upnp->removePortMapping(6120, "TCP", "");
    gateway.upnp->wait();
    EXPECT_EQ(gateway.upnp->getLanAddress(), "192.168.1.20");
    EXPECT_EQ(upnpEntries(capture),
              (std::vector<std::string>{"[UPnP] Searching for UPnP devices on network ...",
                                        "[UPnP] UPnP devices:",
                                        "[UPnP] http://192.168.1.1:5000/rootDesc.xml "
                                        "urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                        "[UPnP] Connecting to IGD ...",
                                        "[UPnP] IGD connected.",
                                        "[UPnP] LAN address: 192.168.1.20.",
                                        "[UPnP] WAN address: 203.0.113.7.",
                                        "[UPnP] IGD UPnP port mappings:",
                                        "[UPnP] Added port mapping: :6120 -> 192.168.1.20:6120 TCP 0 Brennix.",
                                        "[UPnP] IGD UPnP port mappings:\n\t:6120\t->\t192.168.1.20:6120\tTCP\t0\t1\tBrennix",
                                        "[UPnP] Removed port mapping: :6120 TCP.",
                                        "[UPnP] IGD UPnP port mappings:"}));
    EXPECT_EQ(gateway.record->count("add 6120 6120 192.168.1.20 Brennix TCP [] 0"), 1u);
    EXPECT_TRUE(gateway.record->mappings().empty());
}

TEST(UPnPTest, GatewayFailuresAreLoggedAndLeaveTheObjectAsItWas)
{
    struct Case {
        const char* name;
        ScriptedGateway::Script script;
        bool ready;
        std::vector<std::string> warnings;
        // Texts the log must hold.
        std::vector<std::string> lines;
    };
    const auto with = [](auto change) {
        ScriptedGateway::Script script;
        change(script);
        return script;
    };
    const std::vector<Case> cases = {
        {"no device answers", with([](auto& script) { script.devices.clear(); }), false, {},
         {"[UPnP] Could not discover UPnP devices: 0."}},
        {"discovery fails", with([](auto& script) { script.discoverError = -101; }), false, {},
         {"[UPnP] Could not discover UPnP devices: -101."}},
        {"a device that is no gateway", with([](auto& script) { script.selectResult = 3; }), false,
         {"[UPnP] No valid IGD could be connected to: 3."}, {}},
        {"a gateway whose outside is down", with([](auto& script) { script.selectResult = 2; }), false,
         {"[UPnP] No valid IGD could be connected to: 2."}, {}},
        {"no external address", with([](auto& script) { script.externalResult = 501; }), true,
         {"[UPnP] Could not get WAN address: 501."}, {"[UPnP] Added port mapping: :6120"}},
        {"the port is taken", with([](auto& script) { script.addResult = 718; }), true,
         {"[UPnP] Could not add port mapping: :6120 -> 192.168.1.20:6120 TCP 0 Brennix: 718."}, {}},
        {"the mapping is gone", with([](auto& script) { script.deleteResult = 714; }), true,
         {"[UPnP] Could not remove port mapping: :6120 TCP: 714."}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LogCapture capture;
        Gateway gateway(test.script);
        gateway.upnp->addPortMapping(6120, 6120, "", "Brennix", "TCP", "", 0);
        gateway.upnp->removePortMapping(6120, "TCP", "");
        gateway.upnp->wait();
        EXPECT_EQ(gateway.upnp->isReady(), test.ready);
        EXPECT_EQ(ferun::test::getWarnings(capture), test.warnings);
        for (const std::string& line : test.lines) {
            EXPECT_TRUE(capture.contains(line)) << line;
        }
        if (!test.ready) {
            // Not ready: requests have no effect and log nothing.
            EXPECT_EQ(gateway.record->count("add"), 0u);
            EXPECT_EQ(gateway.record->count("delete"), 0u);
            EXPECT_FALSE(capture.contains("port mapping"));
            EXPECT_EQ(gateway.upnp->getLanAddress(), "");
        } else {
            // Every add and remove, failed or not, is followed by the listing.
            EXPECT_EQ(upnpEntries(capture).back().rfind("[UPnP] IGD UPnP port mappings:", 0), 0u);
        }
    }
}

TEST(UPnPTest, FiniteLeasesAreRenewedUntilTheMappingIsRemoved)
{
    LogCapture capture;
    Gateway gateway;
    gateway.upnp->addPortMapping(6120, 6120, "", "Brennix", "TCP", "", 1);
    ASSERT_TRUE(waitFor([&] { return gateway.record->count("add 6120") >= 2; }));
    EXPECT_EQ(gateway.record->count("add 6120 6120 192.168.1.20 Brennix TCP [] 1"), gateway.record->count("add"));
    // The gateway sees the renewal before the port-mapping worker logs it.
    EXPECT_TRUE(
        waitFor([&] { return capture.contains("[UPnP] Renewed port mapping: :6120 -> 192.168.1.20:6120 TCP 1 Brennix."); }));

    gateway.upnp->removePortMapping(6120, "TCP", "");
    gateway.upnp->wait();
    const std::size_t adds = gateway.record->count("add");
    // Well past the next renewal.
    std::this_thread::sleep_for(800ms);
    gateway.upnp->wait();
    EXPECT_EQ(gateway.record->count("add"), adds);
    EXPECT_TRUE(gateway.record->mappings().empty());
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}

TEST(UPnPTest, GatewayThatKeepsOnlyPermanentMappingsGetsOneWithoutLease)
{
    LogCapture capture;
    ScriptedGateway::Script script;
    script.onlyPermanentLeases = true;
    Gateway gateway(script);
    gateway.upnp->addPortMapping(6120, 6120, "", "Brennix", "TCP", "", 1);
    gateway.upnp->wait();
    std::this_thread::sleep_for(800ms);
    gateway.upnp->wait();
    EXPECT_EQ(gateway.record->calls().size(), gateway.record->count("list") + 5u) << "no renewal";
    EXPECT_EQ(gateway.record->count("add 6120 6120 192.168.1.20 Brennix TCP [] 0"), 1u);
    EXPECT_EQ(ferun::test::getWarnings(capture),
              (std::vector<std::string>{
                  "[UPnP] The gateway keeps only permanent port mappings: :6120 -> 192.168.1.20:6120 TCP 1 Brennix."}));
    EXPECT_TRUE(capture.contains("[UPnP] Added port mapping: :6120 -> 192.168.1.20:6120 TCP 0 Brennix."));
}

TEST(UPnPTest, ListingOfAGatewayThatNeverEndsStops)
{
    ScriptedGateway::Script script;
    script.endlessListing = true;
    Gateway gateway(script);
    gateway.upnp->wait();
    EXPECT_EQ(gateway.record->count("list"), ferun::core::limits::maxListedPortMappings);
}

TEST(UPnPTest, QuittingWaitsForDiscoveryAndEveryQueuedRequest)
{
    ScriptedGateway::Script script;
    script.discoveryTime = 300ms;
    Gateway gateway(script);
    gateway.upnp->addPortMapping(6120, 6120, "", "Brennix", "TCP", "", 3600);
    gateway.upnp->removePortMapping(6120, "TCP", "");
    gateway.upnp.reset();
    std::vector<std::string> calls;
    for (const std::string& call : gateway.record->calls()) {
        if (call.rfind("list", 0) != 0) {
            calls.push_back(call);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"discover", "select", "external",
                                               "add 6120 6120 192.168.1.20 Brennix TCP [] 3600",
                                               "delete 6120 TCP []"}));
}
