#include "Brennix/GUI/Menu/ConnectionController.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/DirectConnectHUD.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/PlayerContainer.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Client.h"
#include "Brennix/Network/MessageID.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Parameter/Options.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SavedGames.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Crypto/Base64.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/User.h"
#include "Ferun/Distribution/LobbyData.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/CreateMatchmakingLobbyMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/GUIGame.h"
#include "Support/LogCapture.h"
#include "Support/MasterServer.h"
#include "Support/Distribution/EOS/ScriptedSDK.h"
#include "Support/Distribution/Steam/ScriptedSDK.h"
#include "Support/ScriptedPeer.h"
#include "Brennix/Network/Support/GameMachine.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Ferun/Distribution/EOS/Players.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using brennix::gui::StatusPanel;
using brennix::gui::menu::ConnectionController;
using brennix::gui::menu::DirectConnectHUD;
using brennix::gui::menu::MultiplayerHUD;
using brennix::network::MessageID;
using ferun::test::ScriptedListener;
using ferun::test::ScriptedPeer;

// A namespace of its own: the GUI tests are built in unity batches.
namespace brennix::gui::menu::connectiontest {
namespace {

std::string caption(const ferun::gui::Label* label) { return label->getCaption().toUTF8(); }

// A text as the session writes it: its bytes and the closing NUL.
std::string text(const std::string& value) { return std::string(value.data(), value.size() + 1); }

struct Frame {
    std::uint16_t id = 0;
    std::string body;
};

// The next game message the peer wrote; the engine's own (below the game's ids) are skipped.
Frame readGameFrame(ScriptedPeer& peer)
{
    for (;;) {
        const std::string bytes = peer.receiveFrame();
        Frame frame;
        if (bytes.size() < 2) {
            return frame;
        }
        std::memcpy(&frame.id, bytes.data(), 2);
        frame.body = bytes.substr(2);
        if (frame.id >= ferun::network::MessageID::firstGame) {
            return frame;
        }
    }
}

// The whole game started once for the suite on a virtual display, at its menu; the host it joins
// is a scripted peer on 127.0.0.1 that writes the session's frames as a game server does.
class Joining : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The store platform's client starts a game to join a friend's lobby with its id on the
        // command line. The platform starts late here, on its scripted library, and the lobby is
        // made later still, by a host that takes the id named now.
        storeService = std::make_shared<ferun::distribution::steam::ScriptedService>();
        onlineService = std::make_shared<ferun::distribution::eos::ScriptedService>();
        commandLineLobby = storeService->makeLobbyID();
        started = std::make_unique<brennix::test::GUIGame>(brennix::test::GUIGame::Options{
            .settings = {{"General/UserName", "Ann"}, {"Network/ListenPort", "6121"}},
            .frame = [] { frame(); },
            .arguments = {"+connect_lobby", std::to_string(commandLineLobby)}});
        ASSERT_TRUE(started->reachMenu(120));
        // The lobby a host sends: a real world's, the stored new game's.
        menu().getLobbyHUD()->setupNewGame();
        ferun::core::Packet packet;
        world().serializeLobby(packet);
        const auto& data = packet.getData();
        lobbyBody = std::string(data.begin(), data.end());
        world().clear(true);
    }

    static void TearDownTestSuite() { started.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(started);
        ASSERT_FALSE(controller().isJoining());
    }

    void TearDown() override
    {
        if (controller().isJoining()) {
            controller().disconnect();
        }
        // Whatever a test left on the panel goes, and the menu starts at its first page again.
        if (panel().isVisible()) {
            panel().onMessage(ferun::gui::ComponentClickedMessage(*panel().getOKButton()));
        }
        menu().hideHUD();
        world().getWorldParameters().multiplayer = false;
        menu().getMainMenuHUD()->setVisible(true, true, false);
        world().setAuthoritative(true);
        ASSERT_TRUE(frameUntil([] { return !panel().isVisible(); }));
    }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return *application().getGUI(); }
    static brennix::world::World& world() { return *application().getWorld(); }
    static MenuScreen& menu() { return *gui().getMenuScreen(); }
    static ConnectionController& controller() { return menu().getConnectionController(); }
    static DirectConnectHUD& directConnect() { return *menu().getDirectConnectHUD(); }
    static StatusPanel& panel() { return *gui().getStatusPanel(); }
    static ferun::core::Configuration& configuration() { return application().getCore()->getConfiguration(); }
    static std::string localised(const std::string& key) { return getText(menu(), key); }

    // One frame of the main loop without drawing: the network's receive step, the GUI's step,
    // then the network's send step.
    static void frame()
    {
        ferun::network::tcp::TCP& tcp = application().getNetwork()->getTCP();
        application().getNetwork()->getBudgetTimer().reset();
        tcp.update();
        gui().update(1.0 / 30.0);
        tcp.flush();
    }

    static bool frameUntil(const std::function<bool()>& done) { return started->frameUntil(done, 120); }

    // Frames until the host's listener takes the game's connection.
    static std::unique_ptr<ScriptedPeer> acceptJoin(ScriptedListener& host)
    {
        std::unique_ptr<ScriptedPeer> peer;
        frameUntil([&] {
            peer = host.accept(std::chrono::milliseconds(10));
            return peer != nullptr;
        });
        return peer;
    }

    // The join as the host sees it: the version first, then the join under the user's name.
    static void expectHandshake(ScriptedPeer& peer)
    {
        ASSERT_TRUE(frameUntil([] { return controller().isConnected(); }));
        const Frame version = readGameFrame(peer);
        const Frame join = readGameFrame(peer);
        EXPECT_EQ(version.id, MessageID::version);
        EXPECT_EQ(join.id, MessageID::join);
        EXPECT_EQ(join.body, text("Ann"));
    }

    // A join straight into the host's lobby: the connection, the handshake, the host's accept and
    // its lobby, until the lobby shows without the connection panel.
    static std::unique_ptr<ScriptedPeer> joinLobby(ScriptedListener& host)
    {
        controller().connectToServer("127.0.0.1", host.getPort(), -1);
        std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
        if (peer == nullptr) {
            ADD_FAILURE() << "the host took no connection";
            return nullptr;
        }
        expectHandshake(*peer);
        if (!peer->send(ScriptedPeer::frame(MessageID::accept) +
                        ScriptedPeer::frame(MessageID::enterGameLobby, lobbyBody)) ||
            !frameUntil([] { return menu().getLobbyHUD()->isVisible() && !panel().isVisible(); })) {
            ADD_FAILURE() << "the lobby did not show";
            return nullptr;
        }
        return peer;
    }

    // Whether the game client's connection to a host is open or opening.
    static bool isHostConnectionOpen()
    {
        brennix::network::Client& client = application().getNetwork()->getGameClient();
        auto lock = client.lock();
        const ferun::network::tcp::Connection* connection =
            client.getConnection(lock, static_cast<std::uint32_t>(brennix::network::Client::hostSlot));
        return connection != nullptr &&
               connection->getState() != ferun::network::tcp::Connection::State::DISCONNECTED;
    }

    static void click(ferun::gui::Component& component)
    {
        component.getListeners().send(ferun::gui::ComponentClickedMessage(component));
    }

    // This machine hosts, and a scripted peer joins its lobby as "Bo".
    static std::unique_ptr<ScriptedPeer> hostWithGuest();

    static void showDirectConnect()
    {
        menu().hideHUD();
        directConnect().setVisible(true, true, false);
    }

    // Each platform of this game, started on its scripted library the first time a test asks (a
    // platform started stays started, as a platform does), then registered with the game server
    // and the connection controller as the game registers them when it runs from the start.
    static ferun::distribution::steam::ScriptedSDK& startStorePlatform();
    // Logged in as "ann".
    static ferun::distribution::eos::ScriptedSDK& startOnlineServices();

    static inline std::unique_ptr<brennix::test::GUIGame> started;
    static inline std::string lobbyBody;
    // The platforms' servers, which this game's platforms and the other machines' share.
    static inline std::shared_ptr<ferun::distribution::steam::ScriptedService> storeService;
    static inline std::shared_ptr<ferun::distribution::eos::ScriptedService> onlineService;
    static inline std::shared_ptr<ferun::distribution::steam::ScriptedSDK> storeSDK;
    static inline std::shared_ptr<ferun::distribution::eos::ScriptedSDK> servicesSDK;
    // The lobby named on this game's command line.
    static inline std::uint64_t commandLineLobby = 0;
};

TEST_F(Joining, ADirectJoinSendsVersionThenJoinAndFollowsTheHostIntoTheLobbyUntilTheHostIsLost)
{
    ScriptedListener host;
    configuration().set("Network/RemoteAddress", "127.0.0.1");
    configuration().set("Network/RemotePort", std::to_string(host.getPort()));
    showDirectConnect();
    EXPECT_EQ(directConnect().getRemoteAddressTextBox()->getText(), "127.0.0.1");
    EXPECT_EQ(directConnect().getRemotePortTextBox()->getText(), std::to_string(host.getPort()));
    EXPECT_EQ(directConnect().getListenPortTextBox()->getText(), "6121");

    click(*directConnect().getConnectButton());
    EXPECT_TRUE(controller().isJoining());
    EXPECT_EQ(controller().getConnectionIDOnRelay(), -1);
    EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/ConnectingToServer"));
    EXPECT_TRUE(panel().getCancelButton()->isVisible());
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    expectHandshake(*peer);
    // The screen waits behind the panel until the lobby comes in.
    EXPECT_TRUE(directConnect().isVisible());

    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::accept)));
    ASSERT_TRUE(frameUntil([] { return caption(panel().getTitleLabel()) == localised("Messages/ReceivingInfo"); }));
    EXPECT_TRUE(panel().isVisible());

    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::enterGameLobby, lobbyBody)));
    ASSERT_TRUE(frameUntil([] { return menu().getLobbyHUD()->isVisible(); }));
    EXPECT_FALSE(directConnect().isVisible());
    EXPECT_FALSE(world().isAuthoritative());
    ASSERT_TRUE(frameUntil([] { return !panel().isVisible(); }));
    // Hiding the screen stored its boxes.
    EXPECT_EQ(configuration().get("Network/RemotePort"), std::to_string(host.getPort()));

    // The host goes away after the join stood: back to the first page, with the loss told.
    peer->close();
    ASSERT_TRUE(frameUntil([] { return !controller().isJoining(); }));
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/Error"));
    EXPECT_EQ(caption(panel().getInfoLabel()), localised("Messages/ConnectionLost"));
    EXPECT_FALSE(menu().getLobbyHUD()->isVisible());
    EXPECT_TRUE(menu().getMainMenuHUD()->isVisible());
}

// Leaving the host's lobby closes the connection, and no error follows.
TEST_F(Joining, LeavingTheHostsLobbyClosesTheConnectionWithoutAnError)
{
    ScriptedListener host;
    std::unique_ptr<ScriptedPeer> peer = joinLobby(host);
    ASSERT_NE(peer, nullptr);
    LobbyHUD& lobby = *menu().getLobbyHUD();

    click(*lobby.getCancelButton());
    EXPECT_FALSE(controller().isJoining());
    EXPECT_TRUE(peer->waitForClose());
    ASSERT_TRUE(frameUntil([] { return !isHostConnectionOpen(); }));
    frame();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(menu().getMainMenuHUD()->isVisible());
}

// The way back to the menu (the in-game menu's exit, a finished game) leaves the host as the
// lobby's cancel does: the connection closes and no error follows.
TEST_F(Joining, ReturningToTheMenuLeavesTheHostWithoutAnError)
{
    ScriptedListener host;
    std::unique_ptr<ScriptedPeer> peer = joinLobby(host);
    ASSERT_NE(peer, nullptr);

    gui().getWorldScreen()->returnToMenu();
    EXPECT_FALSE(controller().isJoining());
    EXPECT_TRUE(peer->waitForClose());
    ASSERT_TRUE(frameUntil([] { return !isHostConnectionOpen(); }));
    frame();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(world().isGameLoaded());
}

// The main menu's multiplayer entry makes what follows a multiplayer game, and the menus' first
// page after a game is the multiplayer screen when the game was a multiplayer one, else the
// main menu.
TEST_F(Joining, TheFirstPageAfterAMultiplayerGameIsTheMultiplayerScreen)
{
    ASSERT_FALSE(world().getWorldParameters().multiplayer);
    menu().getMainMenuHUD()->getNavigationList()->selectItem("multiplayer", true);
    EXPECT_TRUE(world().getWorldParameters().multiplayer);
    for (const bool multiplayer : {true, false}) {
        SCOPED_TRACE(multiplayer);
        world().getWorldParameters().multiplayer = multiplayer;
        menu().hideHUD();
        menu().showStartPage(false);
        EXPECT_EQ(menu().getMultiplayerHUD()->isVisible(), multiplayer);
        EXPECT_EQ(menu().getMainMenuHUD()->isVisible(), !multiplayer);
    }
}

// A host that sends the player away names a reason; only the ones a host gives have texts of
// their own, any other shows one general text (a reason is never a key to look up), and the
// connection's end that follows does not replace it.
TEST_F(Joining, AHostsLeaveReasonShowsItsOwnTextOnlyForTheKnownReasons)
{
    struct Case {
        std::string reason;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"NoFreeSlots", "Messages/NoFreeSlots"},
        {"IncompatibleVersion", "Messages/IncompatibleVersion"},
        {"Kicked", "Messages/Kicked"},
        {"NameRequired", "Messages/NameRequired"},
        {"InvalidName", "Messages/InvalidName"},
        {"MalformedJoin", "Messages/MalformedJoin"},
        {"HostLeft", "Messages/HostLeft"},
        {"Error", ConnectionController::leaveReasonFallbackKey},
        {"../GUI/OK", ConnectionController::leaveReasonFallbackKey},
        {"<style name='Title'/>Kicked", ConnectionController::leaveReasonFallbackKey},
        {"kicked", ConnectionController::leaveReasonFallbackKey},
        {"", ConnectionController::leaveReasonFallbackKey},
    };
    ScriptedListener host;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.reason);
        EXPECT_EQ(ConnectionController::getLeaveReasonKey(entry.reason), entry.key);
        controller().connectToServer("127.0.0.1", host.getPort(), -1);
        std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
        ASSERT_NE(peer, nullptr);
        expectHandshake(*peer);
        ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::leave, text(entry.reason))));
        ASSERT_TRUE(frameUntil([] { return panel().getOKButton()->isVisible(); }));
        peer->close();
        ASSERT_TRUE(frameUntil([] { return !controller().isJoining(); }));
        EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/Info"));
        EXPECT_EQ(caption(panel().getInfoLabel()), localised(entry.key));
        panel().onMessage(ferun::gui::ComponentClickedMessage(*panel().getOKButton()));
        ASSERT_TRUE(frameUntil([] { return !panel().isVisible(); }));
    }
}

// Nothing listens: the join fails before it stood, and the panel names the port this machine
// hosts on, as text even when the setting holds mark-up.
TEST_F(Joining, AClosedPortGivesServerUnreachableWithTheListenPort)
{
    const struct {
        std::string listenPort;
        std::string shown;
    } cases[] = {{"6121", "6121"}, {"<style name='Title'/>6121", "\\<style name='Title'/>6121"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.listenPort);
        configuration().set("Network/ListenPort", entry.listenPort);
        controller().connectToServer("127.0.0.1", ferun::test::findClosedPort(), -1);
        EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/ConnectingToServer"));
        ASSERT_TRUE(frameUntil([] { return !controller().isJoining(); }));
        EXPECT_FALSE(controller().isConnected());
        EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/Error"));
        EXPECT_EQ(caption(panel().getInfoLabel()), formatText(localised("Messages/ServerUnreachable"), entry.shown));
        panel().onMessage(ferun::gui::ComponentClickedMessage(*panel().getOKButton()));
    }
    configuration().set("Network/ListenPort", "6121");
}

// A typed port that is not one shows an error and starts no join; the panel's cancel abandons a
// join without an error, though the closed connection still reports its end.
TEST_F(Joining, TheDirectConnectionScreenJoinsOnlyRealPortsAndItsCancelShowsNoError)
{
    ScriptedListener host;
    showDirectConnect();
    directConnect().getRemoteAddressTextBox()->setText("127.0.0.1");
    for (const std::string& port : {std::string(), std::string("0"), std::string("http"), std::string("-1"),
                                   std::to_string(65536 + host.getPort()), std::string("4294967296")}) {
        SCOPED_TRACE(port);
        directConnect().getRemotePortTextBox()->setText(port);
        click(*directConnect().getConnectButton());
        EXPECT_FALSE(controller().isJoining());
        EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/Error"));
        EXPECT_EQ(caption(panel().getInfoLabel()), localised("Messages/InvalidPort"));
        panel().onMessage(ferun::gui::ComponentClickedMessage(*panel().getOKButton()));
    }

    directConnect().getRemotePortTextBox()->setText(std::to_string(host.getPort()));
    click(*directConnect().getConnectButton());
    ASSERT_TRUE(controller().isJoining());
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    click(*panel().getCancelButton());
    EXPECT_FALSE(controller().isJoining());
    EXPECT_TRUE(peer->waitForClose());
    // Until the game client has seen its connection end, and a frame more to report it.
    ASSERT_TRUE(frameUntil([] { return !isHostConnectionOpen(); }));
    frame();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(directConnect().isVisible());

    // Back leads to the multiplayer screen and keeps what was typed. Without a master server
    // that screen's list says so, and no wait is left on the panel.
    directConnect().getRemotePortTextBox()->setText("7001");
    click(*directConnect().getCancelButton());
    EXPECT_FALSE(directConnect().isVisible());
    EXPECT_TRUE(menu().getMultiplayerHUD()->isVisible());
    EXPECT_FALSE(menu().getMultiplayerHUD()->isRetrieving());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(configuration().get("Network/RemotePort"), "7001");
}

// The multiplayer screen lists the master server's games by name, private ones never, with
// every text from the network escaped; a game of another version or without a free seat cannot
// be chosen, the join button without a selected game does nothing, and a selected game is joined.
TEST_F(Joining, TheMultiplayerScreenListsTheMasterServersGamesAndJoinsTheSelectedOne)
{
    ferun::test::MasterServer master;
    ScriptedListener host;
    const ferun::core::Version& running = ferun::core::Version::getRunning();
    const ferun::core::Version other("1.13.0", "", running.getBranch(), running.getRevision(), running.getBuild());
    struct Game {
        const char* name;
        const ferun::core::Version* version;
        std::uint32_t players;
        std::int32_t visibility;
    };
    const std::vector<Game> games = {
        {"beta <style name='Title'/>", &running, 1, 2},
        {"Hidden", &running, 1, 1},
        {"alpha", &running, 4, 2},
        {"Beta", &other, 1, 2},
    };
    std::vector<std::unique_ptr<ScriptedPeer>> hosts;
    for (const Game& game : games) {
        ferun::network::ServerInfoMessage record;
        record.address = "127.0.0.1";
        record.port = host.getPort();
        record.name = game.name;
        record.humanPlayerCount = game.players;
        record.humanPlayersMax = 4;
        record.visibility = game.visibility;
        record.playerNames = {"<style name='Title'/>Bo", "Cy"};
        record.activeMods = {"<style name='Title'/>Mod"};
        record.projectName = application().getCore()->getProject().getName();
        record.version = *game.version;
        record.worldDataChecksum = world().getDataChecksum();
        ferun::core::Packet packet;
        record.serialize(packet);
        const auto& data = packet.getData();
        hosts.push_back(ScriptedPeer::connect(master.getPort()));
        ASSERT_NE(hosts.back(), nullptr);
        ASSERT_TRUE(hosts.back()->send(
            ScriptedPeer::frame(ferun::network::MessageID::serverInfo, std::string(data.begin(), data.end()))));
    }
    ASSERT_TRUE(master.waitFor([&] { return master.getServers().size() == games.size(); }));
    configuration().set("Network/MasterServerAddress", "127.0.0.1");
    configuration().set("Network/MasterServerPort", std::to_string(master.getPort()));

    MultiplayerHUD& screen = *menu().getMultiplayerHUD();
    menu().hideHUD();
    screen.setVisible(true, true, false);
    EXPECT_EQ(screen.getNameTextBox()->getText(), "Ann");
    ferun::gui::List& list = *screen.getServerList();
    // The screen asks at most once a second, and an earlier test may just have asked: refresh
    // until a request goes out and its answer is listed.
    ASSERT_TRUE(frameUntil([&] {
        if (!screen.isRetrieving() && list.getItemCount() != 3) {
            click(*screen.getRefreshButton());
        }
        return !screen.isRetrieving() && list.getItemCount() == 3;
    }));
    EXPECT_FALSE(panel().isVisible());
    ASSERT_EQ(list.getItemCount(), 3u);
    std::vector<std::string> names;
    std::vector<bool> enabled;
    for (std::uint32_t index = 0; index < list.getItemCount(); ++index) {
        const auto& row = dynamic_cast<const MultiplayerHUD::ServerListItem&>(list.getItem(index));
        names.push_back(row.getServerInfo().name);
        enabled.push_back(row.isEnabled());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Beta", "alpha", "beta <style name='Title'/>"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
    // The game's, the players' and the mods' names show as text: no tag of theirs opens.
    const auto& open = dynamic_cast<MultiplayerHUD::ServerListItem&>(list.getItem(2));
    const std::string shown = caption(open.getLabel());
    const auto* hintLabel = dynamic_cast<const ferun::gui::Label*>(open.getHintComponent());
    ASSERT_NE(hintLabel, nullptr);
    const std::string hint = caption(hintLabel);
    EXPECT_EQ(shown.rfind("beta \\<style name='Title'/>", 0), 0u) << shown;
    EXPECT_NE(hint.find("\\<style name='Title'/>Bo, Cy"), std::string::npos) << hint;
    EXPECT_NE(hint.find("\\<style name='Title'/>Mod"), std::string::npos) << hint;
    for (const std::string& text : {shown, hint}) {
        for (std::size_t at = text.find("<style name='Title'/>"); at != std::string::npos;
             at = text.find("<style name='Title'/>", at + 1)) {
            EXPECT_TRUE(at > 0 && text[at - 1] == '\\') << text;
        }
    }

    // A rebuilt list empties the selection but leaves the join button as it was.
    list.selectItem(&list.getItem(2), true);
    ASSERT_TRUE(screen.getJoinButton()->isEnabled());
    screen.refreshServerList();
    ASSERT_EQ(list.getSelectedItem(), nullptr);
    click(*screen.getJoinButton());
    EXPECT_FALSE(controller().isJoining());

    list.selectItem(&list.getItem(2), true);
    click(*screen.getJoinButton());
    ASSERT_TRUE(controller().isJoining());
    EXPECT_EQ(controller().getRemotePort(), host.getPort());
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    expectHandshake(*peer);
    controller().disconnect();

    // A copied invitation code joins its game directly.
    application().getVideo()->getDisplay().setClipboardString(
        ferun::crypto::encodeBase64("127.0.0.1:" + std::to_string(host.getPort()) + ":-1"));
    ASSERT_TRUE(frameUntil([&] { return screen.getPasteInviteCodeButton()->isEnabled(); }));
    click(*screen.getPasteInviteCodeButton());
    ASSERT_TRUE(controller().isJoining());
    EXPECT_EQ(controller().getConnectionIDOnRelay(), -1);
    std::unique_ptr<ScriptedPeer> invited = acceptJoin(host);
    ASSERT_NE(invited, nullptr);
    expectHandshake(*invited);
    controller().disconnect();
    screen.setVisible(false, true, false);
    configuration().set("Network/MasterServerAddress", "");
    application().getNetwork()->getGameClient().disconnectFromMasterServer();
}

// A game behind the master server's relay: its link comes up first, and only then does the
// game server's connection start, which reaches a host that answers directly. The end of a join
// cancelled just before, still on its way, is no failure of the new one.
TEST_F(Joining, AJoinWithARelayIDConnectsTheMasterServerFirst)
{
    ferun::test::MasterServer master;
    ScriptedListener host;
    configuration().set("Network/MasterServerAddress", "127.0.0.1");
    configuration().set("Network/MasterServerPort", std::to_string(master.getPort()));
    controller().connectToServer("127.0.0.1", host.getPort(), -1);
    // A master server link's reports, late from an earlier join, start no second connection
    // beside this direct one.
    constexpr std::int32_t masterSlot = ferun::network::tcp::Client::masterServerSlot;
    controller().onMessage(ferun::network::DisconnectedMessage(masterSlot));
    controller().onMessage(ferun::network::ConnectedMessage(masterSlot));
    std::unique_ptr<ScriptedPeer> cancelled = acceptJoin(host);
    ASSERT_NE(cancelled, nullptr);
    ASSERT_TRUE(frameUntil([] { return controller().isConnected(); }));
    EXPECT_EQ(master.getLinks().size(), 0u);
    EXPECT_EQ(host.accept(std::chrono::milliseconds(100)), nullptr);
    controller().disconnect();

    controller().connectToServer("127.0.0.1", host.getPort(), 7);
    EXPECT_EQ(controller().getConnectionIDOnRelay(), 7);
    EXPECT_FALSE(isHostConnectionOpen());
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(master.waitFor([&] { return master.getLinks().size() == 1; }));
    expectHandshake(*peer);
    EXPECT_TRUE(controller().isJoining());
    EXPECT_FALSE(panel().getOKButton()->isVisible());
    controller().disconnect();
    configuration().set("Network/MasterServerAddress", "");
    application().getNetwork()->getGameClient().disconnectFromMasterServer();
}

// A platform lobby's data come from another player's machine: a key may come in any letter
// case, and data without a whole address, port and relay id, or with a port that is none, join
// nothing (never a port cut to its low 16 bits). The server this machine is on is not joined
// again; the same address with another port is.
TEST_F(Joining, APlatformLobbysDataJoinItsServerOnlyWhenWhole)
{
    ScriptedListener host;
    const std::string port = std::to_string(host.getPort());
    using Data = ferun::distribution::LobbyData;
    const std::vector<Data> invalid = {
        {{"port", port}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", ""}, {"port", port}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", "127.0.0.1"}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", "127.0.0.1"}, {"port", port}},
        {{"address", "127.0.0.1"}, {"port", std::to_string(65536 + host.getPort())}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", "127.0.0.1"}, {"port", "0"}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", "127.0.0.1"}, {"port", "-" + port}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", "127.0.0.1"}, {"port", port + " "}, {"connectionIDOnRelay", "4294967295"}},
        {{"address", "127.0.0.1"}, {"port", port}, {"connectionIDOnRelay", "x"}},
        {{"address", "127.0.0.1"}, {"port", port}, {"connectionIDOnRelay", "4294967296"}},
    };
    for (std::size_t index = 0; index < invalid.size(); ++index) {
        SCOPED_TRACE(index);
        ferun::test::LogCapture log;
        EXPECT_FALSE(controller().connectToLobbyServer(invalid[index]));
        EXPECT_TRUE(log.contains("Invalid lobby data: "));
        EXPECT_FALSE(controller().isJoining());
        EXPECT_FALSE(panel().isVisible());
    }
    frame();
    EXPECT_EQ(host.accept(std::chrono::milliseconds(10)), nullptr);

    const Data data = {{"ADDRESS", "127.0.0.1"}, {"Port", port}, {"connectionidonrelay", "4294967295"}};
    ASSERT_TRUE(controller().connectToLobbyServer(data));
    EXPECT_EQ(controller().getConnectionIDOnRelay(), -1);
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    expectHandshake(*peer);

    EXPECT_TRUE(controller().connectToLobbyServer(data));
    EXPECT_TRUE(controller().isConnected());
    frame();
    EXPECT_EQ(host.accept(std::chrono::milliseconds(10)), nullptr);

    ScriptedListener other;
    ASSERT_TRUE(controller().connectToLobbyServer(
        {{"address", "127.0.0.1"}, {"port", std::to_string(other.getPort())}, {"connectionIDOnRelay", "4294967295"}}));
    std::unique_ptr<ScriptedPeer> moved = acceptJoin(other);
    ASSERT_NE(moved, nullptr);
    expectHandshake(*moved);
    controller().disconnect();
}

// Restoring the defaults rewrites every stored "World" setting. A network game keeps its players
// and takes the default difficulty; any other game is set up anew, its players from the default
// list.
TEST_F(Joining, RestoringTheDefaultsKeepsANetworkGamesPlayersAndRebuildsAnyOther)
{
    LobbyHUD& lobby = *menu().getLobbyHUD();
    const auto store = [] {
        configuration().set("World/Players", "Tundle Green,0,Beta,1,Ambri Yellow,0,Random,0");
        configuration().set("World/Difficulty", "0");
        configuration().set("World/Quests", "0");
    };
    const auto players = [] {
        std::vector<std::pair<std::string, std::uint32_t>> seats;
        world().getPlayerManager().forEach([&seats](brennix::world::Player& player) {
            if (!player.isNeutral()) {
                seats.emplace_back(player.getColorName(), player.getDifficulty());
            }
        });
        return seats;
    };
    using Seats = std::vector<std::pair<std::string, std::uint32_t>>;

    store();
    lobby.setupNewGame();
    ASSERT_EQ(players(), (Seats{{"Tundle Green", 0}, {"Ambri Yellow", 0}}));
    world().getWorldParameters().multiplayer = true;
    lobby.restoreDefaults();
    EXPECT_EQ(players(), (Seats{{"Tundle Green", 2}, {"Ambri Yellow", 2}}));
    EXPECT_TRUE(world().getWorldParameters().quests);
    EXPECT_EQ(configuration().get("World/Quests"), "1");
    EXPECT_EQ(configuration().get("World/Players"),
              "Porvin Blue,2,Halvorenites,0,Evil Vrox Scarlet,2,Random,0,Tundle Green,2,Random,0,Ambri Yellow,2,Random,0");

    // Outside a network game the button asks first; only its confirmation restores.
    world().getWorldParameters().multiplayer = false;
    store();
    lobby.setupNewGame();
    // The question names the settings as the string table does, in lower case.
    ferun::core::Language& language = application().getCore()->getLanguage();
    const std::string named = localised("Settings/World");
    EXPECT_EQ(named, "World");
    language.set("Settings/World", "Welt");
    click(*lobby.getRestoreDefaultsButton());
    language.set("Settings/World", named);
    EXPECT_EQ(caption(panel().getTitleLabel()), localised("Messages/Warning"));
    EXPECT_EQ(caption(panel().getInfoLabel()), formatText(localised("Messages/ConfirmRestoreDefaults"), "welt"));
    EXPECT_EQ(players().size(), 2u);
    panel().onMessage(ferun::gui::ComponentClickedMessage(*panel().getOKButton()));
    EXPECT_EQ(players(), (Seats{{"Porvin Blue", 2}, {"Evil Vrox Scarlet", 2}, {"Tundle Green", 2}, {"Ambri Yellow", 2}}));
    EXPECT_TRUE(world().getWorldParameters().quests);
    world().clear(true);
}

// On a joined machine only the row of its own seat takes input, and a change there goes to the
// host as a request: the seat's team stays as the host said until the host answers. The name is
// the exception, kept at once and sent as well.
TEST_F(Joining, AJoinedMachineEditsOnlyItsOwnSeatAndAsksTheHostForEachChange)
{
    // The host's lobby of a network game.
    menu().getLobbyHUD()->setupNewGame();
    world().getWorldParameters().multiplayer = true;
    ferun::core::Packet packet;
    world().serializeLobby(packet);
    const std::string networkLobby(packet.getData().begin(), packet.getData().end());
    world().clear(true);

    ScriptedListener host;
    controller().connectToServer("127.0.0.1", host.getPort(), -1);
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    expectHandshake(*peer);
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::accept) +
                           ScriptedPeer::frame(MessageID::setControllerID, std::string(1, '\x01')) +
                           ScriptedPeer::frame(MessageID::enterGameLobby, networkLobby)));
    LobbyHUD& lobby = *menu().getLobbyHUD();
    ASSERT_TRUE(frameUntil([&] { return lobby.isVisible() && !panel().isVisible(); }));

    PlayerContainer& own = *lobby.getControllerContainer();
    ASSERT_NE(own.getPlayer(), nullptr);
    EXPECT_EQ(own.getPlayer()->getID(), 1u);
    EXPECT_TRUE(own.getTeamDropList()->isInteractive());
    EXPECT_TRUE(own.getNameTextBox()->isInteractive());
    ASSERT_FALSE(lobby.getPlayerRows().empty());
    for (const auto& row : lobby.getPlayerRows()) {
        EXPECT_FALSE(row->getTeamDropList()->isInteractive());
        EXPECT_FALSE(row->getNameTextBox()->isInteractive());
    }
    EXPECT_FALSE(lobby.getRestoreDefaultsButton()->isEnabled());
    EXPECT_FALSE(lobby.getAddPlayerImage()->isVisible());
    // Only the host loads a save into the game; the chat is everybody's.
    EXPECT_FALSE(lobby.getLoadButton()->isVisible());
    EXPECT_TRUE(lobby.getChatButton()->isVisible());
    // The network game's own options show, as the host set them, for reading only.
    EXPECT_TRUE(lobby.getMapEditorContainer()->isVisible());
    EXPECT_FALSE(lobby.getGameNameTextBox()->isEnabled());
    for (ferun::gui::Button* control : std::initializer_list<ferun::gui::Button*>{
             lobby.getMapEditorCheckBox(), lobby.getAIControlDisconnectedPlayersCheckBox(),
             lobby.getWorldSeedPasteButton()}) {
        EXPECT_FALSE(control->isEnabled()) << control->getName();
    }

    const std::int32_t team = own.getPlayer()->getTeam();
    ASSERT_NE(team, 3);
    own.getTeamDropList()->selectItem(3u, true);
    EXPECT_EQ(own.getPlayer()->getTeam(), team);
    ferun::gui::TextBox& name = *own.getNameTextBox();
    name.setText("Annie");
    name.getTextBoxListeners().send(ferun::gui::TextBoxEditEndedMessage(name));
    EXPECT_EQ(own.getPlayer()->getName(), "Annie");
    frame();
    const Frame teamRequest = readGameFrame(*peer);
    EXPECT_EQ(teamRequest.id, MessageID::setPlayerTeam);
    EXPECT_EQ(teamRequest.body, std::string(1, '\x03'));
    const Frame nameRequest = readGameFrame(*peer);
    EXPECT_EQ(nameRequest.id, MessageID::setPlayerName);
    EXPECT_EQ(nameRequest.body, text("Annie"));
    EXPECT_EQ(configuration().get("General/UserName"), "Annie");
    configuration().set("General/UserName", "Ann");

    // A faction chosen on the faction selection screen is asked for as well.
    SelectFactionHUD& factions = *menu().getSelectFactionHUD();
    own.onMessage(ferun::gui::ComponentClickedMessage(*own.getSelectFactionContainer()));
    ASSERT_TRUE(factions.isVisible());
    factions.getNavigationList()->selectItem("Beta", true);
    factions.onMessage(ferun::gui::ComponentClickedMessage(*factions.getOKButton()));
    ASSERT_TRUE(lobby.isVisible());
    frame();
    const Frame factionRequest = readGameFrame(*peer);
    EXPECT_EQ(factionRequest.id, MessageID::setPlayerFaction);
    EXPECT_EQ(factionRequest.body, text("Beta"));
}

// The keys a test changes for a while, set back as they were when it ends.
class KeptSettings {
public:
    KeptSettings(ferun::core::Configuration& configuration, std::vector<std::string> keys)
        : configuration(configuration)
    {
        for (std::string& key : keys) {
            const std::string* value = configuration.find(key);
            kept.emplace_back(std::move(key), value != nullptr ? *value : std::string());
        }
    }
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;
    ~KeptSettings()
    {
        for (const auto& [key, value] : kept) {
            configuration.set(key, value);
        }
    }

private:
    ferun::core::Configuration& configuration;
    std::vector<std::pair<std::string, std::string>> kept;
};

// From the start that the lobby gave, until this machine plays the new world on the world screen
// (where whilePlaying runs); then back to the menu.
void playThenLeave(brennix::test::GUIGame& game, const std::function<void()>& whilePlaying = {})
{
    brennix::gui::world::WorldScreen& worldScreen = *game.getGUI().getWorldScreen();
    ASSERT_TRUE(game.frameUntil(
        [&] {
            return worldScreen.isVisible() && !game.getGUI().getLoadScreen()->isVisible() &&
                   worldScreen.getWorldHUD()->isShown();
        },
        600));
    EXPECT_TRUE(game.getWorld().isGameLoaded());
    if (whilePlaying) {
        whilePlaying();
    }
    worldScreen.returnToMenu();
    ASSERT_TRUE(game.frameUntil([&] { return !worldScreen.isReturningToMenu(); }, 60));
}

// This machine hosts and a second one joins its lobby as a human: the game starts when the last
// human becomes ready, on whichever machine that happens, or when the one human not ready leaves.
// Before that, neither machine's readiness alone starts it. At the start the host makes the world
// and the joined machine is told to load. A joined machine that leaves the running game leaves a
// seat that waits for it until the host frees it.
TEST_F(Joining, AHostsGameStartsOnBothMachinesWhenTheLastHumanIsReady)
{
    const KeptSettings kept(configuration(), {"Network/ListenAddress", "Network/ListenPort", "World/Players", "World/Size"});
    enum class Last { joinedMachine, host, joinedMachineLeaves };
    for (const Last last : {Last::joinedMachine, Last::host, Last::joinedMachineLeaves}) {
        SCOPED_TRACE(static_cast<int>(last));
        started->useSmallGame();
        configuration().set("Network/ListenAddress", "127.0.0.1");
        configuration().set("Network/ListenPort", "0");
        showDirectConnect();
        click(*directConnect().getHostButton());
        LobbyHUD& lobby = *menu().getLobbyHUD();
        brennix::network::Server& server = application().getNetwork()->getGameServer();
        ASSERT_TRUE(server.isHosting());
        ASSERT_TRUE(frameUntil([&] { return lobby.isVisible(); }));
        std::uint16_t port = 0;
        {
            auto lock = server.lock();
            port = server.getListeningPort(lock);
        }
        std::unique_ptr<ScriptedPeer> guest = ScriptedPeer::connect(port);
        ASSERT_NE(guest, nullptr);
        ferun::core::Packet version;
        ferun::core::Version::getRunning().serialize(version);
        ASSERT_TRUE(guest->send(
            ScriptedPeer::frame(MessageID::version, std::string(version.getData().begin(), version.getData().end())) +
            ScriptedPeer::frame(MessageID::join, text("Bo"))));
        ASSERT_TRUE(frameUntil([&] { return server.getConnectionID(1) != -1; }));
        const brennix::world::Player& seat = *world().getPlayerManager().find(1);
        ASSERT_TRUE(seat.isHuman());
        EXPECT_EQ(caption(lobby.getOKButton()->getLabel()), localised("GUI/Ready"));

        LoadScreen& loadScreen = *gui().getLoadScreen();
        const auto guestReady = [&] {
            ASSERT_TRUE(guest->send(ScriptedPeer::frame(MessageID::ready)));
            ASSERT_TRUE(frameUntil([&] { return seat.isTurnEnded() || loadScreen.isVisible(); }));
        };
        if (last == Last::host) {
            guestReady();
            EXPECT_TRUE(seat.isTurnEnded());
            EXPECT_FALSE(loadScreen.isVisible());
            EXPECT_TRUE(lobby.isVisible());
            click(*lobby.getOKButton());
            frame();
        } else {
            click(*lobby.getOKButton());
            EXPECT_EQ(caption(lobby.getOKButton()->getLabel()), localised("GUI/Unready"));
            frame();
            EXPECT_FALSE(loadScreen.isVisible());
            EXPECT_TRUE(lobby.isVisible());
            if (last == Last::joinedMachine) {
                guestReady();
            } else {
                guest->close();
                ASSERT_TRUE(frameUntil([&] { return loadScreen.isVisible(); }));
            }
        }
        EXPECT_TRUE(loadScreen.isVisible());
        EXPECT_FALSE(lobby.isVisible());
        if (last != Last::joinedMachineLeaves) {
            // The joined machine hears the start behind what the lobby sent it before.
            bool told = false;
            for (int frames = 0; frames < 10000 && !told; ++frames) {
                const Frame next = readGameFrame(*guest);
                if (next.id == 0) {
                    break;
                }
                told = next.id == MessageID::showLoadScreen;
            }
            EXPECT_TRUE(told);
        }
        if (last != Last::joinedMachine) {
            guest.reset();
        }
        // The guest who stayed leaves the running game: its seat waits for its key, and the
        // host's row of players offers to free it for the next join.
        playThenLeave(*started, [&] {
            if (guest == nullptr) {
                return;
            }
            guest->close();
            brennix::gui::world::WorldHUD& hud = *gui().getWorldScreen()->getWorldHUD();
            ASSERT_TRUE(frameUntil([&] { return server.isSeatWaiting(1) && hud.findFreeSeatButton(1) != nullptr; }));
            const auto* hint = dynamic_cast<const ferun::gui::Label*>(hud.findFreeSeatButton(1)->getHintComponent());
            ASSERT_NE(hint, nullptr);
            EXPECT_NE(hint->getCaption().toUTF8().find(localised("GUI/FreeSeatHint")), std::string::npos);
            click(*hud.findFreeSeatButton(1));
            ASSERT_TRUE(frameUntil([&] { return !server.isSeatWaiting(1); }));
            EXPECT_EQ(hud.findFreeSeatButton(1), nullptr);
        });
        EXPECT_FALSE(server.isHosting());
    }
}

// The introduction game is the same small game whatever the stored settings say: quests off, the
// first size and wildlife options, land mass 3, the fixed two players and tips from the start. Its
// entry in the main menu starts it at once.
TEST_F(Joining, TheIntroductionGameIgnoresTheStoredSettingsAndStartsAtOnce)
{
    const KeptSettings kept(configuration(), {"World/Quests", "World/Size", "World/LandMass", "World/Supplement14",
                                              "World/Supplement1", "World/Boneharrower", "General/ShowTips",
                                              "General/ShownTips", "World/Players"});
    configuration().set("World/Quests", "1");
    configuration().set("World/Size", "2");
    configuration().set("World/LandMass", "1");
    configuration().set("World/Supplement1", "0");
    configuration().set("World/Supplement14", "1");
    configuration().set("World/Boneharrower", "1");
    configuration().set("General/ShowTips", "0");
    brennix::gui::tip::setTipShown(configuration(), 17);

    menu().getLobbyHUD()->setupIntroductionGame();
    const brennix::world::parameter::WorldParameters& parameters = world().getWorldParameters();
    EXPECT_FALSE(parameters.quests);
    EXPECT_EQ(parameters.getSizes().getActiveID(), 0u);
    EXPECT_EQ(parameters.getModifierOptions("landMasses").getActiveID(), 3u);
    EXPECT_EQ(parameters.getModifierOptions("wildlifeDensities").getActiveID(), 0u);
    EXPECT_FALSE(parameters.isContentEnabled("Boneharrower"));
    EXPECT_TRUE(parameters.isContentEnabled("Supplement1"));
    EXPECT_TRUE(parameters.isContentEnabled("Supplement14"));
    std::vector<std::tuple<std::string, std::string, std::uint32_t, bool>> seats;
    world().getPlayerManager().forEach([&seats](brennix::world::Player& player) {
        if (!player.isNeutral()) {
            seats.emplace_back(player.getColorName(), player.getFaction().ferun::core::XMLResource::getName(),
                               player.getDifficulty(), player.isHuman());
        }
    });
    using Seats = std::vector<std::tuple<std::string, std::string, std::uint32_t, bool>>;
    // Neither named faction is one the lobby offers here: the game's data hold no "Halvorenites",
    // and their "Ossurns" nobody may play. Each seat takes the random faction, as a seat of a
    // faction without a start on the map would stop the world's making.
    ASSERT_EQ(world().getFactionManager().find("Halvorenites"), nullptr);
    ASSERT_NE(world().getFactionManager().find("Ossurns"), nullptr);
    ASSERT_FALSE(world().getFactionManager().find("Ossurns")->isPlayable());
    EXPECT_EQ(seats, (Seats{{"Porvin Blue", "Random", 2, true}, {"Sulvarite Glow", "Random", 0, false}}));
    EXPECT_TRUE(configuration().getBool("General/ShowTips"));
    EXPECT_FALSE(brennix::gui::tip::isTipShown(configuration(), 17));
    world().clear(true);

    ferun::core::Random::seed(7);
    menu().getMainMenuHUD()->getNavigationList()->selectItem("introductionGame", true);
    EXPECT_TRUE(gui().getLoadScreen()->isVisible());
    playThenLeave(*started);
    EXPECT_EQ(world().getWorldParameters().getSizes().getActiveID(), 0u);
}

// The options that only mean something with other machines show in network games alone; the game
// name hides while the game is private. The host names its game, and what the box holds is stored.
TEST_F(Joining, TheNetworkGamesOwnOptionsShowOnlyInOneAndTheHostNamesItsGame)
{
    const KeptSettings kept(configuration(), {"World/GameName", "World/GameVisibility",
                                              "World/MultiplayerMapEditor", "World/AIControlDisconnectedPlayers"});
    LobbyHUD& lobby = *menu().getLobbyHUD();
    struct Case {
        bool multiplayer;
        std::uint32_t visibility;
        bool gameName;
    };
    for (const Case& test : {Case{false, 2, false}, Case{true, 2, true}, Case{true, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(std::to_string(test.multiplayer) + " " + std::to_string(test.visibility));
        lobby.setVisible(false, true, false);
        lobby.setupNewGame();
        world().getWorldParameters().multiplayer = test.multiplayer;
        world().getWorldParameters().getGameVisibilities().setActiveByID(test.visibility);
        lobby.setVisible(true, true, false);
        EXPECT_EQ(lobby.getAIControlDisconnectedPlayersContainer()->isVisible(), test.multiplayer);
        EXPECT_EQ(lobby.getMapEditorContainer()->isVisible(), test.multiplayer);
        EXPECT_EQ(lobby.getGameVisibilityContainer()->isVisible(), test.multiplayer);
        EXPECT_EQ(lobby.getGameNameContainer()->isVisible(), test.gameName);
        // No master server has told this machine its address: there is no code to give.
        EXPECT_FALSE(lobby.getCodeInviteButton()->isVisible());
        EXPECT_TRUE(lobby.getGameNameTextBox()->isEnabled());
    }

    ferun::gui::TextBox& name = *lobby.getGameNameTextBox();
    name.setText("Ann's <b>game</b>");
    name.getTextBoxListeners().send(ferun::gui::TextBoxEditEndedMessage(name));
    EXPECT_EQ(world().getWorldParameters().gameName, "Ann's <b>game</b>");
    for (ferun::gui::CheckBox* box : {lobby.getMapEditorCheckBox(), lobby.getAIControlDisconnectedPlayersCheckBox()}) {
        box->setChecked(!box->isChecked(), true);
    }
    EXPECT_EQ(world().getWorldParameters().multiplayerMapEditor, lobby.getMapEditorCheckBox()->isChecked());
    EXPECT_EQ(world().getWorldParameters().aiControlDisconnectedPlayers,
              lobby.getAIControlDisconnectedPlayersCheckBox()->isChecked());
    // Typed, not yet ended: the stored name is the box's.
    name.setText("Ann's second game");
    lobby.saveSettings();
    EXPECT_EQ(configuration().get("World/GameName"), "Ann's second game");
    EXPECT_EQ(configuration().getBool("World/MultiplayerMapEditor"), lobby.getMapEditorCheckBox()->isChecked());
    EXPECT_EQ(configuration().getBool("World/AIControlDisconnectedPlayers"),
              lobby.getAIControlDisconnectedPlayersCheckBox()->isChecked());
    lobby.setVisible(false, true, false);
    world().clear(true);
}

// The seed goes to the clipboard as the box shows it, and comes back from it as a typed seed: a
// number is taken, anything else (words, a number beyond 32 bits, a page of text) gives a new
// random seed.
TEST_F(Joining, TheSeedGoesToTheClipboardAndComesBackAsATypedSeed)
{
    LobbyHUD& lobby = *menu().getLobbyHUD();
    lobby.setupNewGame();
    ferun::video::Display& display = application().getVideo()->getDisplay();
    brennix::world::parameter::WorldParameters& parameters = world().getWorldParameters();
    lobby.getWorldSeedTextBox()->setText("123456");
    click(*lobby.getWorldSeedCopyButton());
    EXPECT_EQ(display.getClipboardString(), "123456");

    for (const std::string& pasted : {std::string("4294967295"), std::string("0"), std::string("")}) {
        SCOPED_TRACE(pasted);
        parameters.seed = 5;
        display.setClipboardString(pasted);
        click(*lobby.getWorldSeedPasteButton());
        EXPECT_EQ(parameters.seed, pasted.empty() ? 0u : static_cast<std::uint32_t>(std::stoul(pasted)));
    }
    for (const std::string& pasted : {std::string("12 monkeys"), std::string("4294967296"), std::string(5000, '7')}) {
        SCOPED_TRACE(pasted.substr(0, 20));
        parameters.seed = 5;
        display.setClipboardString(pasted);
        click(*lobby.getWorldSeedPasteButton());
        EXPECT_NE(parameters.seed, 5u);
        EXPECT_NE(parameters.seed, 12u);
        EXPECT_LE(lobby.getWorldSeedTextBox()->getText().size(), 10u);
    }
    world().clear(true);
}

// This machine hosts a network game from the direct connection screen, and a second machine (a
// scripted peer on 127.0.0.1) joins its lobby as "Bo": the host's lobby shows once the joined seat
// is human.
std::unique_ptr<ScriptedPeer> Joining::hostWithGuest()
{
    brennix::gui::menu::LobbyHUD& lobby = *gui().getMenuScreen()->getLobbyHUD();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    configuration.set("Network/ListenAddress", "127.0.0.1");
    configuration.set("Network/ListenPort", "0");
    menu().hideHUD();
    DirectConnectHUD& screen = *menu().getDirectConnectHUD();
    screen.setVisible(true, true, false);
    screen.getHostButton()->getListeners().send(ferun::gui::ComponentClickedMessage(*screen.getHostButton()));
    brennix::network::Server& server = application().getNetwork()->getGameServer();
    if (!server.isHosting() || !started->frameUntil([&] { return lobby.isVisible(); }, 120)) {
        ADD_FAILURE() << "no lobby of a hosted game";
        return nullptr;
    }
    std::uint16_t port = 0;
    {
        auto lock = server.lock();
        port = server.getListeningPort(lock);
    }
    std::unique_ptr<ScriptedPeer> guest = ScriptedPeer::connect(port);
    ferun::core::Packet version;
    ferun::core::Version::getRunning().serialize(version);
    if (guest == nullptr ||
        !guest->send(
            ScriptedPeer::frame(MessageID::version, std::string(version.getData().begin(), version.getData().end())) +
            ScriptedPeer::frame(MessageID::join, text("Bo"))) ||
        !started->frameUntil([&] { return server.getConnectionID(1) != -1; }, 120)) {
        ADD_FAILURE() << "the guest did not join";
        return nullptr;
    }
    return guest;
}

template <typename T>
std::string raw(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

std::string chatBody(std::uint32_t sender, std::int32_t destination, const std::string& line)
{
    return raw(sender) + raw(destination) + text(line);
}

// The chat of a network game's lobby is a page of its own behind its tab. A line from a joined
// machine is shown as the seat its connection holds, whatever seat the line claims, with its
// mark-up and control characters shown as text; a line longer than the chat's limit is not shown.
// The host's own line reaches the joined machine.
TEST_F(Joining, TheHostsLobbyChatNamesTheConnectionsSeatAndShowsItsTextAsText)
{
    const KeptSettings kept(configuration(),
                            {"Network/ListenAddress", "Network/ListenPort", "World/Players", "World/Size"});
    started->useSmallGame();
    std::unique_ptr<ScriptedPeer> guest = hostWithGuest();
    ASSERT_NE(guest, nullptr);
    LobbyHUD& lobby = *menu().getLobbyHUD();
    brennix::gui::ChatContainer& chat = *lobby.getChatContainer();
    // With the chat on a page of its own, a network game's lobby stands where a single player's
    // does: the whole-program runs click its seed box and its buttons at the same points.
    const auto places = [&lobby] {
        for (int frames = 0; frames < 60; ++frames) {
            frame();
        }
        std::vector<std::string> boxes;
        for (const ferun::gui::Component* component : std::initializer_list<const ferun::gui::Component*>{
                 lobby.getOKButton(), lobby.getCancelButton(), lobby.getWorldSeedTextBox()}) {
            boxes.push_back(component->getBox().getMin().toString() + " to " + component->getBox().getMax().toString());
        }
        return boxes;
    };
    const std::vector<std::string> networkPlaces = places();
    ASSERT_TRUE(lobby.getChatButton()->isVisible());
    EXPECT_FALSE(chat.isVisible());
    click(*lobby.getChatButton());
    EXPECT_TRUE(chat.isVisible());
    EXPECT_FALSE(lobby.getBasicParametersContainer()->isVisible());
    EXPECT_FALSE(lobby.getAdvancedParametersContainer()->isVisible());
    // The guest's arrival was announced.
    const std::size_t announced = chat.getOutputList()->getItemCount();

    // Claimed as the host's seat 0; sent by the connection of seat 1.
    const std::string hostile = "<b>hi</b>\a<style color='1 0 0 1'/>";
    const std::string tooLong(ferun::core::limits::maxChatTextLength + 1, 'x');
    ASSERT_TRUE(guest->send(ScriptedPeer::frame(MessageID::sendChat, chatBody(0, -1, tooLong)) +
                            ScriptedPeer::frame(MessageID::sendChat, chatBody(0, -1, hostile))));
    ASSERT_TRUE(frameUntil([&] { return chat.getOutputList()->getItemCount() > announced; }));
    for (int frames = 0; frames < 10; ++frames) {
        frame();
    }
    ASSERT_EQ(chat.getOutputList()->getItemCount(), announced + 1);
    const auto* line = dynamic_cast<const ferun::gui::LabeledListItem*>(&chat.getOutputList()->getItem(announced));
    ASSERT_NE(line, nullptr);
    const std::string shown = caption(line->getLabel());
    const std::string guestName = world().getPlayerManager().find(1)->getName();
    EXPECT_EQ(guestName, "Bo");
    EXPECT_NE(shown.find(guestName + "<style color='Default'/>: "), std::string::npos) << shown;
    const std::string hostName = world().getControlledPlayer().getName();
    EXPECT_EQ(shown.find(hostName + "<style color='Default'/>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\\<b>hi\\</b> \\<style color='1 0 0 1'/>"), std::string::npos) << shown;

    chat.getInputTextBox()->setText("welcome");
    chat.send();
    EXPECT_EQ(chat.getOutputList()->getItemCount(), announced + 2);
    frame();
    bool heard = false;
    for (int frames = 0; frames < 10000 && !heard; ++frames) {
        const Frame next = readGameFrame(*guest);
        if (next.id == 0) {
            break;
        }
        heard = next.id == MessageID::chat && next.body == chatBody(0, -1, "welcome");
    }
    EXPECT_TRUE(heard);
    guest->close();
    click(*lobby.getCancelButton());
    ASSERT_TRUE(frameUntil([] { return !application().getNetwork()->getGameServer().isHosting(); }));

    lobby.setupNewGame();
    world().getWorldParameters().multiplayer = false;
    menu().hideHUD();
    lobby.setVisible(true, true, false);
    EXPECT_EQ(places(), networkPlaces);
    lobby.setVisible(false, true, false);
    world().clear(true);
}

// On a joined machine the lobby's chat goes to the host as a line of this machine's seat, and the
// host's lines show under the name of the seat they come from, their mark-up as text.
TEST_F(Joining, AJoinedMachinesLobbyChatGoesToTheHostAndShowsTheHostsLines)
{
    menu().getLobbyHUD()->setupNewGame();
    world().getWorldParameters().multiplayer = true;
    ferun::core::Packet packet;
    world().serializeLobby(packet);
    const std::string networkLobby(packet.getData().begin(), packet.getData().end());
    world().clear(true);

    ScriptedListener host;
    controller().connectToServer("127.0.0.1", host.getPort(), -1);
    std::unique_ptr<ScriptedPeer> peer = acceptJoin(host);
    ASSERT_NE(peer, nullptr);
    expectHandshake(*peer);
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::accept) +
                           ScriptedPeer::frame(MessageID::setControllerID, std::string(1, '\x01')) +
                           ScriptedPeer::frame(MessageID::enterGameLobby, networkLobby)));
    LobbyHUD& lobby = *menu().getLobbyHUD();
    ASSERT_TRUE(frameUntil([&] { return lobby.isVisible() && !panel().isVisible(); }));
    brennix::gui::ChatContainer& chat = *lobby.getChatContainer();
    ASSERT_TRUE(lobby.getChatButton()->isVisible());
    click(*lobby.getChatButton());
    ASSERT_TRUE(chat.isVisible());
    const std::size_t before = chat.getOutputList()->getItemCount();

    chat.getInputTextBox()->setText("hello");
    chat.send();
    EXPECT_EQ(chat.getOutputList()->getItemCount(), before + 1);
    frame();
    const Frame request = readGameFrame(*peer);
    EXPECT_EQ(request.id, MessageID::sendChat);
    EXPECT_EQ(request.body, chatBody(1, -1, "hello"));

    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::chat, chatBody(0, -1, "<b>welcome</b>"))));
    ASSERT_TRUE(frameUntil([&] { return chat.getOutputList()->getItemCount() == before + 2; }));
    const auto* line = dynamic_cast<const ferun::gui::LabeledListItem*>(&chat.getOutputList()->getItem(before + 1));
    ASSERT_NE(line, nullptr);
    const std::string shown = caption(line->getLabel());
    const std::string hostName = world().getPlayerManager().find(0)->getName();
    EXPECT_NE(shown.find(hostName + "<style color='Default'/>: \\<b>welcome\\</b>"), std::string::npos) << shown;
}

// The invitation code names the host as the master server sees it from outside: its button shows
// once the master server has told this host its address, and copies the code of that address,
// the listen port and the host's id on the relay.
TEST_F(Joining, TheInvitationCodeIsOfferedOnceTheMasterServerHasSeenTheHost)
{
    const KeptSettings kept(configuration(),
                            {"Network/ListenAddress", "Network/ListenPort", "World/Players", "World/Size"});
    std::unique_ptr<ScriptedPeer> guest = hostWithGuest();
    ASSERT_NE(guest, nullptr);
    LobbyHUD& lobby = *menu().getLobbyHUD();
    ferun::gui::Button& invite = *lobby.getCodeInviteButton();
    EXPECT_FALSE(invite.isVisible());

    ferun::test::MasterServer master;
    brennix::network::Client& client = application().getNetwork()->getGameClient();
    client.ferun::network::tcp::Client::connectToMasterServer("127.0.0.1", master.getPort());
    ASSERT_TRUE(frameUntil([&] { return master.count(ferun::network::MessageID::announce) == 1; }));
    const std::vector<ferun::test::MasterServer::Link> links = master.getLinks();
    ASSERT_EQ(links.size(), 1u);
    ferun::network::CreateMatchmakingLobbyMessage seen;
    seen.address = "203.0.113.7";
    seen.connectionIDOnRelay = links[0].relayID;
    ferun::core::Packet body;
    seen.serialize(body);
    master.send(links[0].relayID, ferun::network::MessageID::createMatchmakingLobby,
                std::string(body.getData().begin(), body.getData().end()));
    ASSERT_TRUE(frameUntil([&] { return invite.isVisible(); }));
    click(invite);
    EXPECT_EQ(ferun::crypto::decodeBase64(application().getVideo()->getDisplay().getClipboardString()),
              "203.0.113.7:" + configuration().get("Network/ListenPort") + ":" + std::to_string(links[0].relayID));

    guest->close();
    click(*lobby.getCancelButton());
    ASSERT_TRUE(frameUntil([] { return !application().getNetwork()->getGameServer().isHosting(); }));
    client.disconnectFromMasterServer();
    world().clear(true);
}

// A team the lobby's list does not hold, from a hand-edited "World/Players" or from the host,
// selects nothing in its seat's row; a team the list holds is shown.
TEST_F(Joining, ASeatsRowSelectsNoTeamForATeamOutsideTheList)
{
    const KeptSettings kept(configuration(), {"World/Players"});
    configuration().set("World/Players", "Porvin Blue,2,Random,0,Tundle Green,2,Random,40,Ambri Yellow,2,Random,3");
    LobbyHUD& lobby = *menu().getLobbyHUD();
    lobby.setupNewGame();
    menu().hideHUD();
    lobby.setVisible(true, true, false);
    const auto teamShown = [&lobby](std::size_t row) {
        const ferun::gui::ListItem* selected = lobby.getPlayerRows().at(row)->getTeamDropList()->getSelectedItem();
        return selected != nullptr ? selected->getName() : std::string("none");
    };
    ASSERT_EQ(lobby.getPlayerRows().size(), 2u);
    EXPECT_EQ(lobby.getPlayerRows()[0]->getPlayer()->getTeam(), 40);
    EXPECT_EQ(teamShown(0), "none");
    EXPECT_EQ(teamShown(1), "3");

    // The list's edges: its last team shows, the one past it and a negative one do not.
    brennix::world::Player& seat = *lobby.getPlayerRows()[1]->getPlayer();
    const auto teams = static_cast<std::int32_t>(lobby.getPlayerRows()[1]->getTeamDropList()->getList()->getItemCount());
    ASSERT_GT(teams, 3);
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {teams - 1, std::to_string(teams - 1)}, {teams, "none"}, {-1, "none"}, {0, "0"}};
    for (const auto& [team, expected] : cases) {
        seat.setTeam(team);
        world().getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(seat, world()));
        EXPECT_EQ(teamShown(1), expected) << team;
    }
    lobby.setVisible(false, true, false);
    world().clear(true);
}

// The host of a network game loads a save from its lobby: the load button (the host's alone)
// opens the menu's load screen, which comes back to the lobby when left; a save loaded from it
// takes the joined machine along, which is told to show its load screen before it gets the
// loaded world.
TEST_F(Joining, TheHostLoadsASaveFromItsLobbyAndTheJoinedMachineFollowsIntoIt)
{
    namespace fs = std::filesystem;
    const KeptSettings kept(configuration(),
                            {"Network/ListenAddress", "Network/ListenPort", "World/Players", "World/Size"});
    started->useSmallGame();
    ASSERT_TRUE(started->startNewGame(brennix::test::GUIGame::Until::hudShown));
    const fs::path save = brennix::world::SavedGames::getSinglePlayerDirectory(*application().getCore()) / "Lobby.BrennixSave";
    ASSERT_TRUE(world().saveToFile(save));
    world().waitForSave();
    ASSERT_TRUE(fs::is_regular_file(save));
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    worldScreen.returnToMenu();
    ASSERT_TRUE(frameUntil([&] { return !worldScreen.isReturningToMenu(); }));

    std::unique_ptr<ScriptedPeer> guest = hostWithGuest();
    ASSERT_NE(guest, nullptr);
    LobbyHUD& lobby = *menu().getLobbyHUD();
    LoadGameHUD& loadScreen = *menu().getLoadGameHUD();
    ASSERT_TRUE(lobby.getLoadButton()->isVisible());
    click(*lobby.getLoadButton());
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(loadScreen.isVisible());
    EXPECT_EQ(loadScreen.getPreviousComponent(), &lobby);
    click(*loadScreen.getCancelButton());
    EXPECT_FALSE(loadScreen.isVisible());
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_NE(world().getPlayerManager().find(1), nullptr);

    click(*lobby.getLoadButton());
    ASSERT_TRUE(loadScreen.load(save));
    ASSERT_TRUE(frameUntil([&] { return loadScreen.getPendingLoadPath().empty() && world().isGameLoaded(); }));
    frame();
    std::vector<std::uint16_t> told;
    for (int frames = 0; frames < 10000; ++frames) {
        const Frame next = readGameFrame(*guest);
        if (next.id == 0 || next.id == MessageID::worldCreated) {
            told.push_back(next.id);
            break;
        }
        if (next.id == MessageID::showLoadScreen) {
            told.push_back(next.id);
        }
    }
    EXPECT_EQ(told, (std::vector<std::uint16_t>{MessageID::showLoadScreen, MessageID::worldCreated}));
    // The joined machine took a seat of the save that nobody plays.
    const brennix::world::Player* seat = nullptr;
    world().getPlayerManager().forEach([&](const brennix::world::Player& player) {
        if (application().getNetwork()->getGameServer().getConnectionID(player.getID()) != -1) {
            seat = &player;
        }
    });
    ASSERT_NE(seat, nullptr);
    EXPECT_NE(seat->getID(), 0u);
    EXPECT_TRUE(seat->isHuman());
    guest->close();
    playThenLeave(*started);
    fs::remove(save);
}

// The store platform's invitation belongs to a network game: offered there, greyed with the hint
// that says why until this machine's platform lobby exists, then opening the platform's dialog for
// that lobby. The online services' button shows only where those services run, and here they do
// not yet. The platforms' cases close the suite: a platform started here on its scripted library
// stays started for the rest of the process, as a platform does.
TEST_F(Joining, TheStorePlatformsInvitationIsOfferedInANetworkGameOnceItsLobbyExists)
{
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    ASSERT_FALSE(distribution.getSteam().isInitialized());
    storeSDK = std::make_shared<ferun::distribution::steam::ScriptedSDK>(storeService);
    const auto& sdk = storeSDK;
    distribution.getSteam().setSDK(sdk);
    distribution.initializeSteam();
    ASSERT_TRUE(distribution.getSteam().isInitialized());
    ferun::distribution::steam::Matchmaking& matchmaking = *distribution.getSteam().getMatchmaking();
    // As the controller registers when the platform runs from the start.
    matchmaking.getListeners().add(static_cast<ferun::distribution::steam::MatchmakingListener&>(controller()));
    distribution.update();
    sdk->clearCalls();

    LobbyHUD& lobby = *menu().getLobbyHUD();
    ferun::gui::Button& invite = *lobby.getSteamInviteButton();
    lobby.setupNewGame();
    lobby.setVisible(true, true, false);
    EXPECT_FALSE(invite.isVisible());
    EXPECT_FALSE(lobby.getEpicInviteButton()->isVisible());
    lobby.setVisible(false, true, false);

    world().getWorldParameters().multiplayer = true;
    lobby.setVisible(true, true, false);
    EXPECT_TRUE(invite.isVisible());
    EXPECT_FALSE(invite.isEnabled());
    const auto hint = [&invite] {
        const auto* label = dynamic_cast<const ferun::gui::Label*>(invite.getHintComponent());
        return label != nullptr ? caption(label) : std::string();
    };
    EXPECT_EQ(hint(), localised("GUI/InviteSteamFriendDisabledHint"));
    EXPECT_FALSE(lobby.getEpicInviteButton()->isVisible());

    matchmaking.createLobby(ferun::distribution::LobbyVisibility::FriendsOnly, 16);
    distribution.update();
    ASSERT_NE(matchmaking.getLobbyID(), 0u);
    EXPECT_TRUE(invite.isEnabled());
    EXPECT_EQ(hint(), localised("GUI/InviteSteamFriendHint"));
    sdk->clearCalls();
    click(invite);
    EXPECT_EQ(sdk->getCalls("activateGameOverlayInviteDialog "),
              std::vector<std::string>{"activateGameOverlayInviteDialog " + std::to_string(matchmaking.getLobbyID())});

    matchmaking.getListeners().remove(static_cast<ferun::distribution::steam::MatchmakingListener&>(controller()));
    matchmaking.leaveLobby();
    lobby.setVisible(false, true, false);
    world().clear(true);
}

// The online services' invitation shows the account's friends; before a login it starts the
// login in the web browser instead, and once that has come through the same button shows the
// friends. The platform started here on its scripted library stays started for the rest of the
// process, as the store platform above does.
TEST_F(Joining, TheOnlineServicesInvitationShowsTheFriendsOnceLoggedInAndAsksForTheLoginBefore)
{
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    ferun::distribution::eos::EOS& services = distribution.getEOS();
    ASSERT_FALSE(services.isInitialized());
    servicesSDK = std::make_shared<ferun::distribution::eos::ScriptedSDK>(onlineService);
    const auto& sdk = servicesSDK;
    services.setSDK(sdk);
    {
        // Nobody logged in on this machine yet: the first, silent login fails with a warning.
        const ferun::test::LogCapture quiet;
        services.initialize("5c1e8b3a9d6f04e27b8a1c5d3e9f6a21", "e27a1c94b6d03f5a8e1d7c29b4a60f13",
                            "Qm7Rt2Wx9Kb4Np6Lz3Hv8Jc5Fd1Gs0Ty", "Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7Q",
                            "b3c95a1e07d24f8e9a6c1d5b2e8f7034");
        distribution.update();
    }
    ASSERT_TRUE(services.isInitialized());
    ferun::distribution::eos::User& user = *services.getUser();
    ASSERT_FALSE(user.isLoggedIn());

    LobbyHUD& lobby = *menu().getLobbyHUD();
    ferun::gui::Button& invite = *lobby.getEpicInviteButton();
    lobby.setupNewGame();
    menu().hideHUD();
    lobby.setVisible(true, true, false);
    EXPECT_FALSE(invite.isVisible());
    lobby.setVisible(false, true, false);
    world().getWorldParameters().multiplayer = true;
    lobby.setVisible(true, true, false);
    ASSERT_TRUE(invite.isVisible());

    sdk->clearCalls();
    sdk->setBrowserAccount("ann");
    sdk->getService().addProductUser("ann");
    click(invite);
    EXPECT_EQ(sdk->getCalls("authLogin"), std::vector<std::string>{"authLogin type=6 token= scopes=7"});
    EXPECT_TRUE(sdk->getCalls("showFriends").empty());
    for (int frames = 0; frames < 3; ++frames) {
        distribution.update();
    }
    ASSERT_TRUE(user.isLoggedIn());

    sdk->clearCalls();
    click(invite);
    EXPECT_EQ(sdk->getCalls("showFriends").size(), 1u);
    EXPECT_TRUE(sdk->getCalls("authLogin").empty());
    distribution.update();

    lobby.setVisible(false, true, false);
    world().clear(true);
}

ferun::distribution::steam::ScriptedSDK& Joining::startStorePlatform()
{
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    ferun::distribution::steam::Steam& steam = distribution.getSteam();
    if (!steam.isInitialized()) {
        storeSDK = std::make_shared<ferun::distribution::steam::ScriptedSDK>(storeService);
        steam.setSDK(storeSDK);
        distribution.initializeSteam();
        distribution.update();
    }
    steam.getMatchmaking()->setLobbyDataCheck(&ferun::network::ServerInfoMessage::checkLobbyData);
    // The server registers before the menus, as at the game's start.
    auto& listeners = steam.getMatchmaking()->getListeners();
    listeners.remove(static_cast<ferun::distribution::steam::MatchmakingListener&>(controller()));
    application().getNetwork()->getGameServer().setDistribution(&distribution);
    listeners.add(static_cast<ferun::distribution::steam::MatchmakingListener&>(controller()));
    return *storeSDK;
}

ferun::distribution::eos::ScriptedSDK& Joining::startOnlineServices()
{
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    ferun::distribution::eos::EOS& services = distribution.getEOS();
    if (!services.isInitialized()) {
        servicesSDK = std::make_shared<ferun::distribution::eos::ScriptedSDK>(onlineService);
        servicesSDK->setKeptLogin("ann");
        onlineService->addProductUser("ann");
        services.setSDK(servicesSDK);
        const ferun::distribution::eos::Registration registration = ferun::test::eos::testRegistration();
        services.initialize(registration.productID, registration.sandboxID, registration.clientID,
                            registration.clientSecret, registration.deploymentID);
    }
    for (int frames = 0; frames < 3 && !services.getUser()->isLoggedIn(); ++frames) {
        distribution.update();
    }
    EXPECT_TRUE(services.getUser()->isLoggedIn());
    auto& listeners = services.getMatchmaking()->getListeners();
    listeners.remove(static_cast<ferun::distribution::eos::MatchmakingListener&>(controller()));
    application().getNetwork()->getGameServer().setDistribution(&distribution);
    listeners.add(static_cast<ferun::distribution::eos::MatchmakingListener&>(controller()));
    return *servicesSDK;
}

// Another machine that hosts in this process: a world of its own over the project's data with the
// host's seat, a computer seat and the neutral player, the game's TCP layer on 127.0.0.1, and both
// platforms on the servers this game's platforms use. The master server's lobby request has told
// it that it is seen at 127.0.0.1, so its lobbies name that address and its listen port; the store
// platform's lobby takes the id on this game's command line.
class PlatformHost {
public:
    PlatformHost(ferun::core::Core& core, std::uint64_t storeLobbyID,
                 const std::shared_ptr<ferun::distribution::steam::ScriptedService>& storeService,
                 const std::shared_ptr<ferun::distribution::eos::ScriptedService>& onlineService)
        : store(std::make_shared<ferun::distribution::steam::ScriptedSDK>(storeService)),
          services(std::make_shared<ferun::distribution::eos::ScriptedSDK>(onlineService)), platforms(&core)
    {
        brennix::world::World& game = world.get();
        addSeat("Host", false).setHuman(true);
        addSeat("Seat", true);
        addSeat("Neutral", true).setNeutral(true);
        game.setControllerID(0);

        platforms.getSteam().setSDK(store);
        platforms.initializeSteam();
        services->setKeptLogin("host");
        onlineService->addProductUser("host");
        platforms.getEOS().setSDK(services);
        const ferun::distribution::eos::Registration registration = ferun::test::eos::testRegistration();
        platforms.getEOS().initialize(registration.productID, registration.sandboxID, registration.clientID,
                                      registration.clientSecret, registration.deploymentID);
        for (int frames = 0; frames < 3; ++frames) {
            platforms.update();
        }

        brennix::network::Server& server = machine.server();
        server.setDistribution(&platforms);
        server.host();
        std::uint16_t port = 0;
        {
            auto lock = server.lock();
            port = server.getListeningPort(lock);
        }
        game.getConfiguration().set("Network/ListenPort", std::to_string(port));
        storeService->setNextLobbyID(storeLobbyID);
        ferun::network::CreateMatchmakingLobbyMessage request;
        request.address = "127.0.0.1";
        server.createMatchmakingLobby(request);
        for (int frames = 0; frames < 4; ++frames) {
            platforms.update();
        }
    }
    PlatformHost(const PlatformHost&) = delete;
    PlatformHost& operator=(const PlatformHost&) = delete;
    ~PlatformHost()
    {
        machine.server().setDistribution(nullptr);
        platforms.getEOS().getMatchmaking()->releaseHandles();
    }

    // One frame of its main loop.
    void frame()
    {
        machine.frame();
        platforms.update();
    }

    brennix::world::World& getWorld() const { return world.get(); }
    brennix::network::Server& server() { return machine.server(); }
    ferun::distribution::steam::Matchmaking& storeLobbies() { return *platforms.getSteam().getMatchmaking(); }
    ferun::distribution::eos::Matchmaking& servicesLobbies() { return *platforms.getEOS().getMatchmaking(); }
    ferun::distribution::steam::ScriptedService::Lobby* storeLobby()
    {
        return store->getService().findLobby(storeLobbies().getLobbyID());
    }
    ferun::distribution::eos::ScriptedService::Lobby* servicesLobby()
    {
        return services->getService().findLobby(servicesLobbies().getLobbyID());
    }

private:
    brennix::world::Player& addSeat(const std::string& name, bool computer)
    {
        brennix::world::World& game = world.get();
        const brennix::world::Faction& faction = game.getFactionManager().get("Alpha", true);
        const auto id = static_cast<std::uint32_t>(game.getPlayerManager().getAllocatedSize());
        brennix::world::Player& player = *game.getPlayerManager().add(std::make_unique<brennix::world::Player>(game, &faction), id);
        player.setName(name);
        player.setComputer(computer);
        return player;
    }

    brennix::test::TestWorld world;
    std::shared_ptr<ferun::distribution::steam::ScriptedSDK> store;
    std::shared_ptr<ferun::distribution::eos::ScriptedSDK> services;
    ferun::distribution::Distribution platforms;
    brennix::test::GameMachine machine{world.get()};
};

// A player who accepts a friend's invitation outside the game has the store platform's client
// start it with "+connect_lobby" and the lobby's id: the connection controller, made once the
// platform runs, enters that lobby and joins the server its data name. The host then names both
// its platform lobbies: the one this machine is in already, and the online services' one, which
// it enters, so that its own friends can follow it. The host's change of the game's visibility
// reaches both lobbies; leaving the game leaves them.
TEST_F(Joining, AJoinThroughTheCommandLinesLobbyEntersTheHostsLobbiesWhichFollowTheGamesVisibility)
{
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    ferun::distribution::steam::ScriptedSDK& store = startStorePlatform();
    startOnlineServices();
    ferun::distribution::steam::Matchmaking& storeLobbies = *distribution.getSteam().getMatchmaking();
    ferun::distribution::eos::Matchmaking& servicesLobbies = *distribution.getEOS().getMatchmaking();
    ASSERT_EQ(storeLobbies.getLobbyID(), 0u);
    ASSERT_TRUE(servicesLobbies.getLobbyID().empty());
    // A game has one controller: the menu screen's stands aside for the one made here.
    storeLobbies.getListeners().remove(static_cast<ferun::distribution::steam::MatchmakingListener&>(controller()));
    servicesLobbies.getListeners().remove(static_cast<ferun::distribution::eos::MatchmakingListener&>(controller()));

    PlatformHost host(*application().getCore(), commandLineLobby, storeService, onlineService);
    ASSERT_EQ(host.storeLobbies().getLobbyID(), commandLineLobby);
    const std::string servicesLobby = host.servicesLobbies().getLobbyID();
    ASSERT_FALSE(servicesLobby.empty());
    const auto alongside = [&](const std::function<bool()>& done) {
        return frameUntil([&] {
            host.frame();
            distribution.update();
            return done();
        });
    };

    ferun::test::LogCapture log;
    store.clearCalls();
    {
        ConnectionController fromCommandLine(menu());
        EXPECT_EQ(store.getCalls("joinLobby "), std::vector<std::string>{"joinLobby " + std::to_string(commandLineLobby)});
        ASSERT_TRUE(alongside([&] { return fromCommandLine.isConnected() && host.server().getConnectionID(1) != -1; }));
        EXPECT_EQ(fromCommandLine.getRemoteAddress(), "127.0.0.1");
        ASSERT_TRUE(alongside([&] {
            return log.contains("Already on server with requested EOS matchmaking lobby.") &&
                   menu().getLobbyHUD()->isVisible() && !panel().isVisible();
        }));
        EXPECT_EQ(servicesLobbies.getLobbyID(), servicesLobby);
        EXPECT_EQ(storeLobbies.getLobbyID(), commandLineLobby);
        EXPECT_EQ(fromCommandLine.getRequestedSteamLobbyID(), commandLineLobby);
        EXPECT_EQ(fromCommandLine.getRequestedEOSLobbyID(), servicesLobby);
        EXPECT_EQ(store.getCalls("joinLobby ").size(), 1u) << "the lobby it is in is not entered again";

        brennix::world::World& hosted = host.getWorld();
        hosted.getWorldParameters().getGameVisibilities().setActiveByID(
            static_cast<std::uint32_t>(ferun::distribution::LobbyVisibility::Private));
        hosted.getListeners().send(brennix::world::WorldParametersUpdatedMessage(hosted));
        ASSERT_TRUE(alongside([&] {
            return host.servicesLobby()->permissionLevel == ferun::distribution::eos::PermissionLevel::InviteOnly;
        }));
        EXPECT_EQ(host.storeLobby()->type, ferun::distribution::steam::LobbyType::Private);

        fromCommandLine.disconnect();
        EXPECT_EQ(storeLobbies.getLobbyID(), 0u);
        EXPECT_TRUE(servicesLobbies.getLobbyID().empty());
        menu().hideHUD();
    }
    startStorePlatform();
    startOnlineServices();
    world().clear(true);
}

// A host tells every machine that joined it of each platform lobby it opens, once the lobby
// exists: the store platform's and the online services', with their ids.
TEST_F(Joining, AHostTellsItsPlayersOfEachPlatformLobbyItOpens)
{
    const KeptSettings kept(configuration(),
                            {"Network/ListenAddress", "Network/ListenPort", "World/Players", "World/Size"});
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    startStorePlatform();
    startOnlineServices();
    ferun::distribution::steam::Matchmaking& storeLobbies = *distribution.getSteam().getMatchmaking();
    ferun::distribution::eos::Matchmaking& servicesLobbies = *distribution.getEOS().getMatchmaking();
    std::unique_ptr<ScriptedPeer> guest = hostWithGuest();
    ASSERT_NE(guest, nullptr);

    ferun::network::CreateMatchmakingLobbyMessage request;
    request.address = "203.0.113.7";
    application().getNetwork()->getGameServer().createMatchmakingLobby(request);
    ASSERT_TRUE(frameUntil([&] {
        distribution.update();
        return storeLobbies.getLobbyID() != 0 && !servicesLobbies.getLobbyID().empty();
    }));
    frame();
    std::map<std::uint16_t, std::string> told;
    for (int frames = 0; frames < 10000 && told.size() < 2; ++frames) {
        const Frame next = readGameFrame(*guest);
        if (next.id == 0) {
            break;
        }
        if (next.id == MessageID::eosMatchmakingLobby || next.id == MessageID::steamMatchmakingLobby) {
            told[next.id] = next.body;
        }
    }
    EXPECT_EQ(told[MessageID::eosMatchmakingLobby], text(servicesLobbies.getLobbyID()));
    EXPECT_EQ(told[MessageID::steamMatchmakingLobby], raw(storeLobbies.getLobbyID()));
    // Entering its own lobbies joins this machine to no server.
    EXPECT_EQ(controller().getRequestedSteamLobbyID(), storeLobbies.getLobbyID());
    EXPECT_EQ(controller().getRequestedEOSLobbyID(), servicesLobbies.getLobbyID());

    guest->close();
    click(*menu().getLobbyHUD()->getCancelButton());
    ASSERT_TRUE(frameUntil([] { return !application().getNetwork()->getGameServer().isHosting(); }));
    storeLobbies.leaveLobby();
    servicesLobbies.leaveLobby();
    distribution.update();
    world().clear(true);
}

// Where the online services run, the multiplayer screen connects and disconnects the player's
// account, its button saying which a press does. The store platform's friends who host games
// open to friends are listed with the platform's icon, a lobby of another visibility not at all.
TEST_F(Joining, TheMultiplayerScreenListsFriendsLobbiesAndConnectsTheOnlineServicesAccount)
{
    // No master server: the friends' games are the list.
    const KeptSettings kept(configuration(), {"Network/MasterServerAddress"});
    configuration().set("Network/MasterServerAddress", "");
    application().getNetwork()->getGameClient().disconnectFromMasterServer();
    ferun::distribution::Distribution& distribution = *application().getDistribution();
    ferun::distribution::steam::ScriptedSDK& store = startStorePlatform();
    ferun::distribution::eos::ScriptedSDK& services = startOnlineServices();
    // Two friends host: one a game open to friends, one a public game.
    std::vector<std::shared_ptr<ferun::distribution::steam::ScriptedSDK>> friends;
    for (const std::int32_t visibility : {0, 2}) {
        friends.push_back(std::make_shared<ferun::distribution::steam::ScriptedSDK>(storeService));
        ferun::distribution::steam::ScriptedSDK& friendSDK = *friends.back();
        const std::uint64_t lobbyID = storeService->createLobby(friendSDK, friendSDK.getUserID(),
                                                                ferun::distribution::steam::LobbyType::FriendsOnly, 8);
        ferun::network::ServerInfoMessage record;
        record.address = "127.0.0.1";
        record.port = 6200;
        record.name = visibility == 0 ? "Bo's game" : "Cy's game";
        record.humanPlayerCount = 1;
        record.humanPlayersMax = 4;
        record.visibility = visibility;
        record.playerNames = {"Bo"};
        record.projectName = application().getCore()->getProject().getName();
        record.version = ferun::core::Version::getRunning();
        record.worldDataChecksum = world().getDataChecksum();
        for (const auto& [key, value] : record.getLobbyData()) {
            storeService->setLobbyData(lobbyID, key, value);
        }
        store.addFriend({friendSDK.getUserID(), true, distribution.getSteam().getGameID(), lobbyID});
    }

    MultiplayerHUD& screen = *menu().getMultiplayerHUD();
    menu().hideHUD();
    screen.setVisible(true, true, false);
    ferun::gui::Button& epic = *screen.getEpicButton();
    EXPECT_TRUE(epic.isVisible());
    EXPECT_EQ(caption(epic.getLabel()), localised("GUI/DisconnectEpicAccount"));
    ferun::gui::List& list = *screen.getServerList();
    // A retrieval goes out at most once a second: refresh until the friend's game is listed.
    const auto listed = [&] {
        return list.getItemCount() == 1 && dynamic_cast<MultiplayerHUD::ServerListItem*>(&list.getItem(0)) != nullptr;
    };
    ASSERT_TRUE(frameUntil([&] {
        distribution.update();
        if (!listed()) {
            click(*screen.getRefreshButton());
        }
        return listed();
    }));
    const auto& row = dynamic_cast<MultiplayerHUD::ServerListItem&>(list.getItem(0));
    EXPECT_EQ(row.getServerInfo().name, "Bo's game");
    EXPECT_EQ(caption(row.getLabel()).rfind("<icon texture='Icons/Steam' height='20'/> Bo's game", 0), 0u)
        << caption(row.getLabel());

    click(epic);
    EXPECT_EQ(services.getCalls("authLogout").size(), 1u);
    ASSERT_TRUE(frameUntil([&] {
        distribution.update();
        return caption(epic.getLabel()) == localised("GUI/ConnectEpicAccount");
    }));
    EXPECT_FALSE(distribution.getEOS().getUser()->isLoggedIn());
    services.setBrowserAccount("ann");
    services.clearCalls();
    click(epic);
    EXPECT_EQ(services.getCalls("authLogin"), std::vector<std::string>{"authLogin type=6 token= scopes=7"});
    ASSERT_TRUE(frameUntil([&] {
        distribution.update();
        return caption(epic.getLabel()) == localised("GUI/DisconnectEpicAccount");
    }));
    EXPECT_TRUE(distribution.getEOS().getUser()->isLoggedIn());
    screen.setVisible(false, true, false);
}

} // namespace
} // namespace brennix::gui::menu::connectiontest
