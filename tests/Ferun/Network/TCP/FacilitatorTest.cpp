#include "Ferun/Network/TCP/Facilitator.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/GetServersMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Network/ServersMessage.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/LoopbackLayer.h"
#include "Support/MasterServer.h"
#include "Support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ferun::network::MessageID;
using ferun::network::tcp::Client;
using ferun::network::tcp::Communicator;
using ferun::network::tcp::ConnectParameters;
using ferun::network::tcp::Connection;
using ferun::network::tcp::TCPSettings;
using ferun::test::LogCapture;
using ferun::test::LoopbackLayer;
using ferun::test::MasterServer;
using ferun::test::ScriptedPeer;
using namespace std::chrono_literals;

namespace {

TCPSettings punchSettings(std::chrono::milliseconds punchTimeout = 3000ms)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.punchRequestTimeout = 3000ms;
    settings.punchTimeout = punchTimeout;
    settings.punchRetryInterval = 100ms;
    return settings;
}

ferun::core::Packet bodyOf(const std::string& text)
{
    ferun::core::Packet body;
    body.encodeData(text.data(), text.size());
    return body;
}

// A program on loopback whose client keeps its link to the master server, announced as soon as
// it is up, as the game client does.
class Program {
public:
    Program(MasterServer& master, const TCPSettings& settings) : layer(settings)
    {
        layer.client().hook = [this](ferun::network::Packet& packet) {
            if (packet.getID() == MessageID::connected && packet.getSenderID() == Client::masterServerSlot) {
                layer.client().announceToMasterServer(Client::masterServerSlot);
            }
            if (packet.getID() == MessageID::punchHoleStart && !introduced) {
                introduced = std::chrono::steady_clock::now();
            }
        };
        layer.client().connectToMasterServer("127.0.0.1", master.getPort());
        EXPECT_TRUE(layer.runUntil([&] {
            const auto link = master.findLink(getLinkPort());
            return link && link->announced;
        }));
        if (const auto link = master.findLink(getLinkPort())) {
            relayID = link->relayID;
        }
    }

    std::uint16_t getLinkPort()
    {
        auto lock = layer.client().lock();
        const Connection* link = layer.client().getConnection(lock, Client::masterServerSlot);
        return link ? link->getLocalPort() : 0;
    }

    ferun::network::tcp::Facilitator& facilitator() { return layer.getTCP().getFacilitator(); }

    // Joins a host that cannot be reached directly (nothing listens where the direct connect
    // goes), so that the facilitator takes over.
    void join(std::int32_t hostRelayID, bool autoReconnect = false)
    {
        ConnectParameters parameters;
        parameters.host = "127.0.0.1";
        parameters.port = ferun::test::findClosedPort();
        parameters.connectionID = 0;
        parameters.autoReconnect = autoReconnect;
        parameters.connectionIDOnRelay = hostRelayID;
        layer.client().connectLocked(parameters);
    }

    // Events of one id that a communicator processed from one connection.
    static std::size_t count(ferun::test::RecordingClient& communicator, std::uint16_t id, std::int32_t sender)
    {
        std::size_t result = 0;
        for (const auto& packet : communicator.getProcessed(id)) {
            result += packet.senderID == sender ? 1 : 0;
        }
        return result;
    }

    // A copy of a connection's record, taken under its communicator's lock.
    struct Seen {
        bool present = false;
        bool relayed = false;
        bool autoReconnect = false;
        std::int32_t relayID = -1;
        Connection::State state = Connection::State::DISCONNECTED;
    };

    static Seen look(Communicator& communicator, std::uint32_t slot)
    {
        auto lock = communicator.lock();
        Seen seen;
        if (const Connection* connection = communicator.getConnection(lock, slot)) {
            seen = {true, connection->hasRelayedData(), connection->isAutoReconnect(),
                    connection->getConnectionIDOnRelay(), connection->getState()};
        }
        return seen;
    }

    LoopbackLayer layer;
    std::int32_t relayID = -1;
    std::optional<std::chrono::steady_clock::time_point> introduced;
};

// Runs frames of every program until the condition holds.
bool runUntil(std::initializer_list<Program*> programs, const std::function<bool()>& condition,
              std::chrono::milliseconds limit = 20000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (Program* program : programs) {
            program->layer.frame();
        }
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// The slot of the first game connection of the host's server; -1 when none.
std::int32_t firstServerSlot(Program& host)
{
    const auto connected = host.layer.server().getProcessed(MessageID::connected);
    return connected.empty() ? -1 : connected.front().senderID;
}

// The first captured line that contains the text; empty when none does.
std::string findLine(const LogCapture& capture, const std::string& text)
{
    for (const std::string& line : capture.getLines()) {
        if (line.find(text) != std::string::npos) {
            return line;
        }
    }
    return {};
}

// The joiner sends a packet, the host answers it: both directions carry game frames.
void exchangeGameFrames(Program& host, Program& joiner)
{
    host.layer.server().hook = [&](ferun::network::Packet& packet) {
        if (packet.getID() == 30) {
            host.layer.server().send(31, bodyOf("back"), packet.getSenderID());
        }
    };
    joiner.layer.client().send(30, bodyOf("there"), 0);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] { return Program::count(joiner.layer.client(), 31, 0) == 1; }));
    EXPECT_EQ(host.layer.server().getProcessed(30).at(0).body, "there");
    EXPECT_EQ(joiner.layer.client().getProcessed(31).at(0).body, "back");
}

bool logged(const LogCapture& capture, const std::string& text)
{
    return !findLine(capture, text).empty();
}

#ifndef IP_LOCAL_PORT_RANGE
constexpr int IP_LOCAL_PORT_RANGE = 51;
#endif

// A loopback socket, closed when it goes.
class PlainSocket {
public:
    PlainSocket() : descriptor(::socket(AF_INET, SOCK_STREAM, 0)) {}
    PlainSocket(const PlainSocket&) = delete;
    PlainSocket& operator=(const PlainSocket&) = delete;
    ~PlainSocket() { ::close(descriptor); }

    static sockaddr_in loopback(std::uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void setReuseAddress()
    {
        const int on = 1;
        ASSERT_EQ(::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)), 0);
    }

    // Binds to 127.0.0.1 and the port; the errno of a failure, else 0.
    int bindAndListen(std::uint16_t port)
    {
        const sockaddr_in address = loopback(port);
        if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(descriptor, 4) != 0) {
            return errno;
        }
        return 0;
    }

    std::uint16_t getPort() const
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    // Connects from the one local port the system may choose for it, as another program's
    // outgoing connection does when the system's choice falls on that port; the errno of a
    // failure, else 0.
    int connectFromPort(std::uint16_t localPort, std::uint16_t remotePort)
    {
        const std::uint32_t range = static_cast<std::uint32_t>(localPort) | (static_cast<std::uint32_t>(localPort) << 16);
        if (::setsockopt(descriptor, IPPROTO_IP, IP_LOCAL_PORT_RANGE, &range, sizeof(range)) != 0) {
            return errno;
        }
        const sockaddr_in address = loopback(remotePort);
        return ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ? 0 : errno;
    }

private:
    int descriptor;
};

} // namespace

TEST(FacilitatorTest, TwoPeersCompleteAPunchAndTheGameTalksOverIt)
{
    MasterServer master;
    LogCapture capture;
    Program host(master, punchSettings());
    Program joiner(master, punchSettings());
    host.layer.listen();
    joiner.join(host.relayID, true);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] {
        return Program::count(joiner.layer.client(), MessageID::connected, 0) == 1 &&
               host.layer.server().count(MessageID::connected) == 1;
    }));
    exchangeGameFrames(host, joiner);

    // One introduction to both, no relay.
    EXPECT_EQ(master.count(MessageID::punchHoleRequest), 1u);
    EXPECT_EQ(master.getMessages(MessageID::punchHoleRequest)[0].relayID, joiner.relayID);
    EXPECT_EQ(master.count(MessageID::relaySessionStart), 0u);
    EXPECT_EQ(master.count(MessageID::relayData), 0u);
    // The punched connection took the waiting one's place with its settings; the host's is a
    // new player's.
    const Program::Seen joined = Program::look(joiner.layer.client(), 0);
    EXPECT_EQ(joined.state, Connection::State::CONNECTED);
    EXPECT_FALSE(joined.relayed);
    EXPECT_TRUE(joined.autoReconnect);
    EXPECT_EQ(joined.relayID, host.relayID);
    const Program::Seen hosted = Program::look(host.layer.server(), static_cast<std::uint32_t>(firstServerSlot(host)));
    EXPECT_EQ(hosted.state, Connection::State::CONNECTED);
    EXPECT_FALSE(hosted.autoReconnect);
    EXPECT_FALSE(host.facilitator().isPunching());
    EXPECT_FALSE(joiner.facilitator().isPunching());
    std::size_t authenticated = 0;
    for (const std::string& line : capture.getLines()) {
        authenticated += line.find("[Facilitator] Punch hole authenticated 127.0.0.1:") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(authenticated, 2u);
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}

// The punch binds and listens on the link's port. A port that the system picked for the link's
// connect may be handed to any other outgoing connection to another destination, and that
// socket's presence makes the punch's bind and listen fail; the link holds its port by a bind.
TEST(FacilitatorTest, NoOtherOutgoingConnectionSharesTheLinksPortBeforeOrAfterAReconnect)
{
    MasterServer master;
    LogCapture capture;
    Program program(master, punchSettings());
    PlainSocket elsewhere;
    ASSERT_EQ(elsewhere.bindAndListen(0), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first connect" : "after a reconnect");
        const std::uint16_t linkPort = program.getLinkPort();
        ASSERT_NE(linkPort, 0);
        PlainSocket foreign;
        EXPECT_EQ(foreign.connectFromPort(linkPort, elsewhere.getPort()), EADDRNOTAVAIL);
        // What the punch does on the port: its listen comes through.
        PlainSocket listening;
        listening.setReuseAddress();
        EXPECT_EQ(listening.bindAndListen(linkPort), 0);
        if (round == 0) {
            master.dropLink(program.relayID);
            ASSERT_TRUE(program.layer.runUntil([&] {
                const std::uint16_t port = program.getLinkPort();
                const auto link = port != 0 ? master.findLink(port) : std::nullopt;
                return port != linkPort && link && link->announced;
            }));
        }
    }
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}

TEST(FacilitatorTest, BlockedPunchAsksForOneRelaySessionAfterTheDeadlineAndTheGameTalksRelayed)
{
    constexpr auto deadline = 600ms;
    MasterServer master;
    master.setPunchMode(MasterServer::PunchMode::unreachable);
    // The highest relay id there is, and after it the lowest: 65535 means none.
    master.setNextRelayID(65534);
    Program host(master, punchSettings(deadline));
    Program joiner(master, punchSettings(deadline));
    EXPECT_EQ(host.relayID, 65534);
    EXPECT_EQ(joiner.relayID, 0);
    host.layer.listen();
    joiner.join(host.relayID);
    std::optional<std::chrono::steady_clock::time_point> relayRequested;
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] {
        if (!relayRequested && master.count(MessageID::relaySessionStart) > 0) {
            relayRequested = std::chrono::steady_clock::now();
        }
        return Program::count(joiner.layer.client(), MessageID::connected, 0) == 1 &&
               host.layer.server().count(MessageID::connected) == 1;
    }));
    ASSERT_TRUE(joiner.introduced && relayRequested);
    EXPECT_GE(*relayRequested - *joiner.introduced, deadline);
    exchangeGameFrames(host, joiner);
    runUntil({&host, &joiner}, [] { return false; }, 2 * deadline);

    const auto requests = master.getMessages(MessageID::relaySessionStart);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].relayID, joiner.relayID);
    EXPECT_GE(master.count(MessageID::relayData), 2u);
    EXPECT_TRUE(Program::look(joiner.layer.client(), 0).relayed);
    EXPECT_EQ(Program::look(host.layer.server(), static_cast<std::uint32_t>(firstServerSlot(host))).relayID,
              joiner.relayID);
    EXPECT_FALSE(joiner.facilitator().isPunching());
}

TEST(FacilitatorTest, LosingAMasterServerLinkEndsEveryRelayedConnectionOnBothSides)
{
    for (const bool hostLinkDrops : {true, false}) {
        SCOPED_TRACE(hostLinkDrops ? "the host's link drops" : "the joiner's link drops");
        MasterServer master;
        master.setPunchMode(MasterServer::PunchMode::refuse);
        Program host(master, punchSettings());
        Program joiner(master, punchSettings());
        host.layer.listen();
        joiner.join(host.relayID);
        ASSERT_TRUE(runUntil({&host, &joiner}, [&] {
            return Program::count(joiner.layer.client(), MessageID::disconnected, 0) == 1;
        }));
        // A refused introduction ends the join; the relay goes when asked for directly.
        EXPECT_EQ(master.count(MessageID::relaySessionStart), 0u);
        ConnectParameters parameters;
        parameters.host = "127.0.0.1";
        parameters.port = ferun::test::findClosedPort();
        parameters.preferRelay = true;
        parameters.connectionIDOnRelay = host.relayID;
        joiner.layer.client().connectLocked(parameters);
        ASSERT_TRUE(runUntil({&host, &joiner}, [&] {
            return Program::count(joiner.layer.client(), MessageID::connected, 0) == 1 &&
                   host.layer.server().count(MessageID::connected) == 1;
        }));

        master.dropLink(hostLinkDrops ? host.relayID : joiner.relayID);
        EXPECT_TRUE(runUntil({&host, &joiner}, [&] {
            return Program::count(joiner.layer.client(), MessageID::disconnected, 0) == 2 &&
                   host.layer.server().count(MessageID::disconnected) == 1;
        }));
        EXPECT_EQ(Program::look(joiner.layer.client(), 0).present, false);
        EXPECT_EQ(Program::look(host.layer.server(), static_cast<std::uint32_t>(firstServerSlot(host))).present, false);
    }
}

TEST(FacilitatorTest, WrongNoncesAreRejectedOneByOneAndAFewEndThePunch)
{
    MasterServer master;
    master.setPunchMode(MasterServer::PunchMode::unreachable);
    LogCapture capture;
    Program host(master, punchSettings(20000ms));
    Program joiner(master, punchSettings(20000ms));
    host.layer.listen();
    joiner.join(host.relayID);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] { return joiner.introduced.has_value(); }));
    const std::uint16_t port = joiner.getLinkPort();
    const std::uint8_t nonce = master.getLastNonce();

    // A stranger on the punching port: anything but the acknowledgement closes its connection and
    // counts for nothing.
    auto stranger = ScriptedPeer::connect(port);
    ASSERT_TRUE(stranger);
    ASSERT_TRUE(stranger->send(ScriptedPeer::frame(30, "x")));
    EXPECT_TRUE(runUntil({&host, &joiner}, [&] { return logged(capture, "[Facilitator] 30 (3 B) from connection"); }));
    EXPECT_TRUE(stranger->waitForClose());

    // Wrong nonces, each one bit off: every one is logged with its value and closes only its own
    // connection; the third ends the punch, and the join asks for the relay at once.
    const std::vector<std::uint8_t> wrong = {static_cast<std::uint8_t>(nonce ^ 0x01), static_cast<std::uint8_t>(nonce ^ 0x80),
                                             static_cast<std::uint8_t>(nonce ^ 0x10)};
    for (std::size_t index = 0; index < wrong.size(); ++index) {
        EXPECT_TRUE(joiner.facilitator().isPunching());
        EXPECT_EQ(master.count(MessageID::relaySessionStart), 0u);
        auto guesser = ScriptedPeer::connect(port);
        ASSERT_TRUE(guesser);
        ASSERT_TRUE(guesser->send(ScriptedPeer::frame(MessageID::punchHoleAcknowledge, std::string(1, static_cast<char>(wrong[index])))));
        const std::string line = "[Facilitator] Invalid nonce from 127.0.0.1:" + std::to_string(guesser->getLocalPort());
        EXPECT_TRUE(runUntil({&host, &joiner}, [&] { return logged(capture, line); }));
        const std::string found = findLine(capture, line);
        const std::string value = ": " + std::to_string(wrong[index]);
        EXPECT_EQ(found.substr(found.size() - std::min(found.size(), value.size())), value) << found;
        EXPECT_TRUE(guesser->waitForClose());
    }
    EXPECT_TRUE(runUntil({&host, &joiner}, [&] { return master.count(MessageID::relaySessionStart) == 1; }, 5000ms));
    EXPECT_EQ(ferun::test::getWarnings(capture), (std::vector<std::string>{"[Facilitator] 3 wrong nonces: punching ends."}));
    // The punching port no longer listens.
    EXPECT_EQ(ScriptedPeer::connect(port), nullptr);
    EXPECT_FALSE(logged(capture, "Punch hole authenticated"));
}

TEST(FacilitatorTest, JoinEndsWhenNoIntroductionComesOrItIsCalledOff)
{
    struct Case {
        const char* name;
        MasterServer::PunchMode mode;
        bool linkUp;
        std::size_t relayRequests;
        const char* warning;
    };
    const std::vector<Case> cases = {
        // Called off: the waiting connection is disconnected at once.
        {"refused", MasterServer::PunchMode::refuse, true, 0, nullptr},
        // The relay is asked for after the request deadline, and the master server refuses it
        // too (the host it names is not there).
        {"unanswered", MasterServer::PunchMode::ignore, true, 1, nullptr},
        // Without a link nothing is asked for.
        {"no link", MasterServer::PunchMode::introduce, false, 0, "[Facilitator] Relay not set."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MasterServer master;
        master.setPunchMode(test.mode);
        LogCapture capture;
        TCPSettings settings = punchSettings();
        settings.punchRequestTimeout = 300ms;
        Program joiner(master, settings);
        if (!test.linkUp) {
            joiner.layer.client().announceToMasterServer(5);
        }
        // A relay id no link has.
        joiner.join(4000);
        ASSERT_TRUE(runUntil({&joiner}, [&] { return Program::count(joiner.layer.client(), MessageID::disconnected, 0) == 1; }));
        EXPECT_EQ(master.count(MessageID::relaySessionStart), test.relayRequests);
        EXPECT_FALSE(joiner.facilitator().isPunching());
        EXPECT_EQ(Program::count(joiner.layer.client(), MessageID::connected, 0), 0u);
        const auto warnings = ferun::test::getWarnings(capture);
        EXPECT_EQ(warnings, test.warning ? std::vector<std::string>{test.warning} : std::vector<std::string>{});
    }
}

TEST(FacilitatorTest, RelaySessionGoesToTheJoinThatAskedForIt)
{
    MasterServer master;
    Program host(master, punchSettings());
    Program joiner(master, punchSettings());
    const std::uint16_t port = host.layer.listen();
    // A direct connection to the host, then a second one through the relay: both name the host's
    // relay id.
    ConnectParameters parameters;
    parameters.host = "127.0.0.1";
    parameters.port = port;
    parameters.connectionIDOnRelay = host.relayID;
    joiner.layer.client().connectLocked(parameters);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] { return Program::count(joiner.layer.client(), MessageID::connected, 0) == 1; }));
    parameters.connectionID = 2;
    parameters.preferRelay = true;
    joiner.layer.client().connectLocked(parameters);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] {
        return Program::count(joiner.layer.client(), MessageID::connected, 2) == 1 &&
               host.layer.server().count(MessageID::connected) == 2;
    }));
    EXPECT_FALSE(Program::look(joiner.layer.client(), 0).relayed);
    EXPECT_TRUE(Program::look(joiner.layer.client(), 2).relayed);
    EXPECT_EQ(master.count(MessageID::relaySessionEnd), 0u);
    joiner.layer.client().send(30, bodyOf("relayed"), 2);
    joiner.layer.client().send(30, bodyOf("direct"), 0);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] { return host.layer.server().count(30) == 2; }));
    EXPECT_EQ(master.count(MessageID::relayData), 1u);
}

TEST(FacilitatorTest, PublishedGameIsListedWithItsRelayIDAndJoinedThroughIt)
{
    MasterServer master;
    LogCapture capture;
    Program host(master, punchSettings());
    Program joiner(master, punchSettings());
    host.layer.listen();
    const auto publish = [&](std::uint16_t id, const std::string& name) {
        ferun::network::ServerInfoMessage record;
        record.name = name;
        record.projectName = "Brennix";
        record.humanPlayersMax = 4;
        record.version = ferun::core::Version("1.5.4", "", "b", "r", "n");
        ferun::core::Packet body;
        if (id == MessageID::serverInfo) {
            record.serialize(body);
        }
        host.layer.client().send(id, std::move(body), Client::masterServerSlot);
    };
    // What the joiner's list request brings back, by project.
    const auto list = [&](const std::string& project) {
        ferun::network::GetServersMessage request;
        request.projectName = project;
        request.version = ferun::core::Version("1.5.4", "", "b", "r", "n");
        ferun::core::Packet body;
        request.serialize(body);
        const std::size_t before = Program::count(joiner.layer.client(), MessageID::servers, Client::masterServerSlot);
        joiner.layer.client().send(MessageID::getServers, std::move(body), Client::masterServerSlot);
        EXPECT_TRUE(runUntil({&host, &joiner}, [&] {
            return Program::count(joiner.layer.client(), MessageID::servers, Client::masterServerSlot) == before + 1;
        }));
        const auto answers = joiner.layer.client().getProcessed(MessageID::servers);
        ferun::core::Packet answer;
        answer.encodeData(answers.back().body.data(), answers.back().body.size());
        ferun::network::ServersMessage servers;
        servers.deserialize(answer);
        EXPECT_TRUE(answer.isValid());
        return servers.servers;
    };

    publish(MessageID::serverInfo, "Evening game");
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] { return master.getServers().size() == 1; }));
    EXPECT_TRUE(list("Another project").empty());
    const auto listed = list("Brennix");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Evening game");
    EXPECT_EQ(listed[0].address, "127.0.0.1");
    EXPECT_EQ(listed[0].connectionIDOnRelay, host.relayID);

    // The listed relay id is all a joiner needs to reach the host.
    joiner.join(listed[0].connectionIDOnRelay);
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] {
        return Program::count(joiner.layer.client(), MessageID::connected, 0) == 1 &&
               host.layer.server().count(MessageID::connected) == 1;
    }));
    exchangeGameFrames(host, joiner);

    // Taken off the list, the game is no longer offered.
    publish(MessageID::removeServerInfo, "");
    ASSERT_TRUE(runUntil({&host, &joiner}, [&] { return master.getServers().empty(); }));
    EXPECT_TRUE(list("Brennix").empty());
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}
