#include "Ferun/Network/Network.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/TCP/Facilitator.h"
#include "Ferun/Network/UPnP.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using ferun::network::Network;
using ferun::test::ScriptedGateway;

TEST(NetworkTest, ListeningServerIsForwardedUnderTheProjectNameUntilTheNetworkGoes)
{
    ferun::test::TempDocuments documents;
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{program.data(), nullptr};
    ferun::core::CoreParameters parameters;
    parameters.argc = 1;
    parameters.argv = argv.data();
    parameters.executableName = "Brennix";
    parameters.projectName = "Brennix";
    parameters.startCrashReporter = false;
    ferun::core::Core core(parameters);
    ferun::test::LogCapture capture;
    auto record = std::make_shared<ScriptedGateway::Record>();
    std::string port;
    {
        Network network(core, std::make_unique<ferun::test::RecordingFactory>(),
                        std::make_unique<ScriptedGateway>(ScriptedGateway::Script{}, record),
                        ferun::test::LoopbackLayer::quietSettings());
        EXPECT_NE(dynamic_cast<ferun::test::RecordingClient*>(&network.getClient()), nullptr);
        EXPECT_EQ(&network.getServer(), &network.getTCP().getServer());
        EXPECT_DOUBLE_EQ(network.getBudgetTimer().getDuration(), 0.033);
        network.getUPnP().wait();
        ASSERT_TRUE(network.getUPnP().isReady());

        // The punching port of the facilitator is never forwarded; the game's port is, with a
        // lease that is renewed while the server listens.
        network.getTCP().getFacilitator().listenLocked("127.0.0.1", 0, 3);
        network.getServer().listenLocked("127.0.0.1", 0, 4);
        {
            auto lock = network.getServer().lock();
            port = std::to_string(network.getServer().getListeningPort(lock));
        }
        network.getUPnP().wait();
        const auto mappings = record->mappings();
        ASSERT_EQ(mappings.size(), 1u);
        EXPECT_EQ(mappings[0].externalPort, port);
        EXPECT_EQ(mappings[0].internalPort, port);
        EXPECT_EQ(mappings[0].internalClient, "192.168.1.20");
        EXPECT_EQ(mappings[0].description, "Brennix");
        EXPECT_EQ(mappings[0].leaseDuration, std::to_string(Network::portMappingLease));
    }
    // Quitting while the server listens: the mapping is removed before the network object goes.
    EXPECT_EQ(record->count("delete " + port + " TCP []"), 1u);
    EXPECT_TRUE(record->mappings().empty());
    EXPECT_TRUE(capture.contains("[UPnP] Removed port mapping: :" + port + " TCP."));
}
