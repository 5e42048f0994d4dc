#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/GUI/CheckBoxListener.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/DropListListener.h"
#include "Ferun/GUI/TextBoxListener.h"
#include "Ferun/Network/CommunicatorListener.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class Button;
class CheckBox;
class Component;
class DropList;
class Image;
class ScrollableContainer;
class TextBox;
} // namespace ferun::gui

namespace brennix::gui {
class ChatContainer;
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;
class PlayerContainer;

// The last screen before a game: the players with their factions, colours, difficulties and
// teams, the world's parameters, the chat of a network game, and the button that starts the game
// or marks the seat ready. It edits the world's own
// parameters and players and publishes every change as the world's messages, and refreshes
// itself from those messages; on this machine's world alone the start button starts at once.
// What the lobby chose is stored under the configuration's "World" keys when it is left, and a
// new game starts from them.
class LobbyHUD : public ferun::gui::Container,
                 public ferun::gui::CheckBoxListener,
                 public brennix::network::CommunicatorListener,
                 public ferun::network::CommunicatorListener,
                 public ferun::gui::DropListListener,
                 public brennix::world::PlayerListener,
                 public ferun::gui::TextBoxListener,
                 public brennix::world::WorldListener {
public:
    // One drop list of the lobby tied to one option list of the world's parameters.
    class ParameterDropList {
    public:
        virtual ~ParameterDropList() = default;
        // One entry per option, named with the option's id, captioned from the string table.
        virtual void fill(ferun::gui::DropListListener& listener) = 0;
        // The active option's entry, selected without messages.
        virtual void showActive() = 0;
        // "World/" + the option class's name := the selected entry's id.
        virtual void store() = 0;
        // The selected entry's option becomes the active one.
        virtual void apply() = 0;

        ferun::gui::DropList* dropList = nullptr;
    };

    // The most players a lobby lists, the seat of this machine included.
    static constexpr std::size_t maxPlayers = 16;
    // Used when "World/Players" does not read: the human and three computer players.
    static constexpr const char* defaultPlayers =
        "Porvin Blue,2,Halvorenites,0,Evil Vrox Scarlet,2,Random,0,Tundle Green,2,Random,0,Ambri Yellow,2,Random,0";

    explicit LobbyHUD(GUI& gui);
    ~LobbyHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::CheckBoxListener::onMessage;
    void onMessage(const ferun::gui::CheckBoxCheckedMessage& message) override;
    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const brennix::network::ShowLoadScreenMessage& message) override;
    void onMessage(const brennix::network::ReadyMessage& message) override;
    using ferun::network::CommunicatorListener::onMessage;
    // The master server tells a host how it is seen from outside: from then on an invitation
    // code can name it.
    void onMessage(const ferun::network::CreateMatchmakingLobbyMessage& message) override;
    using ferun::gui::DropListListener::onMessage;
    void onMessage(const ferun::gui::DropListItemSelectedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    void onMessage(const brennix::world::PlayerRemovedMessage& message) override;
    void onMessage(const brennix::world::PlayerAddedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditEndedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldParametersUpdatedMessage& message) override;

    // A new game from the stored settings: the world emptied, its parameters from the
    // configuration, a fresh seed, the players from "World/Players".
    void setupNewGame();
    // The fixed introduction game: small map, quests off, one computer player, tips anew.
    void setupIntroductionGame();
    // Players from a list text: groups of colour, difficulty, faction and team; the first group
    // is this machine's human. A list that does not read, or holds no whole group, gives the
    // default list with a warning.
    void addPlayers(const std::string& list);
    // The stored "World" keys from the lobby's controls and players, and the file written.
    void saveSettings();
    // Computer players take the chosen difficulty, humans the middle one.
    void refreshPlayerDifficulties();
    // The start button's own part: on this machine's world the seat's readiness flips; then
    // the ready message goes out, which starts a game of one machine at once.
    void toggleReady();
    // Adds a computer player in the first free colour with a random faction.
    void addComputerPlayer();
    // The confirmed action of the restore-defaults button: every "World" setting goes back to
    // its default (in memory; the file is written when the lobby is left). A network game keeps
    // its players and takes the parameters and difficulties; any other game is set up anew from
    // the default settings, players included.
    void restoreDefaults();

    // Where the store platform runs: its invitation button is offered once this machine is in a
    // lobby of the platform, with a hint that says which.
    void refreshSteamInviteButton();

    // The text a friend pastes to join this machine's game: the Base64 of address ":" port ":"
    // relay id, which the multiplayer screen reads back.
    static std::string makeInviteCode(const std::string& address, std::uint16_t port, std::int32_t connectionIDOnRelay);

    // The player list text of the world's players, each field escaped so that it reads back.
    static std::string writePlayerList(const std::vector<std::vector<std::string>>& groups);
    // The fields of a list text; false when the text does not read (a stray backslash).
    static bool readPlayerList(const std::string& list, std::vector<std::string>& fields);

    const std::vector<std::unique_ptr<ParameterDropList>>& getParameterDropLists() const { return parameterDropLists; }
    const std::vector<std::unique_ptr<PlayerContainer>>& getPlayerRows() const { return playerRows; }
    PlayerContainer* getControllerContainer() const { return controllerContainer; }
    ChatContainer* getChatContainer() const { return chatContainer; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    ferun::gui::Button* getCancelButton() const { return cancelButton; }
    ferun::gui::Image* getAddPlayerImage() const { return addPlayerImage; }
    ferun::gui::TextBox* getWorldSeedTextBox() const { return worldSeedTextBox; }
    ferun::gui::Container* getBasicParametersContainer() const { return basicParametersContainer; }
    ferun::gui::Container* getAdvancedParametersContainer() const { return advancedParametersContainer; }
    ferun::gui::Button* getAdvancedParametersButton() const { return advancedParametersButton; }
    ferun::gui::Button* getBasicParametersButton() const { return basicParametersButton; }
    ferun::gui::Button* getChatButton() const { return chatButton; }
    ferun::gui::Button* getLoadButton() const { return loadButton; }
    ferun::gui::CheckBox* getQuestsCheckBox() const { return questsCheckBox; }
    ferun::gui::Button* getRestoreDefaultsButton() const { return restoreDefaultsButton; }
    ferun::gui::CheckBox* getAIControlDisconnectedPlayersCheckBox() const { return aiControlDisconnectedPlayersCheckBox; }
    ferun::gui::Container* getAIControlDisconnectedPlayersContainer() const
    {
        return aiControlDisconnectedPlayersContainer;
    }
    ferun::gui::Button* getCodeInviteButton() const { return codeInviteButton; }
    ferun::gui::Button* getEpicInviteButton() const { return epicInviteButton; }
    ferun::gui::Button* getSteamInviteButton() const { return steamInviteButton; }
    ferun::gui::Container* getGameNameContainer() const { return gameNameContainer; }
    ferun::gui::TextBox* getGameNameTextBox() const { return gameNameTextBox; }
    ferun::gui::Container* getGameVisibilityContainer() const { return gameVisibilityContainer; }
    ferun::gui::Container* getBoneharrowerContainer() const { return boneharrowerContainer; }
    const std::array<ferun::gui::Container*, 7>& getSupplementContainers() const { return supplementContainers; }
    ferun::gui::CheckBox* getMapEditorCheckBox() const { return mapEditorCheckBox; }
    ferun::gui::Container* getMapEditorContainer() const { return mapEditorContainer; }
    ferun::gui::Button* getWorldSeedCopyButton() const { return worldSeedCopyButton; }
    ferun::gui::Button* getWorldSeedPasteButton() const { return worldSeedPasteButton; }
    ferun::gui::DropList* findParameterDropList(const std::string& name) const;

    // The player whose faction is being chosen on the faction selection screen.
    brennix::world::Player* playerChoosingFaction = nullptr;

private:
    void refreshParameters();
    void refreshPlayers();
    void refreshReadyButton();
    void startGameIfAllReady();
    // Shown in a network game whose host knows its public address.
    void refreshCodeInviteButton();
    void sendSeedEditEnded();
    // Shows the page of that tab (the basic or advanced parameters, or the chat) and hides the others.
    void selectTab(ferun::gui::Button& tab);
    void sendShowLoadScreen();
    void sendWorldParametersUpdated();
    bool isHost() const;
    // The check boxes of the world's switches, which only the host's seat may change; the
    // supplements' are apart.
    std::array<ferun::gui::CheckBox*, 7> hostCheckBoxes() const;
    std::uint32_t randomSeed() const;

    ferun::gui::CheckBox* adaptiveTurnTimerCheckBox = nullptr;
    ferun::gui::Image* addPlayerImage = nullptr;
    ferun::gui::CheckBox* aiControlDisconnectedPlayersCheckBox = nullptr;
    ferun::gui::Container* aiControlDisconnectedPlayersContainer = nullptr;
    ferun::gui::Button* advancedParametersButton = nullptr;
    ferun::gui::Container* advancedParametersContainer = nullptr;
    ferun::gui::CheckBox* avoidDuplicateRandomFactionsCheckBox = nullptr;
    ferun::gui::Button* basicParametersButton = nullptr;
    ferun::gui::Container* basicParametersContainer = nullptr;
    ferun::gui::Container* boneharrowerContainer = nullptr;
    ferun::gui::CheckBox* boneharrowerCheckBox = nullptr;
    ferun::gui::Button* cancelButton = nullptr;
    ferun::gui::Button* chatButton = nullptr;
    ferun::gui::Button* codeInviteButton = nullptr;
    PlayerContainer* controllerContainer = nullptr;
    ferun::gui::Button* epicInviteButton = nullptr;
    GUI& gameGUI;
    ferun::gui::Container* gameNameContainer = nullptr;
    ferun::gui::TextBox* gameNameTextBox = nullptr;
    ferun::gui::Container* gameVisibilityContainer = nullptr;
    ferun::gui::CheckBox* mapEditorCheckBox = nullptr;
    ferun::gui::Button* loadButton = nullptr;
    ferun::gui::Container* mapEditorContainer = nullptr;
    MenuScreen* menuScreen;
    ferun::gui::Button* okButton = nullptr;
    std::vector<std::unique_ptr<ParameterDropList>> parameterDropLists;
    ferun::gui::ScrollableContainer* playersField = nullptr;
    ChatContainer* chatContainer = nullptr;
    std::vector<std::unique_ptr<PlayerContainer>> playerRows;
    ferun::gui::CheckBox* questsCheckBox = nullptr;
    ferun::gui::Button* restoreDefaultsButton = nullptr;
    ferun::gui::CheckBox* simultaneousTurnsCheckBox = nullptr;
    ferun::gui::Button* steamInviteButton = nullptr;
    // Supplements 1, 4, 6, 8, 10, 12 and 14, in that order.
    std::array<ferun::gui::Container*, 7> supplementContainers{};
    std::array<ferun::gui::CheckBox*, 7> supplementCheckBoxes{};
    ferun::gui::Button* worldSeedCopyButton = nullptr;
    ferun::gui::Button* worldSeedPasteButton = nullptr;
    ferun::gui::Button* worldSeedRandomizeButton = nullptr;
    ferun::gui::TextBox* worldSeedTextBox = nullptr;
};

} // namespace brennix::gui::menu
