#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/BuyItemMessage.h"
#include "Brennix/Network/ChatMessage.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/Factory.h"
#include "Brennix/Network/JoinMessage.h"
#include "Brennix/Network/LeaveMessage.h"
#include "Brennix/Network/MessageID.h"
#include "Brennix/Network/SendChatMessage.h"
#include "Brennix/Network/SetResearchQueueMessage.h"
#include "Brennix/Network/SteamMatchmakingLobbyMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/VersionMessage.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Distribution/LobbyVisibility.h"
#include "Ferun/Distribution/EOS/Players.h"
#include "Ferun/Distribution/Steam/Players.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Network/CommunicatorListener.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/CreateMatchmakingLobbyMessage.h"
#include "Ferun/Network/RemoveServerInfoMessage.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Network/TCP/TCPSettings.h"

#include "Brennix/World/City/Research.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Support/LogCapture.h"
#include "Support/ScriptedPeer.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace brennix::network {
namespace {

using ferun::test::ScriptedPeer;
using world::Player;

const ferun::core::Version hostVersion("1.14.2", "", "main", "4711", "Debug");

std::string bytesOf(const ferun::core::Packet& packet)
{
    const auto& data = packet.getData();
    return std::string(data.begin(), data.end());
}

std::string versionBody(const ferun::core::Version& version)
{
    ferun::core::Packet packet;
    version.serialize(packet);
    return bytesOf(packet);
}

std::string text(const std::string& value) { return std::string(value.data(), value.size() + 1); }

template <typename T>
std::string raw(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

std::string chatBody(std::uint32_t sender, std::int32_t destination, const std::string& line)
{
    return raw(sender) + raw(destination) + text(line);
}

// One frame as the client read it.
struct Frame {
    std::uint16_t id = 0;
    std::string body;
};

Frame readFrame(ScriptedPeer& peer)
{
    const std::string bytes = peer.receiveFrame();
    Frame frame;
    if (bytes.size() >= 2) {
        std::memcpy(&frame.id, bytes.data(), 2);
        frame.body = bytes.substr(2);
    }
    return frame;
}

// The frames that come before the first of this id and body.
std::vector<Frame> readUntil(ScriptedPeer& peer, std::uint16_t id, const std::string& body)
{
    std::vector<Frame> frames;
    for (Frame frame = readFrame(peer); frame.id != 0; frame = readFrame(peer)) {
        if (frame.id == id && frame.body == body) {
            return frames;
        }
        frames.push_back(std::move(frame));
    }
    ADD_FAILURE() << "the connection ended before the marker";
    return frames;
}

std::vector<std::uint16_t> readIDs(ScriptedPeer& peer, std::size_t count)
{
    std::vector<std::uint16_t> ids;
    for (std::size_t index = 0; index < count; ++index) {
        ids.push_back(readFrame(peer).id);
    }
    return ids;
}

// Records the session messages the server publishes on its own list, after the server itself.
class SessionRecorder : public CommunicatorListener {
public:
    void onMessage(const JoinMessage&) override { ++joins; }
    void onMessage(const VersionMessage&) override { ++versions; }
    void onMessage(const SendChatMessage&) override { ++chatRequests; }
    void onMessage(const ChatMessage& message) override
    {
        chats.push_back({message.getConnectionID(), message.getSender(), message.getText()});
    }
    void onMessage(const AnnounceMessage& message) override
    {
        announcements.push_back({message.getConnectionID(), message.getKey(), message.getArguments()});
    }
    void onMessage(const LeaveMessage& message) override { leaves.push_back(message.getReason()); }

    struct Chat {
        std::int32_t recipient;
        std::uint32_t sender;
        std::string text;
    };
    struct Announcement {
        std::int32_t recipient;
        std::string key;
        std::vector<std::string> arguments;
    };

    int joins = 0;
    int versions = 0;
    int chatRequests = 0;
    std::vector<Chat> chats;
    std::vector<Announcement> announcements;
    std::vector<std::string> leaves;
};

// Rates no test's stepping reaches.
Server::Rates anyRate()
{
    Server::Rates rates;
    for (Server::Rate* rate : {&rates.chat, &rates.ready, &rates.seatSettings, &rates.turnTimer}) {
        *rate = {1e6, 1e6};
    }
    return rates;
}

// The host's TCP layer on 127.0.0.1 serving a world, driven frame by frame from the test's thread
// as the main loop drives it (pings off, so that the traffic is only the test's own).
class LoopbackHost {
public:
    // steppedRequests: the test follows request after request with a ready flag, whose flip shows
    // the host has dealt with it, faster than a player clicks: the host takes them at any rate.
    explicit LoopbackHost(world::World& world, ferun::network::tcp::TCPSettings settings = {},
                          bool steppedRequests = false)
        : factory(world, "Brennix")
    {
        ferun::core::Configuration& configuration = world.getConfiguration();
        configuration.set("Network/ListenAddress", "127.0.0.1");
        configuration.set("Network/ListenPort", "0");
        configuration.set("Network/ListenMaxClients", "8");
        configuration.set("General/AnimationSpeed", "0.75");
        settings.pingInterval = std::chrono::hours(1);
        tcp = std::make_unique<ferun::network::tcp::TCP>(factory, budget, settings);
        if (steppedRequests) {
            server().setRates(anyRate());
        }
        server().host();
        server().getSessionListeners().add(recorder);
        auto lock = server().lock();
        port = server().getListeningPort(lock);
    }

    ~LoopbackHost()
    {
        server().getSessionListeners().remove(recorder);
        tcp.reset();
    }

    Server& server() { return static_cast<Server&>(tcp->getServer()); }

    void frame()
    {
        budget.reset();
        tcp->update();
        tcp->flush();
    }

    bool runUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A client that sent its version and its join, once the host gave it its seat.
    std::unique_ptr<ScriptedPeer> join(const std::string& name, std::uint32_t expectedPlayer,
                                       int receiveBufferSize = 0)
    {
        std::unique_ptr<ScriptedPeer> peer = ScriptedPeer::connect(port, receiveBufferSize);
        EXPECT_TRUE(peer);
        peer->send(ScriptedPeer::frame(MessageID::version, versionBody(hostVersion)) +
                   ScriptedPeer::frame(MessageID::join, text(name)));
        EXPECT_TRUE(runUntil([&] { return server().getConnectionID(expectedPlayer) != -1; }));
        return peer;
    }

    // Reads on the peer while the host's frames go on: what a frame queues behind a write still
    // in flight leaves at a later frame's send step.
    template <typename Read>
    auto whileRunning(Read read)
    {
        auto reading = std::async(std::launch::async, read);
        runUntil([&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return reading.get();
    }
    Frame read(ScriptedPeer& peer)
    {
        return whileRunning([&peer] { return readFrame(peer); });
    }
    std::vector<std::uint16_t> readIDs(ScriptedPeer& peer, std::size_t count)
    {
        return whileRunning([&peer, count] { return network::readIDs(peer, count); });
    }
    // The host queues a marker for the player after everything it sent before; the frames the
    // peer reads up to it.
    std::vector<Frame> readUpToMarker(ScriptedPeer& peer, std::uint32_t playerID)
    {
        const std::string marker = text("marker " + std::to_string(++markers));
        ferun::core::Packet body;
        body.encodeData(marker.data(), marker.size());
        server().send(MessageID::announce, body, playerID);
        return whileRunning([&peer, marker] { return readUntil(peer, MessageID::announce, marker); });
    }
    std::size_t waiting()
    {
        auto lock = server().lock();
        return server().getReceivedCount(lock);
    }
    int markers = 0;

    Factory factory;
    ferun::core::Timer budget{0.033};
    std::unique_ptr<ferun::network::tcp::TCP> tcp;
    SessionRecorder recorder;
    std::uint16_t port = 0;
};

// The running build has a version of its own for the test's life.
class HostVersion {
public:
    HostVersion() { ferun::core::Version::setRunning(hostVersion); }
    ~HostVersion() { ferun::core::Version::setRunning(previous); }

private:
    ferun::core::Version previous = ferun::core::Version::getRunning();
};

// A lobby of four seats: the host's own player 0, two seats played by the computer (1 "Ann" on
// team 1, 2 "Bob" on team 2) and the neutral player 3.
class ServerTest : public ::testing::Test {
protected:
    explicit ServerTest(ferun::network::tcp::TCPSettings settings = {}) : host(world.get(), settings)
    {
        addPlayer("Host", 0, false);
        addPlayer("Ann", 1, true);
        addPlayer("Bob", 2, true);
        addPlayer("Neutral", 0, true).setNeutral(true);
        world->getPlayerManager().get(0).setHuman(true);
        world->setControllerID(0);
    }

    Player& addPlayer(const std::string& name, std::int32_t team, bool computer)
    {
        world::World& target = world.get();
        const world::Faction& faction = target.getFactionManager().get("Alpha", true);
        const auto id = static_cast<std::uint32_t>(target.getPlayerManager().getAllocatedSize());
        Player& player = *target.getPlayerManager().add(std::make_unique<Player>(target, &faction), id);
        player.setName(name);
        player.setTeam(team);
        player.setComputer(computer);
        return player;
    }

    Server& server() { return host.server(); }
    Player& player(std::uint32_t id) { return world->getPlayerManager().get(id); }
    void frame() { host.frame(); }
    bool runUntil(const std::function<bool()>& condition) { return host.runUntil(condition); }
    std::unique_ptr<ScriptedPeer> join(const std::string& name, std::uint32_t expectedPlayer, int receiveBufferSize = 0)
    {
        return host.join(name, expectedPlayer, receiveBufferSize);
    }

    HostVersion version;
    test::TestWorld world;
    LoopbackHost host;
    SessionRecorder& recorder = host.recorder;
    std::uint16_t& port = host.port;
};

TEST_F(ServerTest, JoinInTheLobbyTakesAFreeSeatAndAnswersInOrder)
{
    ferun::test::LogCapture log;
    std::unique_ptr<ScriptedPeer> peer = join("Cid", 1);

    EXPECT_EQ(server().getPlayerID(0), 1u);
    EXPECT_TRUE(world->isAuthoritative());
    // The seat's key comes with the acceptance: 32 hexadecimal digits, never in the log.
    const Frame accept = host.read(*peer);
    EXPECT_EQ(accept.id, MessageID::accept);
    ASSERT_EQ(accept.body.size(), ferun::core::limits::seatKeyLength + 1);
    EXPECT_TRUE(CommunicatorMessage::isSeatKey(accept.body.substr(0, ferun::core::limits::seatKeyLength)));
    EXPECT_FALSE(log.contains(accept.body.substr(0, ferun::core::limits::seatKeyLength)));
    const Frame controller = host.read(*peer);
    EXPECT_EQ(controller.id, MessageID::setControllerID);
    EXPECT_EQ(controller.body, std::string(1, '\x01'));
    const Frame speed = host.read(*peer);
    EXPECT_EQ(speed.id, MessageID::setAnimationSpeed);
    EXPECT_EQ(speed.body, raw(0.75f));
    EXPECT_EQ(host.read(*peer).id, MessageID::enterGameLobby);
    EXPECT_EQ(host.read(*peer).id, MessageID::playerUpdated);

    const Player& seat = player(1);
    EXPECT_EQ(seat.getName(), "Cid");
    EXPECT_TRUE(seat.isHuman());
    EXPECT_FALSE(seat.isComputer());
    EXPECT_FALSE(seat.isTurnEnded());
    EXPECT_TRUE(log.contains("Player connected."));
    EXPECT_TRUE(log.contains("Assigning connection 0 to player 1 (free slot, not lost) ..."));
    EXPECT_TRUE(log.contains("Player 1 \"Cid\" (127.0.0.1:" + std::to_string(peer->getLocalPort()) + ") has joined."));
    // Every other player hears of the newcomer, the host and the computer seats included.
    ASSERT_EQ(recorder.announcements.size(), 3u);
    EXPECT_EQ(recorder.announcements[0].recipient, 0);
    EXPECT_EQ(recorder.announcements[1].recipient, 2);
    EXPECT_EQ(recorder.announcements[2].recipient, 3);
    EXPECT_EQ(recorder.announcements[0].key, "Messages/PlayerJoined");
    EXPECT_EQ(recorder.announcements[0].arguments, std::vector<std::string>{"Cid"});
}

TEST_F(ServerTest, SeatsGoByNameFirstAndTheOthersHearOfEachJoin)
{
    ferun::test::LogCapture log;
    std::unique_ptr<ScriptedPeer> first = join("Bob", 2);
    EXPECT_EQ(host.readIDs(*first, 5), (std::vector<std::uint16_t>{MessageID::accept, MessageID::setControllerID,
                                                              MessageID::setAnimationSpeed, MessageID::enterGameLobby,
                                                              MessageID::playerUpdated}));
    std::unique_ptr<ScriptedPeer> second = join("Bob", 1);
    EXPECT_TRUE(log.contains("Assigning connection 0 to player 2 (matched name) ..."));
    EXPECT_TRUE(log.contains("Assigning connection 1 to player 1 (free slot, not lost) ..."));
    // The first client sees the second's seat change, then the announcement with its name, which
    // is told apart from the first one's.
    EXPECT_EQ(host.read(*first).id, MessageID::playerUpdated);
    const Frame announce = host.read(*first);
    EXPECT_EQ(announce.id, MessageID::announce);
    EXPECT_EQ(announce.body, raw(std::uint32_t{1}) + text("Bob (2)") + text("Messages/PlayerJoined"));
    EXPECT_EQ(player(2).getName(), "Bob");
    EXPECT_EQ(player(1).getName(), "Bob (2)");

    // No seat is left: the next client is refused, and the host's seat is never offered.
    std::unique_ptr<ScriptedPeer> third = ScriptedPeer::connect(port);
    third->send(ScriptedPeer::frame(MessageID::version, versionBody(hostVersion)) +
                ScriptedPeer::frame(MessageID::join, text("Host")));
    ASSERT_TRUE(runUntil([&] { return recorder.leaves.size() == 1; }));
    const Frame leave = host.read(*third);
    EXPECT_EQ(leave.id, MessageID::leave);
    EXPECT_EQ(leave.body, text("NoFreeSlots"));
    EXPECT_TRUE(third->waitForClose());
    EXPECT_TRUE(log.contains("No free slots."));
    EXPECT_FALSE(player(3).isHuman());
}

TEST_F(ServerTest, AnotherVersionIsRefusedAndItsJoinNeverApplied)
{
    // Only the number counts, character for character: other build fields are accepted, a
    // trailing component is not.
    struct Case {
        ferun::core::Version version;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {ferun::core::Version("1.14.2", "", "other", "1", "Release"), true},
        {ferun::core::Version("1.14.2.0"), false},
        {ferun::core::Version("1.14.3"), false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.version.getString());
        ferun::test::LogCapture log;
        recorder.leaves.clear();
        std::unique_ptr<ScriptedPeer> peer = ScriptedPeer::connect(port);
        peer->send(ScriptedPeer::frame(MessageID::version, versionBody(entry.version)) +
                   ScriptedPeer::frame(MessageID::join, text("Eve")));
        if (entry.accepted) {
            ASSERT_TRUE(runUntil([&] { return server().getConnectionID(1) != -1; }));
            EXPECT_EQ(host.read(*peer).id, MessageID::accept);
            peer->close();
            ASSERT_TRUE(runUntil([&] { return server().getConnectionID(1) == -1; }));
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return recorder.leaves.size() == 1; }));
        const Frame leave = host.read(*peer);
        EXPECT_EQ(leave.id, MessageID::leave);
        EXPECT_EQ(leave.body, text("IncompatibleVersion"));
        EXPECT_TRUE(peer->waitForClose());
        EXPECT_TRUE(log.contains("Incompatible version " + entry.version.getString() + "."));
        for (std::uint32_t id = 1; id <= 3; ++id) {
            EXPECT_FALSE(player(id).isHuman());
        }
    }
}

// Every join the host does not take is answered with the reason the joining screen shows, then
// its connection closes at once (not at the join's time-out): a name the host gives nobody, a join
// that does not read, a version that does not read or a join before the version. None takes a
// seat, and the log never holds the name that was refused.
TEST_F(ServerTest, ARefusedJoinIsAnsweredWithItsReasonAndClosed)
{
    const std::string version = ScriptedPeer::frame(MessageID::version, versionBody(hostVersion));
    const auto joinFrame = [](const std::string& body) { return ScriptedPeer::frame(MessageID::join, body); };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a name over 256 bytes", version + joinFrame(text(std::string(ferun::core::limits::maxUserNameLength + 1, 'n'))),
         LeaveMessage::invalidName},
        {"a line break in the name", version + joinFrame(text("Eve\nPlayer 2 \"Bob\" has joined.")), LeaveMessage::invalidName},
        {"a C1 control in the name", version + joinFrame(text("Eve\xC2\x85")), LeaveMessage::invalidName},
        {"a name that is no UTF-8", version + joinFrame(text("Eve\xFF")), LeaveMessage::invalidName},
        {"a malformed seat key", version + joinFrame(text("Eve") + text("abc")), LeaveMessage::malformedJoin},
        {"bytes past the join", version + joinFrame(text("Eve") + text(std::string(32, 'a')) + "x"), LeaveMessage::malformedJoin},
        {"a name without its end", version + joinFrame("Eve"), LeaveMessage::malformedJoin},
        {"a version string of 300 bytes", ScriptedPeer::frame(MessageID::version, text(std::string(300, '1'))) + joinFrame(text("Eve")),
         LeaveMessage::incompatibleVersion},
        {"a version without a body", ScriptedPeer::frame(MessageID::version) + joinFrame(text("Eve")),
         LeaveMessage::incompatibleVersion},
        {"a join before the version", joinFrame(text("Eve")) + version, LeaveMessage::incompatibleVersion},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ferun::test::LogCapture log;
        recorder.leaves.clear();
        std::unique_ptr<ScriptedPeer> peer = ScriptedPeer::connect(port);
        ASSERT_TRUE(peer);
        peer->send(entry.bytes);
        ASSERT_TRUE(runUntil([&] { return recorder.leaves.size() == 1; }));
        const Frame leave = host.read(*peer);
        EXPECT_EQ(leave.id, MessageID::leave);
        EXPECT_EQ(leave.body, text(entry.reason));
        EXPECT_TRUE(host.whileRunning([&] { return peer->waitForClose(std::chrono::seconds(5)); }));
        for (std::uint32_t id = 1; id <= 3; ++id) {
            EXPECT_FALSE(player(id).isHuman());
        }
        EXPECT_FALSE(log.contains("Eve"));
    }

    // A seated peer's second join takes no second seat, nor ends its session.
    std::unique_ptr<ScriptedPeer> seated = join("Cid", 1);
    seated->send(joinFrame(text("Bob")) + joinFrame("Mallory") + ScriptedPeer::frame(MessageID::ready));
    ASSERT_TRUE(runUntil([&] { return player(1).isTurnEnded(); }));
    EXPECT_EQ(server().getConnectionID(1), 0);
    EXPECT_EQ(server().getConnectionID(2), -1);
    EXPECT_EQ(player(2).getName(), "Bob");
}

// Connections that never complete the hand-shake: one silent, one that stops after its version.
// Each is closed at its deadline, not before, and a seated client plays on.
TEST_F(ServerTest, APeerThatTakesNoSeatByItsDeadlineIsClosedAndTheSeatedPlayOn)
{
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<ScriptedPeer> seated = join("Cid", 1);
    host.readIDs(*seated, 5);
    std::unique_ptr<ScriptedPeer> silent = ScriptedPeer::connect(port);
    std::unique_ptr<ScriptedPeer> versionOnly = ScriptedPeer::connect(port);
    ASSERT_TRUE(silent && versionOnly);
    versionOnly->send(ScriptedPeer::frame(MessageID::version, versionBody(hostVersion)));
    ASSERT_TRUE(runUntil([&] { return server().getJoinDeadlineCount() == 2 && recorder.versions == 2; }));

    ferun::test::LogCapture log;
    const Clock::duration timeout = host.tcp->getSettings().joinTimeout;
    // Before the deadline, or while the receive step is held (a join may be waiting), nobody goes.
    server().dropPeersWithoutSeat(Clock::now());
    {
        auto lock = server().lock();
        server().setDispatching(lock, false);
    }
    server().dropPeersWithoutSeat(Clock::now() + timeout);
    EXPECT_EQ(server().getJoinDeadlineCount(), 2u);
    {
        auto lock = server().lock();
        server().setDispatching(lock, true);
    }

    server().dropPeersWithoutSeat(Clock::now() + timeout);
    EXPECT_EQ(server().getJoinDeadlineCount(), 0u);
    for (ScriptedPeer* peer : {silent.get(), versionOnly.get()}) {
        EXPECT_TRUE(host.whileRunning([peer] { return peer->waitForClose(); }));
        EXPECT_TRUE(log.contains("(127.0.0.1:" + std::to_string(peer->getLocalPort()) +
                                 ") has taken no seat in time; closing it."));
    }
    EXPECT_FALSE(log.contains("(127.0.0.1:" + std::to_string(seated->getLocalPort()) + ") has taken no seat"));
    EXPECT_FALSE(player(2).isHuman());
    EXPECT_TRUE(recorder.leaves.empty());
    seated->send(ScriptedPeer::frame(MessageID::ready));
    ASSERT_TRUE(runUntil([&] { return player(1).isTurnEnded(); }));
    EXPECT_EQ(server().getConnectionID(1), 0);
}

TEST_F(ServerTest, ChatGoesToEveryoneToOneSeatOrToATeam)
{
    player(2).setTeam(1);
    addPlayer("Dee", 1, true);
    struct Case {
        const char* name;
        std::uint32_t sender;
        std::int32_t destination;
        std::vector<std::int32_t> recipients;
    };
    const std::vector<Case> cases = {
        {"every player but the sender", 1, -1, {0, 2, 3, 4}},
        {"one player", 1, 2, {2}},
        {"the sender itself", 1, 1, {}},
        {"a player that does not exist", 1, 9, {}},
        {"team 1 without the sender", 1, ChatMessage::teamDestination(1), {2, 4}},
        {"a team nobody plays", 1, ChatMessage::teamDestination(7), {}},
        {"the lowest destination", 1, std::numeric_limits<std::int32_t>::min(), {}},
        {"a sender the world does not hold", 9, -1, {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        recorder.chats.clear();
        SendChatMessage(&server(), -1, 0, entry.destination, "hi").deliver(entry.sender);
        std::vector<std::int32_t> recipients;
        for (const SessionRecorder::Chat& chat : recorder.chats) {
            recipients.push_back(chat.recipient);
            EXPECT_EQ(chat.sender, entry.sender);
            EXPECT_EQ(chat.text, "hi");
        }
        EXPECT_EQ(recipients, entry.recipients);
    }
}

TEST_F(ServerTest, ChatFromAClientGoesOutAsItsOwnSeat)
{
    std::unique_ptr<ScriptedPeer> sender = join("Cid", 1);
    std::unique_ptr<ScriptedPeer> reader = join("Bob", 2);
    host.readIDs(*sender, 7);
    host.readIDs(*reader, 5);
    // A line past the longest the host delivers goes to no one; one of that length still does.
    const std::string longest(SendChatMessage::maxTextLength, 'x');
    // The client claims to be Bob; the line still comes from player 1.
    sender->send(ScriptedPeer::frame(MessageID::sendChat, chatBody(1, -1, longest + "x")) +
                 ScriptedPeer::frame(MessageID::sendChat, chatBody(1, -1, longest)) +
                 ScriptedPeer::frame(MessageID::sendChat, chatBody(2, -1, "<b>hello")));
    ASSERT_TRUE(runUntil([&] { return recorder.chatRequests == 2; }));
    const Frame first = host.read(*reader);
    EXPECT_EQ(first.id, MessageID::chat);
    EXPECT_EQ(first.body, chatBody(1, -1, longest));
    const Frame chat = host.read(*reader);
    EXPECT_EQ(chat.id, MessageID::chat);
    EXPECT_EQ(chat.body, chatBody(1, -1, "<b>hello"));
}

TEST_F(ServerTest, ForgedAndBrokenPacketsAreDroppedAndTheSessionGoesOn)
{
    std::unique_ptr<ScriptedPeer> peer = join("Cid", 1);
    host.readIDs(*peer, 5);
    const std::vector<std::string> junk = {
        // The master server's relay and hole-punch ids, from a player's connection.
        ScriptedPeer::frame(18, raw(std::int32_t{0}) + raw(std::uint16_t{MessageID::join}) + text("Relayed")),
        ScriptedPeer::frame(13, std::string(16, '\0')),
        ScriptedPeer::frame(3, text("x")),
        // The other direction, the unassigned id and ids past the last.
        ScriptedPeer::frame(MessageID::unitOrderBegun, raw(std::uint32_t{0})),
        ScriptedPeer::frame(68),
        ScriptedPeer::frame(static_cast<std::uint16_t>(MessageID::last + 1)),
        ScriptedPeer::frame(0xFFFF, std::string(8, '\xFF')),
        // Bodies that end early.
        ScriptedPeer::frame(MessageID::sendChat, raw(std::uint32_t{1})),
        ScriptedPeer::frame(MessageID::sendChat, chatBody(1, -1, "no end").substr(0, 12)),
        ScriptedPeer::frame(MessageID::join, "Mallory"),
        ScriptedPeer::frame(MessageID::version),
        ScriptedPeer::frame(MessageID::version, text("1.x.2")),
    };
    std::string all;
    for (const std::string& bytes : junk) {
        all += bytes;
    }
    // A ready flag after the junk shows that the connection still works and that the world
    // changed by nothing else.
    peer->send(all + ScriptedPeer::frame(MessageID::ready));
    ASSERT_TRUE(runUntil([&] { return player(1).isTurnEnded(); }));
    EXPECT_EQ(server().getConnectionID(1), 0);
    EXPECT_EQ(server().getPlayerID(0), 1u);
    EXPECT_EQ(player(1).getName(), "Cid");
    EXPECT_FALSE(player(2).isHuman());
    EXPECT_TRUE(recorder.chats.empty());
    EXPECT_TRUE(recorder.leaves.empty());
    EXPECT_EQ(recorder.versions, 1);
    // The ready seat is published to the clients.
    EXPECT_EQ(host.read(*peer).id, MessageID::playerUpdated);
}

TEST_F(ServerTest, EveryOtherIDWithAGarbageBodyChangesNothing)
{
    std::unique_ptr<ScriptedPeer> peer = join("Cid", 1);
    host.readIDs(*peer, 5);
    std::string all;
    for (std::uint32_t id = 1; id <= 300; ++id) {
        // The ready flag is the marker below.
        if (id != MessageID::ready) {
            all += ScriptedPeer::frame(static_cast<std::uint16_t>(id), std::string(12, '\xAB'));
        }
    }
    peer->send(all + ScriptedPeer::frame(MessageID::ready));
    ASSERT_TRUE(runUntil([&] { return player(1).isTurnEnded(); }));
    EXPECT_EQ(server().getPlayerID(0), 1u);
    EXPECT_EQ(server().getConnectionID(2), -1);
    EXPECT_EQ(player(1).getName(), "Cid");
    EXPECT_EQ(player(2).getName(), "Bob");
    EXPECT_FALSE(player(2).isHuman());
    EXPECT_TRUE(recorder.chats.empty());
    EXPECT_TRUE(recorder.leaves.empty());
    // The ping among them is answered; the ping reply answers no ping of the host's and is not
    // measured. Nothing else comes back but the ready seat.
    EXPECT_EQ(host.readIDs(*peer, 2), (std::vector<std::uint16_t>{ferun::network::MessageID::pingReply,
                                                                  MessageID::playerUpdated}));
}

TEST_F(ServerTest, AKickedClientReadsWhyBeforeItsConnectionCloses)
{
    std::unique_ptr<ScriptedPeer> peer = join("Cid", 1);
    host.readIDs(*peer, 5);
    // The lobby's kick button, as the host's screen does it.
    const std::int32_t connectionID = server().getConnectionID(1);
    ASSERT_EQ(connectionID, 0);
    server().getSessionListeners().send(LeaveMessage(&server(), connectionID, "Kicked"));
    const Frame leave = host.read(*peer);
    EXPECT_EQ(leave.id, MessageID::leave);
    EXPECT_EQ(leave.body, text("Kicked"));
    EXPECT_TRUE(peer->waitForClose());
    ASSERT_TRUE(runUntil([&] { return server().getConnectionID(1) == -1; }));
    EXPECT_FALSE(player(1).isHuman());
    // A refusal never goes to every connection at once.
    std::unique_ptr<ScriptedPeer> other = join("Dee", 1);
    const std::int32_t held = server().getConnectionID(1);
    ASSERT_NE(held, -1);
    server().getSessionListeners().send(LeaveMessage(&server(), -1, "Kicked"));
    other->send(ScriptedPeer::frame(MessageID::ready));
    ASSERT_TRUE(runUntil([&] { return player(1).isTurnEnded(); }));
    EXPECT_EQ(server().getConnectionID(1), held);
}

TEST_F(ServerTest, ALeavingClientFreesItsSeatInTheLobby)
{
    ferun::test::LogCapture log;
    std::unique_ptr<ScriptedPeer> staying = join("Cid", 1);
    std::unique_ptr<ScriptedPeer> leaving = join("Dan", 2);
    host.readIDs(*staying, 7);
    recorder.announcements.clear();
    leaving->close();
    ASSERT_TRUE(runUntil([&] { return server().getConnectionID(2) == -1; }));
    EXPECT_TRUE(log.contains("Player disconnected."));
    const Player& seat = player(2);
    EXPECT_FALSE(seat.isHuman());
    EXPECT_TRUE(seat.isComputer());
    EXPECT_NE(seat.getName(), "Dan");
    ASSERT_EQ(recorder.announcements.size(), 1u);
    EXPECT_EQ(recorder.announcements[0].recipient, -1);
    EXPECT_EQ(recorder.announcements[0].key, "Messages/PlayerLeft");
    EXPECT_EQ(recorder.announcements[0].arguments, std::vector<std::string>{"Dan"});
    EXPECT_EQ(host.read(*staying).id, MessageID::playerUpdated);
    EXPECT_EQ(host.read(*staying).id, MessageID::announce);
}

// One seated client floods the host with messages of one kind in a single write, as fast as its
// socket takes them, while another plays on. The host takes each kind at its rate and drops the
// rest, so what it sends in answer is bounded per second however much comes, and the other
// client's request is handled while most of the flood still waits: the flood is served a share
// a frame beside it.
TEST_F(ServerTest, AFloodOfAnyKindIsAnsweredAtItsRateWhileAnotherClientIsServedBesideIt)
{
    const Server::Rates& rates = server().getRates();
    struct Case {
        const char* name;
        std::string message;
        // The answer counted, at the other client or (answersFlooder) at the flooder itself.
        std::uint16_t answer;
        std::string answerPart;
        bool answersFlooder;
        Server::Rate rate;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"chat lines", ScriptedPeer::frame(MessageID::sendChat, chatBody(1, -1, "spam")), MessageID::chat, "spam",
         false, rates.chat, "chat lines faster than 2 a second"},
        {"ready flags", ScriptedPeer::frame(MessageID::ready), MessageID::playerUpdated, "", false, rates.ready,
         "ready flags faster than 2 a second"},
        {"seat settings", ScriptedPeer::frame(MessageID::setPlayerTeam, std::string(1, '\x03')),
         MessageID::playerUpdated, "", false, rates.seatSettings, "seat settings faster than 4 a second"},
        {"turn timer pauses", ScriptedPeer::frame(MessageID::pauseTurnTimer), MessageID::announce, "TurnTimerPaused",
         false, rates.turnTimer, "turn timer switches faster than 1 a second"},
        {"pings", ScriptedPeer::frame(ferun::network::MessageID::ping), ferun::network::MessageID::pingReply, "", true,
         {ferun::core::limits::pingAnswersPerSecond, ferun::core::limits::pingAnswerBurst}, nullptr},
    };
    constexpr int floodCount = 5000;
    std::unique_ptr<ScriptedPeer> other = join("Bob", 2);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ferun::test::LogCapture log;
        std::unique_ptr<ScriptedPeer> flooder = join("Cid", 1);
        ScriptedPeer& counted = entry.answersFlooder ? *flooder : *other;
        const std::uint32_t countedPlayer = entry.answersFlooder ? 1 : 2;
        host.readUpToMarker(counted, countedPlayer);
        const int versions = recorder.versions;
        const std::size_t chats = recorder.chats.size();

        std::string flood;
        flood.reserve(entry.message.size() * floodCount + 64);
        for (int index = 0; index < floodCount; ++index) {
            flood += entry.message;
        }
        // A version message last: the host has dealt with the whole flood once it is heard.
        flood += ScriptedPeer::frame(MessageID::version, versionBody(hostVersion));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(flooder->send(flood));
        ASSERT_TRUE(other->send(ScriptedPeer::frame(MessageID::sendChat, chatBody(2, 0, "still here"))));
        // The connections read on their own thread: once the flood stands in the host's queue, the
        // honest line is heard while the flood still waits, however slowly the machine delivered it.
        const auto arrival = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (host.waiting() < static_cast<std::size_t>(floodCount) && std::chrono::steady_clock::now() < arrival) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(runUntil([&] {
            return std::any_of(recorder.chats.begin() + static_cast<std::ptrdiff_t>(chats), recorder.chats.end(),
                               [](const SessionRecorder::Chat& chat) { return chat.sender == 2; });
        }));
        EXPECT_GT(host.waiting(), 0u);
        ASSERT_TRUE(runUntil([&] { return recorder.versions > versions; }));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::size_t answers = 0;
        for (const Frame& frame : host.readUpToMarker(counted, countedPlayer)) {
            answers += frame.id == entry.answer && frame.body.find(entry.answerPart) != std::string::npos ? 1 : 0;
        }
        EXPECT_GE(answers, static_cast<std::size_t>(entry.rate.burst));
        EXPECT_LE(answers, static_cast<std::size_t>(entry.rate.burst + entry.rate.perSecond * seconds + 1))
            << seconds << " s";
        if (entry.logged != nullptr) {
            EXPECT_TRUE(log.contains("[Server] Connection " + std::to_string(server().getConnectionID(1)) + " sends " +
                                     entry.logged + "; those beyond are dropped."));
        }
        flooder->close();
        ASSERT_TRUE(runUntil([&] { return server().getConnectionID(1) == -1; }));
    }
}

// A seat's name as a peer asks for it at its join or in the lobby: trimmed and cut to what a seat
// shows, never empty and never a name another player holds, letter case aside.
TEST_F(ServerTest, ASeatsNameIsNeverEmptyNorAnotherPlayersNorLongerThanASeatShows)
{
    addPlayer("Cat", 3, true);
    addPlayer("Dot", 3, true);
    // Without a name no seat is given: the peer reads why, and its connection closes.
    for (const std::string& empty : {std::string(), std::string("   ")}) {
        SCOPED_TRACE("'" + empty + "'");
        recorder.leaves.clear();
        std::unique_ptr<ScriptedPeer> peer = ScriptedPeer::connect(port);
        peer->send(ScriptedPeer::frame(MessageID::version, versionBody(hostVersion)) +
                   ScriptedPeer::frame(MessageID::join, text(empty)));
        ASSERT_TRUE(runUntil([&] { return recorder.leaves.size() == 1; }));
        const Frame leave = host.read(*peer);
        EXPECT_EQ(leave.id, MessageID::leave);
        EXPECT_EQ(leave.body, text(LeaveMessage::nameRequired));
        EXPECT_TRUE(peer->waitForClose());
    }
    const std::string long40 = "Warden of the Seventh Gate and the Long Roads";
    std::unique_ptr<ScriptedPeer> cid = join("  Cid  ", 1);
    std::unique_ptr<ScriptedPeer> twin = join("host", 2);
    std::unique_ptr<ScriptedPeer> wordy = join(long40, 4);
    EXPECT_EQ(player(1).getName(), "Cid");
    EXPECT_EQ(player(2).getName(), "host (2)");
    EXPECT_EQ(player(4).getName(), long40.substr(0, ferun::core::limits::maxPlayerNameCharacters));

    // Renames in the lobby: each ends in the seat's update to everyone.
    host.readUpToMarker(*cid, 1);
    struct Rename {
        std::string asked;
        std::string given;
    };
    const std::vector<Rename> renames = {
        {"", "Cid"},
        {"HOST", "HOST (3)"},
        {"host (2)", "host (2) (2)"},
        {"Cid", "Cid"},
        {"\xC3\xA9" + std::string(40, 'e'), "\xC3\xA9" + std::string(ferun::core::limits::maxPlayerNameCharacters - 1, 'e')},
        {std::string(40, 'x'), std::string(ferun::core::limits::maxPlayerNameCharacters, 'x')},
    };
    for (const Rename& rename : renames) {
        SCOPED_TRACE(rename.asked);
        cid->send(ScriptedPeer::frame(MessageID::setPlayerName, text(rename.asked)));
        EXPECT_EQ(host.read(*cid).id, MessageID::playerUpdated);
        EXPECT_EQ(player(1).getName(), rename.given);
    }
}

// A name that would look like another player's on screen is told apart as "Ann (2)" is: the
// characters nobody sees go, and names are compared after full case folding through their
// confusable skeletons. The join's log line names the seat as it was given.
TEST_F(ServerTest, ANameThatLooksLikeAnotherPlayersOnScreenIsToldApart)
{
    server().setRates(anyRate());
    ferun::test::LogCapture log;
    std::unique_ptr<ScriptedPeer> cid = join("Ho\xE2\x80\x8Bst", 1);
    EXPECT_EQ(player(1).getName(), "Host (2)");
    EXPECT_TRUE(log.contains("Player 1 \"Host (2)\" (127.0.0.1:" + std::to_string(cid->getLocalPort()) + ") has joined."));
    host.readUpToMarker(*cid, 1);
    struct Rename {
        const char* name;
        std::string asked;
        std::string given;
    };
    const std::vector<Rename> renames = {
        {"a Cyrillic o", "H\xD0\xBEst", "H\xD0\xBEst (2)"},
        {"capitals", "HOST", "HOST (2)"},
        {"Greek capitals", "\xCE\x97\xCE\x9FST", "\xCE\x97\xCE\x9FST (2)"},
        {"full-width letters", "\xEF\xBC\xA8\xEF\xBD\x8F\xEF\xBD\x93\xEF\xBD\x94",
         "\xEF\xBC\xA8\xEF\xBD\x8F\xEF\xBD\x93\xEF\xBD\x94 (2)"},
        {"a zero for the o", "H0st", "H0st (2)"},
        {"a soft hyphen", "Ho\xC2\xADst", "Host (2)"},
        {"isolates around it", "\xE2\x81\xA6Host\xE2\x81\xA9", "Host (2)"},
        {"a no-break space at its end", "Host\xC2\xA0", "Host (2)"},
        {"another player's name with a zero-width joiner", "Bo\xE2\x80\x8D" "b", "Bob (2)"},
        {"a right-to-left override before it written backwards", "\xE2\x80\xAEtsoH", "tsoH"},
        {"a name of its own", "Hasty", "Hasty"},
    };
    for (const Rename& rename : renames) {
        SCOPED_TRACE(rename.name);
        cid->send(ScriptedPeer::frame(MessageID::setPlayerName, text(rename.asked)));
        EXPECT_EQ(host.read(*cid).id, MessageID::playerUpdated);
        EXPECT_EQ(player(1).getName(), rename.given);
    }
    // A seat whose name was told apart is found by the name its player asks for again.
    player(2).setName("Host (2)");
    std::unique_ptr<ScriptedPeer> back = join("Host", 2);
    EXPECT_TRUE(log.contains("Assigning connection 1 to player 2 (matched name) ..."));
}

// Peers that connect and never take a seat (a byte now and then of a frame they never end) hold
// every slot: a newcomer still gets in, in the slot of the one that waited longest.
TEST_F(ServerTest, PeersThatNeverTakeASeatGiveTheirSlotsToNewcomersWhenEveryOneIsTaken)
{
    ferun::test::LogCapture log;
    std::vector<std::unique_ptr<ScriptedPeer>> holding;
    for (int index = 0; index < 8; ++index) {
        holding.push_back(ScriptedPeer::connect(port));
        ASSERT_TRUE(holding.back());
        holding.back()->send(ScriptedPeer::lengthField(64) + "x");
        ASSERT_TRUE(runUntil([&] { return server().getJoinDeadlineCount() == holding.size(); }));
    }
    std::unique_ptr<ScriptedPeer> cid = join("Cid", 1);
    EXPECT_TRUE(holding.front()->waitForClose());
    EXPECT_TRUE(log.contains("has not been admitted and gives its slot to a new peer (127.0.0.1:" +
                             std::to_string(cid->getLocalPort()) + ")."));
    EXPECT_EQ(server().getJoinDeadlineCount(), 7u);
    std::unique_ptr<ScriptedPeer> dan = join("Dan", 2);
    EXPECT_TRUE(holding[1]->waitForClose());
    EXPECT_EQ(server().getConnectionID(1), 0);
    EXPECT_EQ(server().getConnectionID(2), 1);
}

// What the game client hears for the master server.
class MasterServerRecorder : public ferun::network::CommunicatorListener {
public:
    void onMessage(const ferun::network::ServerInfoMessage& message) override { records.push_back(message); }
    void onMessage(const ferun::network::RemoveServerInfoMessage& message) override
    {
        removals.push_back(message.receiverID);
    }

    std::vector<ferun::network::ServerInfoMessage> records;
    std::vector<std::int32_t> removals;
};

// Waits short enough for a test: a write that does not move for a second ends its connection,
// and a connection ended at the host's request may take five for its last writes.
ferun::network::tcp::TCPSettings stallSettings()
{
    ferun::network::tcp::TCPSettings settings;
    settings.writeStallTimeout = std::chrono::seconds(1);
    settings.writeWaitLimit = std::chrono::seconds(5);
    return settings;
}

class ServerStallTest : public ServerTest {
protected:
    ServerStallTest() : ServerTest(stallSettings()) {}
};

// Two clients stop reading while the host sends the game's traffic to everyone: one is kicked,
// the other just sits. Both lose their seats within the stall time-out, and a client that reads
// gets every packet, in order, before and after. (How long the host's frame takes meanwhile,
// beside a host whose clients all read, is a benchmark's figure.)
TEST_F(ServerStallTest, ClientsThatStopReadingAreDroppedWhileTheHostAndAReadingClientGoOn)
{
    ferun::test::LogCapture log;
    addPlayer("Cat", 4, true);
    std::unique_ptr<ScriptedPeer> sleeping = join("Ann", 1, 4096);
    std::unique_ptr<ScriptedPeer> reading = join("Bob", 2);
    std::unique_ptr<ScriptedPeer> kicked = join("Cat", 4, 4096);

    // The reading client counts the payloads until the end marker.
    const std::string payload(64 * 1024, 'p');
    auto counted = std::async(std::launch::async, [&] {
        std::size_t payloads = 0;
        for (;;) {
            const Frame frame = readFrame(*reading);
            if (frame.id == 0 || (frame.id == MessageID::announce && frame.body == "end")) {
                return payloads;
            }
            // Beside the payloads, the others' leaving is announced.
            if (frame.id == MessageID::announce && frame.body.size() == payload.size()) {
                EXPECT_EQ(frame.body, payload);
                ++payloads;
            }
        }
    });
    ferun::core::Packet body;
    body.getData().assign(payload.begin(), payload.end());
    std::size_t sent = 0;
    const auto sendFrame = [&] {
        server().send(MessageID::announce, body, static_cast<std::uint32_t>(-1));
        ++sent;
        frame();
    };
    // Several MiB: far more than the sleeping clients' socket buffers hold.
    for (int index = 0; index < 100; ++index) {
        sendFrame();
    }
    server().getSessionListeners().send(LeaveMessage(&server(), server().getConnectionID(4), "Kicked"));

    ASSERT_TRUE(runUntil([&] {
        sendFrame();
        return server().getConnectionID(1) == -1 && server().getConnectionID(4) == -1;
    }));
    EXPECT_TRUE(log.contains("the peer has taken no data for 1 s."));
    EXPECT_FALSE(player(1).isHuman());
    EXPECT_FALSE(player(4).isHuman());
    EXPECT_EQ(server().getConnectionID(2), 1);

    for (int index = 0; index < 10; ++index) {
        sendFrame();
    }
    ferun::core::Packet end;
    end.getData().assign({'e', 'n', 'd'});
    server().send(MessageID::announce, end, static_cast<std::uint32_t>(-1));
    const std::size_t payloads = host.whileRunning([&] { return counted.get(); });
    EXPECT_EQ(payloads, sent);
    EXPECT_TRUE(sleeping->waitForClose());
    EXPECT_TRUE(kicked->waitForClose());
}

// A join time-out of nothing: the frame after a peer's connection comes up ends it, unless the
// peer has taken a seat in the same receive step.
ferun::network::tcp::TCPSettings noJoinTime()
{
    ferun::network::tcp::TCPSettings settings;
    settings.joinTimeout = std::chrono::steady_clock::duration::zero();
    return settings;
}

class ServerJoinTimeoutTest : public ServerTest {
protected:
    ServerJoinTimeoutTest() : ServerTest(noJoinTime()) {}
};

TEST_F(ServerJoinTimeoutTest, TheHostsFramesCloseAPeerThatNeverSpeaks)
{
    ferun::test::LogCapture log;
    std::unique_ptr<ScriptedPeer> silent = ScriptedPeer::connect(port);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(host.whileRunning([&] { return silent->waitForClose(); }));
    ASSERT_TRUE(runUntil([&] { return log.contains("Player disconnected."); }));
    EXPECT_TRUE(log.contains("Connection 0 (127.0.0.1:" + std::to_string(silent->getLocalPort()) +
                             ") has taken no seat in time; closing it."));
    EXPECT_EQ(server().getJoinDeadlineCount(), 0u);
}

TEST_F(ServerTest, TheHostedGameIsDescribedAfterEachSeatChangeAndRemovedWhenHostingStops)
{
    world->getWorldParameters().gameName = "Friday";
    MasterServerRecorder master;
    host.tcp->getClient().getListeners().add(master);
    std::unique_ptr<ScriptedPeer> peer = join("Cid", 1);
    ASSERT_FALSE(master.records.empty());
    const ferun::network::ServerInfoMessage& joined = master.records.back();
    EXPECT_EQ(joined.receiverID, ferun::network::tcp::Client::masterServerSlot);
    EXPECT_EQ(joined.name, "Friday");
    EXPECT_EQ(joined.projectName, "Brennix");
    // The neutral player is no seat; the host and the newcomer are human.
    EXPECT_EQ(joined.humanPlayerCount, 2u);
    EXPECT_EQ(joined.humanPlayersMax, 3u);
    EXPECT_EQ(joined.playerNames, (std::vector<std::string>{"Host", "Cid", "Bob"}));
    EXPECT_EQ(joined.version.getString(), hostVersion.getString());

    player(2).setDisconnected(true);
    server().publishServerInfo();
    const std::string disconnected = world->getLanguage().get("GUI/Disconnected", true);
    EXPECT_EQ(master.records.back().playerNames.back(), "[" + disconnected + "] Bob");

    const std::size_t published = master.records.size();
    server().stop();
    // The client hears that the host has left before its connection closes.
    const std::vector<Frame> before = readUntil(*peer, MessageID::leave, text(LeaveMessage::hostLeft));
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(peer->waitForClose());
    EXPECT_EQ(master.removals, std::vector<std::int32_t>{ferun::network::tcp::Client::masterServerSlot});
    server().publishServerInfo();
    EXPECT_EQ(master.records.size(), published);
    host.tcp->getClient().getListeners().remove(master);
}

// The master server's lobby request opens a lobby on the store platform that runs, once, with
// the hosted game's visibility and record, and every later record reaches it too.
TEST_F(ServerTest, TheMasterServersLobbyRequestOpensAPlatformLobbyHoldingTheGamesRecord)
{
    ferun::test::steam::Player platform;
    platform.start();
    server().setDistribution(platform.distribution.get());
    world->getWorldParameters().getGameVisibilities().setActiveByID(
        static_cast<std::uint32_t>(ferun::distribution::LobbyVisibility::Public));
    server().publishServerInfo();
    platform.tick(2);
    EXPECT_EQ(platform.matchmaking().getLobbyID(), 0u) << "no lobby before the master server asks";

    ferun::network::CreateMatchmakingLobbyMessage request;
    request.address = "203.0.113.7";
    request.connectionIDOnRelay = 42;
    server().createMatchmakingLobby(request);
    platform.tick(2);
    const auto lobby = platform.matchmaking().getLobbyID();
    ASSERT_NE(lobby, 0u);
    const int publicType =
        static_cast<int>(ferun::test::steam::Matchmaking::getLobbyType(ferun::distribution::LobbyVisibility::Public));
    EXPECT_EQ(platform.sdk->getCalls("createLobby"), ferun::test::steam::Lines{"createLobby " + std::to_string(publicType) + " 8"});
    ferun::network::ServerInfoMessage record;
    server().getServerInfo(record);
    EXPECT_EQ(record.address, "203.0.113.7");
    EXPECT_EQ(platform.matchmaking().getLobbyData(), record.getLobbyData());

    // A second request keeps the lobby; a new record replaces its data.
    server().createMatchmakingLobby(request);
    platform.tick(2);
    EXPECT_EQ(platform.matchmaking().getLobbyID(), lobby);
    EXPECT_EQ(platform.sdk->getCalls("createLobby").size(), 1u);
    player(2).setName("Bert");
    server().publishServerInfo();
    server().getServerInfo(record);
    EXPECT_EQ(platform.matchmaking().getLobbyData(), record.getLobbyData());
    EXPECT_NE(record.getLobbyData().at("playerNames").find("Bert"), std::string::npos);
    server().setDistribution(nullptr);
}

// On the online services the lobby needs a log-in: a request that comes first opens the lobby
// once the log-in ends, with the game's record.
TEST_F(ServerTest, AnOnlineServicesLobbyWaitsForTheLogInThatEndsAfterTheRequest)
{
    ferun::test::TestCore core;
    ferun::test::eos::Player platform(core, std::make_shared<ferun::test::eos::ScriptedService>());
    platform.start();
    platform.tick(2);
    ASSERT_TRUE(platform.eos().isInitialized());
    ASSERT_FALSE(platform.user().isLoggedIn());
    server().setDistribution(platform.distribution.get());

    ferun::network::CreateMatchmakingLobbyMessage request;
    request.address = "203.0.113.7";
    server().createMatchmakingLobby(request);
    platform.tick(2);
    EXPECT_TRUE(platform.matchmaking().getLobbyID().empty()) << "no lobby without a log-in";

    platform.sdk->setKeptLogin("host");
    platform.sdk->getService().addProductUser("host");
    platform.user().logIn();
    platform.tick(4);
    ASSERT_TRUE(platform.user().isLoggedIn());
    ASSERT_FALSE(platform.matchmaking().getLobbyID().empty());
    ferun::network::ServerInfoMessage record;
    server().getServerInfo(record);
    EXPECT_EQ(platform.matchmaking().getLobbyData(), record.getLobbyData());
    server().setDistribution(nullptr);
    platform.matchmaking().releaseHandles();
}

// Both platforms on their scripted libraries in one distribution, as a host runs them: the store
// platform started, the online services started with a kept login of the host's account.
struct HostPlatforms {
    HostPlatforms()
    {
        distribution.getSteam().setSDK(store);
        distribution.initializeSteam();
        services->setKeptLogin("host");
        services->getService().addProductUser("host");
        distribution.getEOS().setSDK(services);
        const ferun::distribution::eos::Registration registration = ferun::test::eos::testRegistration();
        distribution.getEOS().initialize(registration.productID, registration.sandboxID, registration.clientID,
                                         registration.clientSecret, registration.deploymentID);
        tick(2);
    }
    ~HostPlatforms() { distribution.getEOS().getMatchmaking()->releaseHandles(); }

    void tick(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            distribution.update();
        }
    }
    ferun::distribution::steam::Matchmaking& storeLobbies() { return *distribution.getSteam().getMatchmaking(); }
    ferun::distribution::eos::Matchmaking& servicesLobbies() { return *distribution.getEOS().getMatchmaking(); }

    ferun::test::TestCore core;
    std::shared_ptr<ferun::distribution::steam::ScriptedSDK> store =
        std::make_shared<ferun::distribution::steam::ScriptedSDK>();
    std::shared_ptr<ferun::distribution::eos::ScriptedSDK> services =
        std::make_shared<ferun::distribution::eos::ScriptedSDK>();
    ferun::distribution::Distribution distribution{&core.get()};
};

// A player who joins while the host holds platform lobbies is told both, after its seat and
// before the lobby, so that it enters them and its friends can follow; a lobby the host opens
// later goes to every player. A change of the game's visibility reaches the lobbies that exist.
TEST_F(ServerTest, AJoinNamesTheHostsPlatformLobbiesAndTheirVisibilityFollowsTheGame)
{
    HostPlatforms platforms;
    ASSERT_TRUE(platforms.distribution.getEOS().getUser()->isLoggedIn());
    server().setDistribution(&platforms.distribution);
    world->getWorldParameters().getGameVisibilities().setActiveByID(
        static_cast<std::uint32_t>(ferun::distribution::LobbyVisibility::Public));
    ferun::network::CreateMatchmakingLobbyMessage request;
    request.address = "203.0.113.7";
    server().createMatchmakingLobby(request);
    platforms.tick(4);
    const std::uint64_t storeLobby = platforms.storeLobbies().getLobbyID();
    const std::string servicesLobby = platforms.servicesLobbies().getLobbyID();
    ASSERT_NE(storeLobby, 0u);
    ASSERT_FALSE(servicesLobby.empty());

    std::unique_ptr<ScriptedPeer> peer = join("Cid", 1);
    std::vector<Frame> frames;
    for (int index = 0; index < 7; ++index) {
        frames.push_back(host.read(*peer));
    }
    std::vector<std::uint16_t> ids;
    for (const Frame& frame : frames) {
        ids.push_back(frame.id);
    }
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{MessageID::accept, MessageID::setControllerID,
                                               MessageID::setAnimationSpeed, MessageID::eosMatchmakingLobby,
                                               MessageID::steamMatchmakingLobby, MessageID::enterGameLobby,
                                               MessageID::playerUpdated}));
    EXPECT_EQ(frames[3].body, text(servicesLobby));
    EXPECT_EQ(frames[4].body, raw(storeLobby));

    // The host's screens tell every player of a lobby made later.
    server().getSessionListeners().send(SteamMatchmakingLobbyMessage(&server(), -1));
    const Frame later = host.read(*peer);
    EXPECT_EQ(later.id, MessageID::steamMatchmakingLobby);
    EXPECT_EQ(later.body, raw(storeLobby));

    world->getWorldParameters().getGameVisibilities().setActiveByID(
        static_cast<std::uint32_t>(ferun::distribution::LobbyVisibility::FriendsOnly));
    world->getListeners().send(world::WorldParametersUpdatedMessage(world.get()));
    platforms.tick(2);
    EXPECT_EQ(platforms.store->getService().findLobby(storeLobby)->type, ferun::distribution::steam::LobbyType::FriendsOnly);
    EXPECT_EQ(platforms.services->getService().findLobby(servicesLobby)->permissionLevel,
              ferun::distribution::eos::PermissionLevel::JoinViaPresence);
    // The lobbies' data say so too.
    EXPECT_EQ(platforms.storeLobbies().getLobbyData().at("visibility"), "0");
    EXPECT_EQ(platforms.servicesLobbies().getLobbyData().at("visibility"), "0");
    server().setDistribution(nullptr);
}

TEST_F(ServerTest, AfterALoadEachClientGetsTheSeatOfItsNameBack)
{
    ferun::test::LogCapture log;
    std::unique_ptr<ScriptedPeer> ann = join("Ann", 1);
    std::unique_ptr<ScriptedPeer> bob = join("Bob", 2);
    host.readIDs(*ann, 7);
    host.readIDs(*bob, 5);
    world->getListeners().send(world::LoadingGameMessage(world.get()));
    EXPECT_EQ(server().getConnectionID(1), -1);
    // The saved game has the two names in the other seats.
    player(1).setName("Bob");
    player(1).setHuman(false);
    player(2).setName("Ann");
    player(2).setHuman(false);
    world->getListeners().send(world::WorldCreatedMessage(world.get()));

    EXPECT_EQ(server().getConnectionID(2), 0);
    EXPECT_EQ(server().getConnectionID(1), 1);
    EXPECT_TRUE(log.contains("Assigning connection 0 to player 2 (matched name) ..."));
    EXPECT_TRUE(log.contains("Assigning connection 1 to player 1 (matched name) ..."));
    const Frame controller = host.read(*ann);
    EXPECT_EQ(controller.id, MessageID::setControllerID);
    EXPECT_EQ(controller.body, std::string(1, '\x02'));
    EXPECT_EQ(host.read(*ann).id, MessageID::worldCreated);
    EXPECT_EQ(host.read(*bob).body, std::string(1, '\x01'));
    EXPECT_EQ(host.read(*bob).id, MessageID::worldCreated);
}

// A generated game of three seats (the host's 0, computer seats 1 and 2, each with its units)
// that two clients join while it runs.
class ServerOrderTest : public ::testing::Test {
protected:
    ServerOrderTest()
    {
        world::World& game = generated.get();
        game.setControllerID(0);
        game.getUnitManager().forEach([this](world::Unit& unit) {
            const world::Player* owner = unit.findPlayer();
            if (owner != nullptr && owner->getID() == 1 && annUnit == nullptr) {
                annUnit = &unit;
            }
            if (owner != nullptr && owner->getID() == 2 && bobUnit == nullptr) {
                bobUnit = &unit;
            }
        });
    }

    // An action of the unit that needs no target and that a seat may ask for (not its death).
    static world::action::Action* untargeted(const world::Unit& unit)
    {
        const world::action::Actions& actions = unit.getActions();
        for (world::action::Action* action : actions.getActions()) {
            if (!action->getData().selectableTarget && action != actions.getDie() && action != actions.getAppear() &&
                action != actions.getDisappear()) {
                return action;
            }
        }
        return nullptr;
    }

    // Ann and Bob join seats 1 and 2; each one's unit has an action that needs no target.
    void joinBoth()
    {
        ASSERT_NE(annUnit, nullptr);
        ASSERT_NE(bobUnit, nullptr);
        annAction = untargeted(*annUnit);
        bobAction = untargeted(*bobUnit);
        ASSERT_NE(annAction, nullptr);
        ASSERT_NE(bobAction, nullptr);
        ann = host.join("Ann", 1);
        bob = host.join("Bob", 2);
    }

    static std::string enqueueBody(std::uint32_t unit, std::uint32_t action)
    {
        return raw(unit) + raw(action) + raw(std::uint32_t{0xFFFFFFFF});
    }

    HostVersion version;
    test::GeneratedWorld generated{7, 3};
    LoopbackHost host{generated.get(), {}, true};
    world::Unit* annUnit = nullptr;
    world::Unit* bobUnit = nullptr;
    world::action::Action* annAction = nullptr;
    world::action::Action* bobAction = nullptr;
    std::unique_ptr<ScriptedPeer> ann;
    std::unique_ptr<ScriptedPeer> bob;
};

TEST_F(ServerOrderTest, AnOrderIsAppliedOnlyForTheSeatThatOwnsTheUnitAndTheAction)
{
    ASSERT_NO_FATAL_FAILURE(joinBoth());
    const std::size_t queued = annUnit->getOrders().size();
    const std::uint32_t annID = annUnit->getID();

    struct Case {
        const char* name;
        ScriptedPeer* sender;
        std::string body;
    };
    std::vector<Case> refused = {
        {"another seat's unit", bob.get(), enqueueBody(annID, annAction->getID())},
        {"an action of another unit", ann.get(), enqueueBody(annID, bobAction->getID())},
        {"a unit past the end", ann.get(), enqueueBody(0xFFFFFFF0u, annAction->getID())},
        {"an action nobody holds", ann.get(), enqueueBody(annID, 0xFFFFFFF0u)},
        {"a short body", ann.get(), enqueueBody(annID, annAction->getID()).substr(0, 10)},
    };
    // The unit's own death and the like are the rules' to give, not the seat's to ask for.
    const world::action::Actions& dedicated = annUnit->getActions();
    ASSERT_NE(dedicated.getDie(), nullptr);
    for (const world::action::Action* rulesOnly : {dedicated.getDie(), dedicated.getDisappear(), dedicated.getAppear()}) {
        if (rulesOnly != nullptr) {
            refused.push_back({"an action only the rules give", ann.get(), enqueueBody(annID, rulesOnly->getID())});
        }
    }
    for (const Case& entry : refused) {
        SCOPED_TRACE(entry.name);
        // Each refused request is followed by a ready flag, whose effect shows it was processed.
        const bool ready = generated.get().getPlayerManager().get(1).isTurnEnded();
        entry.sender->send(ScriptedPeer::frame(MessageID::unitOrderEnqueued, entry.body));
        ann->send(ScriptedPeer::frame(MessageID::ready));
        ASSERT_TRUE(host.runUntil([&] { return generated.get().getPlayerManager().get(1).isTurnEnded() != ready; }));
        EXPECT_EQ(annUnit->getOrders().size(), queued);
    }

    ann->send(ScriptedPeer::frame(MessageID::unitOrderEnqueued, enqueueBody(annID, annAction->getID())));
    ASSERT_TRUE(host.runUntil([&] { return annUnit->getOrders().size() == queued + 1; }));
    const std::uint32_t orderID = annUnit->getOrders().back().id;
    EXPECT_EQ(&annUnit->getOrders().back().getAction(), annAction);

    // A cancel from another seat leaves the order; the owner's cancel takes it away.
    bob->send(ScriptedPeer::frame(MessageID::unitOrderCanceled, raw(annID) + raw(orderID)));
    ann->send(ScriptedPeer::frame(MessageID::ready));
    const bool ready = generated.get().getPlayerManager().get(1).isTurnEnded();
    ASSERT_TRUE(host.runUntil([&] { return generated.get().getPlayerManager().get(1).isTurnEnded() != ready; }));
    EXPECT_EQ(annUnit->getOrders().size(), queued + 1);
    ann->send(ScriptedPeer::frame(MessageID::unitOrderCanceled, raw(annID) + raw(orderID)));
    ASSERT_TRUE(host.runUntil([&] { return annUnit->getOrders().size() == queued; }));
}

// Orders count only in the turn of the sender's group, as on the host's own screen: Ann plays
// in group 0, Bob in group 2, the computers in group 1.
TEST_F(ServerOrderTest, AnOrderOutsideTheSendersTurnGroupIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(joinBoth());
    world::PlayerManager& players = generated.get().getPlayerManager();
    players.get(1).setTurnGroup(0);
    players.get(2).setTurnGroup(2);
    // The sender's ready flag after its request shows that the host has dealt with both.
    const auto dealtWith = [&](ScriptedPeer& sender, std::uint32_t playerID, const std::string& request) {
        const bool ready = players.get(playerID).isTurnEnded();
        sender.send(request + ScriptedPeer::frame(MessageID::ready));
        return host.runUntil([&] { return players.get(playerID).isTurnEnded() != ready; });
    };
    const auto enqueue = [](const world::Unit& unit, const world::action::Action& action) {
        return ScriptedPeer::frame(MessageID::unitOrderEnqueued, enqueueBody(unit.getID(), action.getID()));
    };
    const auto cancelLast = [](const world::Unit& unit) {
        return ScriptedPeer::frame(MessageID::unitOrderCanceled, raw(unit.getID()) + raw(unit.getOrders().back().id));
    };
    const std::size_t annQueued = annUnit->getOrders().size();
    const std::size_t bobQueued = bobUnit->getOrders().size();

    players.setCurrentTurnGroup(0);
    ASSERT_TRUE(dealtWith(*bob, 2, enqueue(*bobUnit, *bobAction)));
    EXPECT_EQ(bobUnit->getOrders().size(), bobQueued);
    ASSERT_TRUE(dealtWith(*ann, 1, enqueue(*annUnit, *annAction)));
    ASSERT_EQ(annUnit->getOrders().size(), annQueued + 1);

    // Neither an order nor a cancel of Ann's is taken in another group's turn.
    struct Case {
        const char* name;
        std::int32_t turnGroup;
    };
    const std::vector<Case> refused = {{"the computers' group", 1}, {"Bob's group", 2}};
    for (const Case& entry : refused) {
        SCOPED_TRACE(entry.name);
        players.setCurrentTurnGroup(entry.turnGroup);
        ASSERT_TRUE(dealtWith(*ann, 1, enqueue(*annUnit, *annAction)));
        ASSERT_TRUE(dealtWith(*ann, 1, cancelLast(*annUnit)));
        EXPECT_EQ(annUnit->getOrders().size(), annQueued + 1);
    }
    // In Bob's turn his own order is taken.
    ASSERT_TRUE(dealtWith(*bob, 2, enqueue(*bobUnit, *bobAction)));
    EXPECT_EQ(bobUnit->getOrders().size(), bobQueued + 1);

    players.setCurrentTurnGroup(0);
    ASSERT_TRUE(dealtWith(*ann, 1, cancelLast(*annUnit)));
    EXPECT_EQ(annUnit->getOrders().size(), annQueued);
}

TEST_F(ServerOrderTest, TenThousandForgedOrdersInOneBurstChangeNothingAndTheOtherSeatPlaysOn)
{
    ASSERT_NO_FATAL_FAILURE(joinBoth());
    const std::size_t annQueued = annUnit->getOrders().size();
    const std::size_t bobQueued = bobUnit->getOrders().size();
    world::Player& bobPlayer = generated.get().getPlayerManager().get(2);
    const bool bobReady = bobPlayer.isTurnEnded();

    // Bob writes fifteen thousand orders for Ann's unit, of an action no unit of his holds and of
    // an action nobody holds, in one write, then his ready flag; Ann orders her unit once meanwhile.
    ferun::test::LogCapture log;
    const std::string unknownAction = ScriptedPeer::frame(MessageID::unitOrderEnqueued,
                                                          enqueueBody(bobUnit->getID(), 0xFFFFFFF0u));
    const std::string forged = ScriptedPeer::frame(MessageID::unitOrderEnqueued,
                                                   enqueueBody(annUnit->getID(), annAction->getID())) +
                               ScriptedPeer::frame(MessageID::unitOrderEnqueued,
                                                   enqueueBody(bobUnit->getID(), annAction->getID())) +
                               unknownAction;
    std::string burst;
    burst.reserve(forged.size() * 5000 + 16);
    for (int copy = 0; copy < 5000; ++copy) {
        burst += forged;
    }
    burst += ScriptedPeer::frame(MessageID::ready);
    bob->send(burst);
    ann->send(ScriptedPeer::frame(MessageID::unitOrderEnqueued, enqueueBody(annUnit->getID(), annAction->getID())));

    // The host may drop the flooding client; either way it has dealt with the whole burst.
    ASSERT_TRUE(host.runUntil([&] {
        return annUnit->getOrders().size() == annQueued + 1 &&
               (bobPlayer.isTurnEnded() != bobReady || host.server().getConnectionID(2) == -1);
    }));
    EXPECT_EQ(annUnit->getOrders().size(), annQueued + 1);
    EXPECT_EQ(&annUnit->getOrders().back().getAction(), annAction);
    EXPECT_EQ(bobUnit->getOrders().size(), bobQueued);
    EXPECT_NE(host.server().getConnectionID(1), -1);

    // Ann's seat plays on: her cancel still takes her order away. Her own broken order is logged,
    // while Bob's five thousand made one line, named after his connection.
    const std::uint32_t orderID = annUnit->getOrders().back().id;
    ann->send(ScriptedPeer::frame(MessageID::unitOrderCanceled, raw(annUnit->getID()) + raw(orderID)) + unknownAction);
    ASSERT_TRUE(host.runUntil([&] { return annUnit->getOrders().size() == annQueued; }));
    const std::string warning = "Corrupt message: no action with ID 4294967280.";
    ASSERT_TRUE(host.runUntil([&] { return log.contains("Connection 0: " + warning); }));
    std::vector<std::string> lines;
    for (const std::string& line : log.getLines()) {
        if (line.find(warning) != std::string::npos) {
            lines.push_back(line.substr(line.find("Warning: ") + 9));
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Connection 1: " + warning, "Connection 0: " + warning}));
}

// A player who drops out of a running game keeps its seat, with its units and cities, for the
// peer holding the seat's key: a stranger joining first or under that player's name takes only a
// free seat, and the key's holder takes the seat back, even from a connection of its own that the
// host still thinks open.
TEST_F(ServerOrderTest, ADroppedPlayersSeatWaitsForTheHolderOfItsKey)
{
    ferun::test::LogCapture log;
    generated.get().setLive(true);
    world::Player& annSeat = generated.get().getPlayerManager().get(1);
    const auto joinWith = [&](const std::string& name, const std::string& key) {
        std::unique_ptr<ScriptedPeer> peer = ScriptedPeer::connect(host.port);
        EXPECT_TRUE(peer);
        peer->send(ScriptedPeer::frame(MessageID::version, versionBody(hostVersion)) +
                   ScriptedPeer::frame(MessageID::join, text(name) + (key.empty() ? std::string() : text(key))));
        return peer;
    };
    const auto keyOf = [&](ScriptedPeer& peer) {
        const Frame accept = host.read(peer);
        EXPECT_EQ(accept.id, MessageID::accept);
        return accept.body.substr(0, ferun::core::limits::seatKeyLength);
    };
    ann = host.join("Ann", 1);
    const std::string key = keyOf(*ann);
    ASSERT_TRUE(CommunicatorMessage::isSeatKey(key));
    ann->close();
    ASSERT_TRUE(host.runUntil([&] { return host.server().getConnectionID(1) == -1; }));
    EXPECT_TRUE(annSeat.isDisconnected());
    EXPECT_TRUE(host.server().hasSeatKey(1));

    // Under Ann's name a stranger gets the free seat, told apart from her; with a key of the
    // right form that is not hers, or of the wrong form, none.
    std::unique_ptr<ScriptedPeer> stranger = host.join("Ann", 2);
    EXPECT_EQ(generated.get().getPlayerManager().get(2).getName(), "Ann (2)");
    std::string forged = key;
    forged[0] = forged[0] == '0' ? '1' : '0';
    host.recorder.leaves.clear();
    std::unique_ptr<ScriptedPeer> guesser = joinWith("Ann", forged);
    ASSERT_TRUE(host.runUntil([&] { return host.recorder.leaves.size() == 1; }));
    EXPECT_EQ(host.recorder.leaves[0], "NoFreeSlots");
    std::unique_ptr<ScriptedPeer> malformed = joinWith("Ann", "abc");
    ASSERT_TRUE(host.runUntil([&] { return log.contains("A seat's key of 3 bytes is not one the host gives."); }));
    EXPECT_EQ(host.server().getConnectionID(1), -1);
    EXPECT_FALSE(annSeat.isHuman());

    // Ann's key brings her back, and her key stays the seat's.
    std::unique_ptr<ScriptedPeer> back = joinWith("Ann", key);
    ASSERT_TRUE(host.runUntil([&] { return host.server().getConnectionID(1) != -1; }));
    EXPECT_TRUE(log.contains(" to player 1 (matched key) ..."));
    EXPECT_EQ(keyOf(*back), key);
    EXPECT_EQ(annSeat.getName(), "Ann");
    EXPECT_FALSE(annSeat.isDisconnected());
    EXPECT_FALSE(log.contains(key));

    // From a new connection while the old one stands, the key holder takes the seat over.
    const std::int32_t stale = host.server().getConnectionID(1);
    std::unique_ptr<ScriptedPeer> again = joinWith("Ann", key);
    ASSERT_TRUE(host.runUntil([&] {
        const std::int32_t holder = host.server().getConnectionID(1);
        return holder != -1 && holder != stale;
    }));
    EXPECT_TRUE(host.whileRunning([&] { return back->waitForClose(); }));
    EXPECT_TRUE(annSeat.isHuman());
    EXPECT_NE(host.server().getConnectionID(2), -1);
}

// A seat that a stranger took in the running game and left waits for its key no longer than the
// wait, or until the host frees it (as for a player who lost the key): then the next join takes
// it, by its player's name first, and nobody locks a game's seats by joining and leaving.
TEST_F(ServerOrderTest, ALeftSeatWaitsForItsKeyABoundedTimeOrUntilTheHostFreesIt)
{
    using namespace std::chrono_literals;
    generated.get().setLive(true);
    ann = host.join("Ann", 1);
    struct Case {
        const char* name;
        std::chrono::seconds wait;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"the host frees it", 3600s, "The host frees player 2's seat for the next join."},
        {"its wait runs out", 0s, "Player 2's seat waited its time for its key; it is free for the next join."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ferun::test::LogCapture log;
        host.server().setSeatKeyWait(entry.wait);
        std::unique_ptr<ScriptedPeer> stranger = host.join("Eve", 2);
        stranger->close();
        ASSERT_TRUE(host.runUntil([&] { return host.server().getConnectionID(2) == -1; }));
        if (entry.wait > 0s) {
            EXPECT_TRUE(host.server().isSeatWaiting(2));
            // While it waits, nobody else gets in.
            host.recorder.leaves.clear();
            std::unique_ptr<ScriptedPeer> newcomer = ScriptedPeer::connect(host.port);
            newcomer->send(ScriptedPeer::frame(MessageID::version, versionBody(hostVersion)) +
                           ScriptedPeer::frame(MessageID::join, text("Zed")));
            ASSERT_TRUE(host.runUntil([&] { return host.recorder.leaves.size() == 1; }));
            EXPECT_EQ(host.recorder.leaves[0], LeaveMessage::noFreeSlots);
            host.server().releaseSeat(2);
        }
        ASSERT_TRUE(host.runUntil([&] { return !host.server().isSeatWaiting(2); }));
        EXPECT_TRUE(log.contains(entry.logged));
        std::unique_ptr<ScriptedPeer> back = host.join("Eve", 2);
        EXPECT_TRUE(log.contains(" to player 2 (matched name) ..."));
        back->close();
        ASSERT_TRUE(host.runUntil([&] { return host.server().getConnectionID(2) == -1; }));
        host.server().releaseSeat(2);
    }
}

// The session's requests that change a seat's units, research or orders count only in the turn
// of the sender's group and cost what they cost on the host's own screen: out of its turn none
// applies, in its turn each does; a level-up spends the unit's level-up, and a player's action
// takes none. Ann plays in group 0, Bob in group 2.
TEST_F(ServerOrderTest, ASeatsRequestsCountOnlyInItsTurnAndCostWhatTheyCostOnTheHost)
{
    ASSERT_NO_FATAL_FAILURE(joinBoth());
    world::World& game = generated.get();
    world::PlayerManager& players = game.getPlayerManager();
    world::Player& annPlayer = players.get(1);
    annPlayer.setTurnGroup(0);
    players.get(2).setTurnGroup(2);
    const auto dealtWith = [&](ScriptedPeer& sender, std::uint32_t playerID, const std::string& request) {
        const bool ready = players.get(playerID).isTurnEnded();
        sender.send(request + ScriptedPeer::frame(MessageID::ready));
        return host.runUntil([&] { return players.get(playerID).isTurnEnded() != ready; });
    };
    const auto bodyOf = [](const CommunicatorMessage& message) {
        ferun::core::Packet packet;
        message.serialize(packet);
        return bytesOf(packet);
    };
    std::vector<world::Unit*> annUnits;
    game.getUnitManager().forEach([&](world::Unit& unit) {
        if (unit.findPlayer() == &annPlayer) {
            annUnits.push_back(&unit);
        }
    });
    ASSERT_GE(annUnits.size(), 3u);
    // Her first unit stands at a trader and has an order queued in the turn before; a settler's
    // survey takes a level-up (at the rank before its first, which any level reaches), a
    // trooper's aura is a switch.
    world::Unit& buyer = *annUnits[0];
    world::Unit& settler = *annUnits[1];
    world::Unit& trooper = *annUnits[2];
    world::FeatureManager& features = game.getFeatureManager();
    features.add(std::make_unique<world::Feature>(buyer.getTile(), game.getFeatureTypeManager().get("Bazaar"), nullptr));
    const world::ItemType& medkit = game.getItemTypeManager().get("Medkit");
    // Room for the item, and the means to pay for it.
    buyer.getItems().setSlotCount(1);
    annPlayer.getResources().setRequisitions(1.0e6, false);
    annPlayer.getResources().setOre(1.0e6, false);
    annPlayer.getResources().setInfluence(1.0e6, false);
    world::Order queued(*annAction, nullptr);
    queued.turn -= 1;
    buyer.enqueueOrder(queued);
    ASSERT_EQ(game.getUnitManager().countUnitsWithPendingOrders(annPlayer), 1u);
    settler.setTypeAndPlayer(game.getUnitTypeManager().get("Alpha/Settler"), annPlayer);
    trooper.setTypeAndPlayer(game.getUnitTypeManager().get("Alpha/Trooper"), annPlayer);
    world::action::Action* survey = settler.getActions().find("Survey");
    world::action::Action* aura = nullptr;
    for (world::action::Action* action : trooper.getActions().getActions()) {
        aura = aura == nullptr && action->getData().passive ? action : aura;
    }
    ASSERT_NE(survey, nullptr);
    ASSERT_NE(aura, nullptr);
    survey->setRank(-1);
    settler.setAvailableLevelUps(1);
    game.getWorldParameters().getModifierOptions("maximumTechnologyTierOptions").setActiveByID(10);
    game.getWorldParameters().getModifierOptions("researchedTechnologyTierOptions").setActiveByID(0);
    world::Research& research = annPlayer.getResearch();
    research.initialize();
    std::vector<world::Technology*> wanted;
    for (world::Technology* technology : research.getTechnologies()) {
        if (!research.isResearched(*technology) && wanted.empty()) {
            wanted.push_back(technology);
        }
    }
    ASSERT_FALSE(wanted.empty());

    struct Case {
        const char* name;
        std::string request;
        std::function<bool()> applied;
    };
    const std::int32_t rank = survey->getRank();
    const bool enabled = aura->isEnabled();
    const std::size_t items = buyer.getItems().getItemCount();
    const std::vector<Case> cases = {
        {"a level-up", ScriptedPeer::frame(MessageID::levelUpAction, raw(survey->getID())),
         [&] { return survey->getRank() == rank + 1 && settler.getAvailableLevelUps() == 0; }},
        {"a switch", ScriptedPeer::frame(MessageID::toggleEnabledAction, raw(aura->getID())),
         [&] { return aura->isEnabled() != enabled; }},
        {"a purchase", ScriptedPeer::frame(MessageID::buyItem, bodyOf(BuyItemMessage(0, &medkit, &buyer))),
         [&] { return buyer.getItems().getItemCount() == items + 1; }},
        {"running the queued orders", ScriptedPeer::frame(MessageID::executeQueuedOrders),
         [&] { return game.getUnitManager().countUnitsWithPendingOrders(annPlayer) == 0; }},
        {"a research queue",
         ScriptedPeer::frame(MessageID::setResearchQueue, bodyOf(SetResearchQueueMessage(0, &research, wanted))),
         [&] { return research.getQueue() == wanted; }},
    };
    for (const std::int32_t turnGroup : {2, 0}) {
        players.setCurrentTurnGroup(turnGroup);
        for (const Case& entry : cases) {
            SCOPED_TRACE(std::string(entry.name) + (turnGroup == 0 ? " in Ann's turn" : " in Bob's turn"));
            ASSERT_TRUE(dealtWith(*ann, 1, entry.request));
            EXPECT_EQ(entry.applied(), turnGroup == 0);
        }
    }

    // Without a level-up left the survey stays; a player's own action (Bob's canticle) takes its
    // rank from the units that carry it, never from a level-up: its stored rank stays too.
    ASSERT_TRUE(dealtWith(*ann, 1, cases[0].request));
    EXPECT_EQ(survey->getRank(), rank + 1);
    world::Player& bobPlayer = players.get(2);
    bobPlayer.initialize();
    world::action::Action* canticle = bobPlayer.getActions().find("AlphaHymn");
    ASSERT_NE(canticle, nullptr);
    players.setCurrentTurnGroup(2);
    const std::int32_t stored = canticle->world::action::Action::getRank();
    ASSERT_TRUE(dealtWith(*bob, 2, ScriptedPeer::frame(MessageID::levelUpAction, raw(canticle->getID()))));
    EXPECT_EQ(canticle->world::action::Action::getRank(), stored);
}

TEST_F(ServerOrderTest, ALateJoinerGetsTheRunningGameWholeAfterItsLobbyAnswers)
{
    world::World& game = generated.get();
    game.setLive(true);
    const std::uint32_t difficulty = game.getPlayerManager().get(1).getDifficulty();
    ann = host.join("Ann", 1);
    EXPECT_EQ(host.readIDs(*ann, 8),
              (std::vector<std::uint16_t>{MessageID::accept, MessageID::setControllerID, MessageID::setAnimationSpeed,
                                          MessageID::enterGameLobby, MessageID::showLoadScreen,
                                          MessageID::worldCreated, MessageID::turnTimerUpdated,
                                          MessageID::playerUpdated}));
    // A join into a running game keeps the seat's difficulty.
    EXPECT_EQ(game.getPlayerManager().get(1).getDifficulty(), difficulty);
}

// The host encodes a message straight behind its id, once for all its recipients: the body on
// the wire is the one the message writes on its own, whatever the world's records compute.
TEST_F(ServerOrderTest, AMessageEncodedBehindItsIDIsTheBodyItWritesOnItsOwn)
{
    world::World& game = generated.get();
    ferun::core::Packet own;
    world::WorldCreatedMessage(game).serialize(own);
    ferun::network::Packet whole(MessageID::worldCreated, -1, -1);
    world::WorldCreatedMessage(game).serialize(whole);
    const std::string wire = bytesOf(whole);
    EXPECT_EQ(wire.substr(0, 2), raw(MessageID::worldCreated));
    EXPECT_TRUE(wire.substr(2) == bytesOf(own));
    EXPECT_GT(own.getSize(), 1000u);
}

// The ids a client reads up to and without the next WorldProcessingStartedMessage.
std::vector<std::uint16_t> readUntilMarker(ScriptedPeer& peer)
{
    std::vector<std::uint16_t> ids;
    for (;;) {
        const Frame frame = readFrame(peer);
        if (frame.id == 0 || frame.id == MessageID::worldProcessingStarted) {
            return ids;
        }
        ids.push_back(frame.id);
    }
}

TEST_F(ServerOrderTest, NotificationsReachOnlyThePlayersTheyConcern)
{
    ASSERT_NE(annUnit, nullptr);
    ASSERT_NE(bobUnit, nullptr);
    world::World& game = generated.get();
    ann = host.join("Ann", 1);
    bob = host.join("Bob", 2);
    world::Player& annPlayer = game.getPlayerManager().get(1);
    world::Player& bobPlayer = game.getPlayerManager().get(2);
    const auto marker = [&] { game.getListeners().send(world::WorldProcessingStartedMessage(annPlayer)); };
    // Stored and announced as the world announces one.
    world::NotificationManager& notifications = game.getNotificationManager();
    const auto occur = [&](auto made) {
        notifications.add(std::move(made)).broadcastOccured(notifications.getListeners());
    };
    marker();
    host.whileRunning([&] { return readUntilMarker(*ann); });
    host.whileRunning([&] { return readUntilMarker(*bob); });

    world::Tile& tile = annUnit->getTile();
    occur(std::make_unique<world::GenericNotification<world::RegionDiscoveredNotification>>(bobPlayer, tile));
    using Attacked = world::GenericNotification<world::UnitAttackedNotification>;
    occur(std::make_unique<Attacked>(*annUnit, 10.0, *bobUnit, 10.0));
    // A player on both sides hears of it once.
    occur(std::make_unique<Attacked>(*annUnit, 10.0, *annUnit, 10.0));
    occur(std::make_unique<world::GenericNotification<world::TileCapturedNotification>>(tile, *annUnit, nullptr));
    occur(std::make_unique<world::GenericNotification<world::TileCapturedNotification>>(tile, *annUnit, &bobPlayer));
    occur(std::make_unique<world::GenericNotification<world::PlayerLostNotification>>(annPlayer));
    marker();
    EXPECT_EQ(host.whileRunning([&] { return readUntilMarker(*ann); }),
              (std::vector<std::uint16_t>{MessageID::unitAttackedNotification, MessageID::unitAttackedNotification,
                                          MessageID::tileCapturedNotification, MessageID::tileCapturedNotification,
                                          MessageID::playerLostNotification}));
    EXPECT_EQ(host.whileRunning([&] { return readUntilMarker(*bob); }),
              (std::vector<std::uint16_t>{MessageID::regionDiscoveredNotification, MessageID::unitAttackedNotification,
                                          MessageID::tileCapturedNotification, MessageID::playerLostNotification}));
}

} // namespace
} // namespace brennix::network
