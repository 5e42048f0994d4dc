#pragma once

#include "Ferun/Core/Timer.h"
#include "Ferun/Distribution/EOS/MatchmakingListener.h"
#include "Ferun/Distribution/EOS/UserListener.h"
#include "Ferun/Distribution/Steam/MatchmakingListener.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/ListListener.h"
#include "Ferun/GUI/TextBoxListener.h"
#include "Ferun/Network/CommunicatorListener.h"
#include "Ferun/Network/ServerInfoMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::gui {
class Button;
class List;
class TextBox;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// Where network play starts: the player's name, the games the master server lists and those of
// the store platform's friends, and the ways in (join the selected game, paste an invitation code,
// a typed address, or host a new game); where the online services run, the player's account of
// them is connected or disconnected here. While shown it hears the game client's engine messages,
// for the master server's list, and the platforms that run.
class MultiplayerHUD : public ferun::gui::Container,
                       public ferun::network::CommunicatorListener,
                       public ferun::gui::ListListener,
                       public ferun::distribution::eos::MatchmakingListener,
                       public ferun::distribution::steam::MatchmakingListener,
                       public ferun::gui::TextBoxListener,
                       public ferun::distribution::eos::UserListener {
public:
    // One listed game. Its caption and hint hold texts from the network: each one is escaped.
    class ServerListItem : public ferun::gui::LabeledListItem {
    public:
        explicit ServerListItem(GUI& gui);

        void setServerInfo(const ferun::network::ServerInfoMessage& info);
        const ferun::network::ServerInfoMessage& getServerInfo() const { return serverInfo; }

    private:
        GUI& gameGUI;
        ferun::network::ServerInfoMessage serverInfo;
    };

    // An invitation code: the Base64 of address ":" port ":" relay id.
    struct InviteCode {
        bool valid = false;
        std::string address;
        std::uint16_t port = 0;
        std::int32_t connectionIDOnRelay = -1;
    };

    explicit MultiplayerHUD(GUI& gui);
    ~MultiplayerHUD() override;

    void onBlueprintBuilt() override;
    void update(double seconds) override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::network::CommunicatorListener::onMessage;
    void onMessage(const ferun::network::ServersMessage& message) override;
    void onMessage(const ferun::network::DisconnectedMessage& message) override;
    void onMessage(const ferun::network::ConnectedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    void onMessage(const ferun::gui::ListItemDoublePressedMessage& message) override;
    using ferun::distribution::eos::MatchmakingListener::onMessage;
    using ferun::distribution::steam::MatchmakingListener::onMessage;
    // A friend's lobby that is open to friends joins the list as a game of its own.
    void onMessage(const ferun::distribution::steam::MatchmakingLobbyDataUpdatedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditEndedMessage& message) override;
    // The account button tells what a press does: connect or disconnect.
    using ferun::distribution::eos::UserListener::onMessage;
    void onMessage(const ferun::distribution::eos::UserLogOutSucceededMessage& message) override;
    void onMessage(const ferun::distribution::eos::UserLogInSucceededMessage& message) override;
    void onMessage(const ferun::distribution::eos::UserLogInFailedMessage& message) override;

    // A code as pasted (white space around it is dropped). Valid only with a non-empty address,
    // a port from 1 to 65535 and a relay id of 32 bits, each whole, and nothing more.
    static InviteCode parseInviteCode(const std::string& text);
    // The games a list shows, in its order: by name (byte order), private games left out.
    static std::vector<const ferun::network::ServerInfoMessage*>
    getListedServers(const std::vector<ferun::network::ServerInfoMessage>& servers);

    void retrieveServerList();
    void refreshServerList();
    // Joins the selected row's game; nothing without an enabled, selected game row.
    void joinSelectedServer();

    ferun::gui::Button* getCancelButton() const { return cancelButton; }
    ferun::gui::Button* getDirectConnectButton() const { return directConnectButton; }
    ferun::gui::Button* getEpicButton() const { return epicButton; }
    ferun::gui::Button* getJoinButton() const { return joinButton; }
    ferun::gui::TextBox* getNameTextBox() const { return nameTextBox; }
    ferun::gui::Button* getNewButton() const { return newButton; }
    ferun::gui::Button* getPasteInviteCodeButton() const { return pasteInviteCodeButton; }
    ferun::gui::Button* getRefreshButton() const { return refreshButton; }
    ferun::gui::List* getServerList() const { return serverList; }
    bool isRetrieving() const { return retrieving; }

private:
    void requestServers();
    void refreshButtons();
    void refreshPasteInviteCodeButton();
    InviteCode readInviteCode() const;
    void showListMessage(const std::string& key);
    void setListening(bool value);
    void setEpicButtonCaption(const std::string& key);

    ferun::gui::Button* cancelButton = nullptr;
    ferun::gui::Button* directConnectButton = nullptr;
    ferun::gui::Button* epicButton = nullptr;
    GUI& gameGUI;
    ferun::gui::Button* joinButton = nullptr;
    std::int64_t lastRetrievalTime = 0;
    bool listening = false;
    MenuScreen* menuScreen;
    ferun::gui::TextBox* nameTextBox = nullptr;
    ferun::gui::Button* newButton = nullptr;
    ferun::gui::Button* pasteInviteCodeButton = nullptr;
    ferun::gui::Button* refreshButton = nullptr;
    ferun::core::Timer refreshTimer{1.0};
    bool retrieving = false;
    ferun::gui::List* serverList = nullptr;
    std::vector<ferun::network::ServerInfoMessage> servers;
};

} // namespace brennix::gui::menu
