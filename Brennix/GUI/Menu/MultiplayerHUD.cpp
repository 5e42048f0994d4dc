#include "Brennix/GUI/Menu/MultiplayerHUD.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/ConnectionController.h"
#include "Brennix/GUI/Menu/DirectConnectHUD.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/Network/Client.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Crypto/Base64.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/User.h"
#include "Ferun/Distribution/EOS/UserMessage.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/MatchmakingMessage.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/GetServersMessage.h"
#include "Ferun/Network/ServersMessage.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace brennix::gui::menu {

namespace {

constexpr std::int32_t masterServerLink = ferun::network::tcp::Client::masterServerSlot;
constexpr std::int32_t privateVisibility = 1;
constexpr std::int32_t friendsOnlyVisibility = 0;

// A whole decimal number within [low, high]; digits only, with one leading "-" when low < 0.
bool readWholeNumber(const std::string& text, long long low, long long high, long long& value)
{
    std::size_t start = text.size() > 1 && text[0] == '-' && low < 0 ? 1 : 0;
    // Eleven digits hold every 32-bit value; more can only be out of range, and never overflow.
    if (text.size() == start || text.size() - start > 11) {
        return false;
    }
    long long magnitude = 0;
    for (std::size_t index = start; index < text.size(); ++index) {
        if (text[index] < '0' || text[index] > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (text[index] - '0');
    }
    value = start == 1 ? -magnitude : magnitude;
    return value >= low && value <= high;
}

bool isSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\v' ||
           character == '\f';
}

// The platforms that run; null for one that does not.
ferun::distribution::eos::EOS* findOnlineServices(GUI& gui)
{
    ferun::distribution::Distribution* distribution = gui.getApplication().getDistribution();
    return distribution != nullptr && distribution->getEOS().isInitialized() ? &distribution->getEOS() : nullptr;
}

ferun::distribution::steam::Matchmaking* findStoreLobbies(GUI& gui)
{
    ferun::distribution::Distribution* distribution = gui.getApplication().getDistribution();
    return distribution != nullptr && distribution->getSteam().isInitialized() ? distribution->getSteam().getMatchmaking()
                                                                                : nullptr;
}

std::string red(const std::string& text) { return "<style color='GUI/Red'/>" + text + "<style color='Default'/>"; }
std::string yellow(const std::string& text)
{
    return "<style color='GUI/Yellow'/>" + text + "<style color='Default'/>";
}

} // namespace

// -- Rows --

MultiplayerHUD::ServerListItem::ServerListItem(GUI& gui) : ferun::gui::LabeledListItem(gui), gameGUI(gui) {}

void MultiplayerHUD::ServerListItem::setServerInfo(const ferun::network::ServerInfoMessage& info)
{
    serverInfo = info;
    setName(std::to_string(static_cast<std::uint32_t>(info.connectionIDOnRelay)) + ":" + info.address + ":" +
            std::to_string(info.port));
    const std::string turn =
        info.turn == 0 ? getText(*this, "GUI/GameLobby") : getText(*this, "GUI/Turn") + " " + std::to_string(info.turn);
    // A game open to friends came from a friend's lobby on the store platform.
    std::string caption = info.visibility == friendsOnlyVisibility ? "<icon texture='Icons/Steam' height='20'/> " : "";
    // Names come from other machines: escaped, they cannot add mark-up.
    caption += escapeMarkup(info.name) + " \u00B7 " + turn + " \u00B7 " + std::to_string(info.humanPlayerCount) + "/" +
               std::to_string(info.humanPlayersMax);
    getLabel()->setCaption(ferun::core::UTF32String(caption));

    std::string hint;
    const ferun::core::Version& running = ferun::core::Version::getRunning();
    const bool current = info.version.isCurrent();
    bool enabled = true;
    if (!current) {
        enabled = false;
        hint += red(getText(*this, "GUI/IncompatibleVersion") + " " + escapeMarkup(info.version.getString())) +
                "<br/><br/>";
    } else if (info.humanPlayerCount >= info.humanPlayersMax) {
        enabled = false;
        hint += red(getText(*this, "GUI/Full")) + "<br/><br/>";
    }
    // A port beyond 16 bits names no game this machine could join.
    if (info.port == 0 || info.port > std::numeric_limits<std::uint16_t>::max()) {
        enabled = false;
    }
    std::string players;
    for (const std::string& name : info.playerNames) {
        players += (players.empty() ? "" : ", ") + escapeMarkup(name);
    }
    hint += getText(*this, "GUI/Players") + ": " + players + ".<br/><br/>";
    if (!info.activeMods.empty()) {
        const auto& installed = gameGUI.getApplication().getData()->getInstalledMods();
        std::string mods;
        for (const std::string& mod : info.activeMods) {
            const bool here = std::any_of(installed.begin(), installed.end(),
                                          [&mod](const auto& entry) { return entry->directory.filename().string() == mod; });
            const std::string shown = escapeMarkup(mod);
            mods += (mods.empty() ? "" : ", ") + (here ? shown : yellow(shown));
        }
        hint += getText(*this, "GUI/Mods") + ": " + mods + "<br/><br/>";
    }
    if (info.visibility == friendsOnlyVisibility) {
        hint += yellow(getText(*this, "WorldParameters/GameVisibility0")) + "<br/><br/>";
    }
    if (current && running.getRevision() != info.version.getRevision()) {
        hint += yellow(formatText(getText(*this, "GUI/VersionRevisionsDiffer"), escapeMarkup(running.getRevision()),
                                   escapeMarkup(info.version.getRevision()))) +
                "<br/><br/>";
    }
    const std::uint32_t checksum = gameGUI.getWorld().getDataChecksum();
    if (checksum != info.worldDataChecksum) {
        hint += yellow(formatText(getText(*this, "GUI/WorldDataChecksumsDiffer"), std::to_string(checksum),
                                   std::to_string(info.worldDataChecksum))) +
                "<br/><br/>";
    }
    setHint(ferun::core::removeTrailingTags(hint));
    setEnabled(enabled);
}

// -- The screen --

MultiplayerHUD::MultiplayerHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "multiplayerHUD");
    registerComponent("cancelButton", cancelButton);
    registerComponent("directConnectButton", directConnectButton);
    registerComponent("epicButton", epicButton);
    registerComponent("joinButton", joinButton);
    registerComponent("nameTextBox", nameTextBox);
    registerComponent("newButton", newButton);
    registerComponent("pasteInviteCodeButton", pasteInviteCodeButton);
    registerComponent("refreshButton", refreshButton);
    registerComponent("serverList", serverList);
    setBlueprint(&gui.getBlueprintManager().get("Menu/MultiplayerHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

MultiplayerHUD::~MultiplayerHUD() { setListening(false); }

void MultiplayerHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    for (ferun::gui::Button* button : {cancelButton, directConnectButton, epicButton, joinButton,
                                       pasteInviteCodeButton, newButton, refreshButton}) {
        button->getListeners().add(*this);
    }
    nameTextBox->getTextBoxListeners().add(*this);
    serverList->getListListeners().add(*this);
}

void MultiplayerHUD::setListening(bool value)
{
    if (value == listening) {
        return;
    }
    listening = value;
    network::Network* network = gameGUI.getApplication().getNetwork();
    StatusPanel* panel = gameGUI.getStatusPanel();
    if (network != nullptr) {
        auto& events = static_cast<ferun::network::tcp::Communicator&>(network->getGameClient()).getListeners();
        if (value) {
            events.add(static_cast<ferun::network::CommunicatorListener&>(*this));
        } else {
            events.remove(static_cast<ferun::network::CommunicatorListener&>(*this));
        }
    }
    if (panel != nullptr) {
        if (value) {
            panel->getCancelButton()->getListeners().add(*this);
        } else {
            panel->getCancelButton()->getListeners().remove(*this);
        }
    }
    if (ferun::distribution::eos::EOS* services = findOnlineServices(gameGUI)) {
        auto& lobbies = services->getMatchmaking()->getListeners();
        auto& user = services->getUser()->getListeners();
        if (value) {
            lobbies.add(static_cast<ferun::distribution::eos::MatchmakingListener&>(*this));
            user.add(static_cast<ferun::distribution::eos::UserListener&>(*this));
        } else {
            lobbies.remove(static_cast<ferun::distribution::eos::MatchmakingListener&>(*this));
            user.remove(static_cast<ferun::distribution::eos::UserListener&>(*this));
        }
    }
    if (ferun::distribution::steam::Matchmaking* lobbies = findStoreLobbies(gameGUI)) {
        if (value) {
            lobbies->getListeners().add(static_cast<ferun::distribution::steam::MatchmakingListener&>(*this));
        } else {
            lobbies->getListeners().remove(static_cast<ferun::distribution::steam::MatchmakingListener&>(*this));
        }
    }
}

void MultiplayerHUD::setEpicButtonCaption(const std::string& key)
{
    epicButton->getLabel()->setCaption(ferun::core::UTF32String(getText(*this, key)));
}

void MultiplayerHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    nameTextBox->setText(getCore().getConfiguration().get("General/UserName"));
    // No account of the online services is connected without their platform.
    ferun::distribution::eos::EOS* services = findOnlineServices(gameGUI);
    epicButton->setVisible(services != nullptr, true, true);
    refreshButtons();
    retrieveServerList();
    setListening(true);
    if (services != nullptr) {
        setEpicButtonCaption(services->getUser()->isLoggedIn() ? "GUI/DisconnectEpicAccount" : "GUI/ConnectEpicAccount");
    }
    setProgressive(true);
}

void MultiplayerHUD::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component != this) {
        return;
    }
    setListening(false);
    setProgressive(false);
}

void MultiplayerHUD::update(double seconds)
{
    ferun::gui::Container::update(seconds);
    // The clipboard is read about once a second, not every frame.
    refreshTimer.update(seconds);
    if (refreshTimer.isTriggered()) {
        refreshPasteInviteCodeButton();
        refreshTimer.reset();
    }
}

void MultiplayerHUD::refreshButtons()
{
    const bool named = !nameTextBox->getText().empty();
    directConnectButton->setEnabled(named);
    refreshPasteInviteCodeButton();
    newButton->setEnabled(named);
    refreshButton->setEnabled(named);
    if (!named) {
        showListMessage("PleaseEnterYourName");
    } else if (serverList->getItemCount() == 0) {
        showListMessage("NoGames");
    }
}

void MultiplayerHUD::showListMessage(const std::string& key)
{
    serverList->clear();
    auto item = std::make_unique<ferun::gui::LabeledListItem>(gameGUI);
    item->getLabel()->setCaption(ferun::core::UTF32String(getText(*this, "Messages/" + key)));
    item->setInteractive(false);
    item->setEnabled(false);
    serverList->addItem(std::move(item));
}

void MultiplayerHUD::retrieveServerList()
{
    StatusPanel& panel = *gameGUI.getStatusPanel();
    panel.showProgress(getText(*this, "Messages/RetrievingServerList"), true);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // One request a second at most, however often the player asks.
    if (lastRetrievalTime != 0 && now - lastRetrievalTime < 1'000'000'000) {
        panel.hideProgress();
        return;
    }
    lastRetrievalTime = now;
    joinButton->setEnabled(false);
    if (nameTextBox->getText().empty()) {
        panel.hideProgress();
        return;
    }
    retrieving = true;
    servers.clear();
    // Friends' lobbies answer one by one, whenever their data arrives.
    if (ferun::distribution::steam::Matchmaking* lobbies = findStoreLobbies(gameGUI)) {
        lobbies->requestFriendsOnlyLobbyData();
    }
    network::Client& client = gameGUI.getApplication().getNetwork()->getGameClient();
    ferun::network::tcp::Connection::State state = ferun::network::tcp::Connection::State::DISCONNECTED;
    {
        auto lock = client.lock();
        if (const ferun::network::tcp::Connection* connection =
                client.getConnection(lock, static_cast<std::uint32_t>(masterServerLink))) {
            state = connection->getState();
        }
    }
    if (state == ferun::network::tcp::Connection::State::CONNECTED) {
        requestServers();
    } else if (state == ferun::network::tcp::Connection::State::DISCONNECTED) {
        // Its ConnectedMessage sends the request.
        client.connectToMasterServer();
        bool started = false;
        {
            auto lock = client.lock();
            started = client.getConnection(lock, static_cast<std::uint32_t>(masterServerLink)) != nullptr;
        }
        // Without a master server's address nothing connects, and nothing would end the wait.
        if (!started) {
            retrieving = false;
            showListMessage("MasterServerUnreachable");
            panel.hideProgress();
        }
    }
}

void MultiplayerHUD::requestServers()
{
    network::Client& client = gameGUI.getApplication().getNetwork()->getGameClient();
    ferun::network::GetServersMessage request;
    request.receiverID = masterServerLink;
    request.projectName = getCore().getProject().getName();
    request.version = ferun::core::Version::getRunning();
    static_cast<ferun::network::tcp::Communicator&>(client).getListeners().send(request);
}

std::vector<const ferun::network::ServerInfoMessage*>
MultiplayerHUD::getListedServers(const std::vector<ferun::network::ServerInfoMessage>& servers)
{
    std::vector<const ferun::network::ServerInfoMessage*> listed;
    for (const ferun::network::ServerInfoMessage& server : servers) {
        if (server.visibility != privateVisibility) {
            listed.push_back(&server);
        }
    }
    // Equal names keep the order they came in, so a list looks the same on every refresh.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto* left, const auto* right) { return left->name < right->name; });
    return listed;
}

void MultiplayerHUD::refreshServerList()
{
    serverList->clear();
    try {
        for (const ferun::network::ServerInfoMessage* server : getListedServers(servers)) {
            auto item = std::make_unique<ServerListItem>(gameGUI);
            item->setServerInfo(*server);
            serverList->addItem(std::move(item));
        }
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Could not refresh list of " + std::to_string(servers.size()) +
                          " servers: " + exception.what());
    }
}

void MultiplayerHUD::onMessage(const ferun::network::ServersMessage& message)
{
    servers.insert(servers.end(), message.servers.begin(), message.servers.end());
    refreshServerList();
    retrieving = false;
    gameGUI.getStatusPanel()->hideProgress();
    refreshButtons();
}

void MultiplayerHUD::onMessage(const ferun::network::ConnectedMessage& message)
{
    if (message.senderID == masterServerLink && retrieving) {
        requestServers();
    }
}

void MultiplayerHUD::onMessage(const ferun::network::DisconnectedMessage& message)
{
    if (message.senderID != masterServerLink || !retrieving) {
        return;
    }
    retrieving = false;
    showListMessage("MasterServerUnreachable");
    gameGUI.getStatusPanel()->showError(getText(*this, "Messages/Error"),
                                        getText(*this, "Messages/MasterServerUnreachable"));
}

void MultiplayerHUD::onMessage(const ferun::distribution::steam::MatchmakingLobbyDataUpdatedMessage& message)
{
    // Each update is one more entry: a lobby whose data came twice is listed twice.
    if (message.lobbyData.empty()) {
        return;
    }
    servers.emplace_back(message.lobbyData);
    refreshServerList();
}

void MultiplayerHUD::onMessage(const ferun::distribution::eos::UserLogInSucceededMessage& message)
{
    static_cast<void>(message);
    setEpicButtonCaption("GUI/DisconnectEpicAccount");
}

void MultiplayerHUD::onMessage(const ferun::distribution::eos::UserLogOutSucceededMessage& message)
{
    static_cast<void>(message);
    setEpicButtonCaption("GUI/ConnectEpicAccount");
}

void MultiplayerHUD::onMessage(const ferun::distribution::eos::UserLogInFailedMessage& message)
{
    static_cast<void>(message);
    setEpicButtonCaption("GUI/ConnectEpicAccount");
}

MultiplayerHUD::InviteCode MultiplayerHUD::parseInviteCode(const std::string& text)
{
    InviteCode code;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    // A clipboard may hold anything: a code is short, and nothing longer is decoded.
    constexpr std::size_t longestCode = 1024;
    if (end - begin > longestCode) {
        return code;
    }
    std::string decoded;
    try {
        decoded = ferun::crypto::decodeBase64(text.substr(begin, end - begin));
    } catch (const std::exception&) {
        return code;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = decoded.find(':', start);
        parts.push_back(decoded.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    if (parts.size() != 3 || parts[0].empty()) {
        return code;
    }
    code.address = parts[0];
    long long port = 0;
    long long relay = 0;
    if (!readWholeNumber(parts[1], 1, std::numeric_limits<std::uint16_t>::max(), port)) {
        return code;
    }
    code.port = static_cast<std::uint16_t>(port);
    if (!readWholeNumber(parts[2], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                         relay)) {
        return code;
    }
    code.connectionIDOnRelay = static_cast<std::int32_t>(relay);
    code.valid = true;
    return code;
}

MultiplayerHUD::InviteCode MultiplayerHUD::readInviteCode() const
{
    return parseInviteCode(getVideo().getDisplay().getClipboardString());
}

void MultiplayerHUD::refreshPasteInviteCodeButton()
{
    const bool valid = !nameTextBox->getText().empty() && readInviteCode().valid;
    pasteInviteCodeButton->setEnabled(valid);
    pasteInviteCodeButton->setHint(getText(*this, valid ? "GUI/PasteInviteCodeHint" : "GUI/PasteInviteCodeInvalidHint"));
}

void MultiplayerHUD::joinSelectedServer()
{
    if (!joinButton->isEnabled()) {
        return;
    }
    const auto* row = dynamic_cast<const ServerListItem*>(serverList->getSelectedItem());
    if (row == nullptr || !row->isEnabled()) {
        return;
    }
    const ferun::network::ServerInfoMessage& info = row->getServerInfo();
    if (info.port == 0 || info.port > std::numeric_limits<std::uint16_t>::max()) {
        return;
    }
    menuScreen->getConnectionController().connectToServer(info.address, static_cast<std::uint16_t>(info.port),
                                                          info.connectionIDOnRelay);
}

void MultiplayerHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list == serverList) {
        joinButton->setEnabled(true);
    }
}

void MultiplayerHUD::onMessage(const ferun::gui::ListItemDoublePressedMessage& message)
{
    if (&message.list == serverList) {
        joinSelectedServer();
    }
}

void MultiplayerHUD::onMessage(const ferun::gui::TextBoxEditEndedMessage& message)
{
    if (&message.textBox != nameTextBox) {
        return;
    }
    ferun::core::Configuration& configuration = getCore().getConfiguration();
    configuration.set("General/UserName", nameTextBox->getText());
    configuration.save();
    refreshButtons();
    retrieveServerList();
}

void MultiplayerHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    const ferun::gui::Component* component = &message.component;
    network::Client& client = gameGUI.getApplication().getNetwork()->getGameClient();
    if (component == gameGUI.getStatusPanel()->getCancelButton()) {
        bool joining = false;
        {
            auto lock = client.lock();
            const ferun::network::tcp::Connection* connection =
                client.getConnection(lock, static_cast<std::uint32_t>(network::Client::hostSlot));
            joining = connection != nullptr &&
                      connection->getState() == ferun::network::tcp::Connection::State::CONNECTING;
        }
        if (joining) {
            menuScreen->getConnectionController().disconnect();
        } else {
            client.disconnectFromMasterServer();
        }
    } else if (component == cancelButton) {
        client.disconnectFromMasterServer();
        menuScreen->hideWith(*this, "FadeOutRight");
        menuScreen->getMainMenuHUD()->setVisible(true, true, true);
    } else if (component == directConnectButton) {
        client.disconnectFromMasterServer();
        menuScreen->hideWith(*this, "FadeOutLeft");
        menuScreen->showWith(*menuScreen->getDirectConnectHUD(), "FadeInRight");
    } else if (component == epicButton) {
        if (ferun::distribution::eos::EOS* services = findOnlineServices(gameGUI)) {
            ferun::distribution::eos::User& user = *services->getUser();
            if (user.isLoggedIn()) {
                user.logOut();
            } else {
                user.logInWithWebBrowser();
            }
        }
    } else if (component == joinButton) {
        joinSelectedServer();
    } else if (component == newButton) {
        brennix::world::World& world = gameGUI.getWorld();
        world.setAuthoritative(true);
        LobbyHUD& lobby = *menuScreen->getLobbyHUD();
        lobby.setupNewGame();
        world.getWorldParameters().multiplayer = true;
        gameGUI.getApplication().getNetwork()->getGameServer().host();
        menuScreen->hideWith(*this, "FadeOutLeft");
        menuScreen->showWith(lobby, "FadeInRight");
    } else if (component == pasteInviteCodeButton) {
        const InviteCode code = readInviteCode();
        if (code.valid) {
            menuScreen->getConnectionController().connectToServer(code.address, code.port, code.connectionIDOnRelay);
        }
    } else if (component == refreshButton) {
        retrieveServerList();
    }
}

} // namespace brennix::gui::menu
