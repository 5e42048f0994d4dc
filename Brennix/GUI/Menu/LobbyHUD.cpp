#include "Brennix/GUI/Menu/LobbyHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/ConnectionController.h"
#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/PlayerContainer.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Application.h"
#include "Brennix/Network/Client.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/PlayerName.h"
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/SetPlayerFactionMessage.h"
#include "Brennix/Network/ShowLoadScreenMessage.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/Options.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Crypto/Base64.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/User.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Network/CreateMatchmakingLobbyMessage.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/Communicator.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <boost/locale/conversion.hpp>
#include <boost/tokenizer.hpp>

#include <algorithm>
#include <limits>

namespace brennix::gui::menu {

namespace {

using brennix::world::parameter::Options;

constexpr std::array<int, 7> supplementNumbers{1, 4, 6, 8, 10, 12, 14};

template <typename Manager>
bool namesSupplement(const Manager& manager, const std::string& name)
{
    const auto types = manager.getAll();
    return std::any_of(types.begin(), types.end(),
                       [&name](const auto* type) { return type != nullptr && type->getSupplement() == name; });
}

// Whether a loaded type (the project's or a mod's) belongs to the content switch: a switch for
// content nobody installed would only offer a box that changes nothing.
bool isSupplementInstalled(const brennix::world::World& world, const std::string& name)
{
    return namesSupplement(world.getUnitTypeManager(), name) || namesSupplement(world.getBuildingTypeManager(), name) ||
           namesSupplement(world.getFeatureTypeManager(), name) || namesSupplement(world.getItemTypeManager(), name) ||
           namesSupplement(world.getTraitTypeManager(), name) || namesSupplement(world.getWeaponTypeManager(), name) ||
           namesSupplement(world.getUpgradeManager(), name);
}

template <typename T>
class GenericParameterDropList : public LobbyHUD::ParameterDropList {
public:
    GenericParameterDropList(GUI& gui, Options<T>& options) : gui(gui), options(options) {}

    void fill(ferun::gui::DropListListener& listener) override
    {
        ferun::core::Language& language = gui.getCore().getLanguage();
        const std::string prefix = "WorldParameters/" + options.getName();
        for (std::uint32_t id = 0; id < options.getOptions().size(); ++id) {
            auto item = std::make_unique<ferun::gui::LabeledListItem>(gui);
            item->setName(std::to_string(id));
            const std::string key = prefix + std::to_string(id);
            const std::string text = language.get(key, true);
            const std::string* hint = language.find(key + "Hint");
            item->setHint(hint != nullptr ? formatText(*hint, text) : std::string());
            item->getLabel()->setCaption(text);
            dropList->addItem(std::move(item));
        }
        dropList->getDropListListeners().add(listener);
    }

    void showActive() override
    {
        if (!options.getOptions().empty()) {
            const auto last = static_cast<std::uint32_t>(options.getOptions().size() - 1);
            dropList->selectItem(std::to_string(std::min(options.getActiveID(), last)), false);
        }
    }

    void store() override
    {
        if (const ferun::gui::ListItem* selected = dropList->getSelectedItem()) {
            gui.getCore().getConfiguration().set("World/" + options.getName(), selected->getName());
        }
    }

    void apply() override
    {
        const ferun::gui::ListItem* selected = dropList->getSelectedItem();
        std::uint32_t id = 0;
        if (selected != nullptr && Options<T>::parseIndex(selected->getName(), id)) {
            options.setActiveByID(id);
        }
    }

private:
    GUI& gui;
    Options<T>& options;
};

// The lobby's drop lists and the option lists they show, in the lobby's order.
struct ParameterRow {
    const char* dropList;
    // The world parameters' list node; empty for the three lists of their own.
    const char* listNode;
};

constexpr std::array<ParameterRow, 33> parameterRows{{
    {"arcticRegionDensityDropList", "arcticRegionDensities"},
    {"artefactDensityDropList", "artefactDensities"},
    {"desertRegionDensityDropList", "desertRegionDensities"},
    {"difficultyDropList", ""},
    {"forestDensityDropList", "forestDensities"},
    {"gameVisibilityDropList", ""},
    {"growthDropList", "growths"},
    {"holySiteDensityDropList", "holySiteDensities"},
    {"hegemonRuinsDensityDropList", "hegemonRuinsDensities"},
    {"mabbrinTraderEncampmentDensityDropList", "mabbrinTraderEncampmentDensities"},
    {"landMassDropList", "landMasses"},
    {"maximumTechnologyTierDropList", "maximumTechnologyTierOptions"},
    {"ossurnTombDensityDropList", "ossurnTombDensities"},
    {"zuboidFungusDensityDropList", "zuboidFungusDensities"},
    {"paceDropList", "paces"},
    {"regionDensityDropList", "regionDensities"},
    {"regionSizeDropList", "regionSizes"},
    {"requiredTechnologiesPerTierDropList", "requiredTechnologiesPerTierOptions"},
    {"researchCostDropList", "researchCosts"},
    {"researchedTechnologyTierDropList", "researchedTechnologyTierOptions"},
    {"resourceCostDropList", "resourceCosts"},
    {"resourceUpkeepDropList", "resourceUpkeeps"},
    {"riverDensityDropList", "riverDensities"},
    {"ruinsOfTeskDensityDropList", "ruinsOfTeskDensities"},
    {"specialResourceDensityDropList", "specialResourceDensities"},
    {"startingResourceDropList", "startingResources"},
    {"tropicalRegionDensityDropList", "tropicalRegionDensities"},
    {"turnTimerDropList", "turnTimers"},
    {"volcanicRegionDensityDropList", "volcanicRegionDensities"},
    {"lumveyGateDensityDropList", "lumveyGateDensities"},
    {"wildlifeDensityDropList", "wildlifeDensities"},
    {"wireWeedDensityDropList", "wireWeedDensities"},
    {"worldSizeDropList", ""},
}};

std::unique_ptr<LobbyHUD::ParameterDropList> makeParameterDropList(GUI& gui,
                                                                   brennix::world::parameter::WorldParameters& parameters,
                                                                   const ParameterRow& row)
{
    const std::string name = row.dropList;
    if (name == "difficultyDropList") {
        return std::make_unique<GenericParameterDropList<brennix::world::parameter::Difficulty>>(
            gui, parameters.getDifficulties());
    }
    if (name == "gameVisibilityDropList") {
        return std::make_unique<GenericParameterDropList<brennix::world::parameter::GameVisibility>>(
            gui, parameters.getGameVisibilities());
    }
    if (name == "worldSizeDropList") {
        return std::make_unique<GenericParameterDropList<brennix::world::parameter::Size>>(gui, parameters.getSizes());
    }
    return std::make_unique<GenericParameterDropList<brennix::world::parameter::ModifierOption>>(
        gui, parameters.getModifierOptions(row.listNode));
}

// A field of the player list: backslash, comma and double quote each behind a backslash, so that
// the list reads back field for field.
std::string escapeField(const std::string& field)
{
    std::string escaped;
    for (const char character : field) {
        if (character == '\\' || character == ',' || character == '"') {
            escaped += '\\';
        }
        escaped += character;
    }
    return escaped;
}

// The game client's engine messages: its connections and what the master server tells it.
ferun::core::Listeners<ferun::network::CommunicatorListener>& engineListeners(brennix::network::Network& network)
{
    return static_cast<ferun::network::tcp::Communicator&>(network.getGameClient()).getListeners();
}

bool parseNumber(const std::string& text, std::uint32_t& value)
{
    return Options<brennix::world::parameter::Difficulty>::parseIndex(text, value);
}

} // namespace

LobbyHUD::LobbyHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "lobbyHUD");
    registerComponent("adaptiveTurnTimerCheckBox", adaptiveTurnTimerCheckBox);
    registerComponent("addPlayerImage", addPlayerImage);
    registerComponent("aiControlDisconnectedPlayersCheckBox", aiControlDisconnectedPlayersCheckBox);
    registerComponent("aiControlDisconnectedPlayersContainer", aiControlDisconnectedPlayersContainer);
    registerComponent("advancedParametersButton", advancedParametersButton);
    registerComponent("advancedParametersContainer", advancedParametersContainer);
    registerComponent("avoidDuplicateRandomFactionsCheckBox", avoidDuplicateRandomFactionsCheckBox);
    registerComponent("basicParametersButton", basicParametersButton);
    registerComponent("basicParametersContainer", basicParametersContainer);
    registerComponent("boneharrowerContainer", boneharrowerContainer);
    registerComponent("boneharrowerCheckBox", boneharrowerCheckBox);
    registerComponent("cancelButton", cancelButton);
    registerComponent("chatButton", chatButton);
    registerComponent("codeInviteButton", codeInviteButton);
    registerComponent("controllerContainer", controllerContainer);
    registerComponent("epicInviteButton", epicInviteButton);
    registerComponent("gameNameContainer", gameNameContainer);
    registerComponent("gameNameTextBox", gameNameTextBox);
    registerComponent("gameVisibilityContainer", gameVisibilityContainer);
    registerComponent("loadButton", loadButton);
    registerComponent("mapEditorCheckBox", mapEditorCheckBox);
    registerComponent("mapEditorContainer", mapEditorContainer);
    registerComponent("okButton", okButton);
    registerComponent("playersField", playersField);
    registerComponent("chatContainer", chatContainer);
    registerComponent("questsCheckBox", questsCheckBox);
    registerComponent("restoreDefaultsButton", restoreDefaultsButton);
    registerComponent("simultaneousTurnsCheckBox", simultaneousTurnsCheckBox);
    registerComponent("steamInviteButton", steamInviteButton);
    for (std::size_t index = 0; index < supplementNumbers.size(); ++index) {
        const std::string name = "supplement" + std::to_string(supplementNumbers[index]);
        registerComponent(name + "Container", supplementContainers[index]);
        registerComponent(name + "CheckBox", supplementCheckBoxes[index]);
    }
    registerComponent("worldSeedCopyButton", worldSeedCopyButton);
    registerComponent("worldSeedPasteButton", worldSeedPasteButton);
    registerComponent("worldSeedRandomizeButton", worldSeedRandomizeButton);
    registerComponent("worldSeedTextBox", worldSeedTextBox);
    brennix::world::parameter::WorldParameters& parameters = gui.getWorld().getWorldParameters();
    for (const ParameterRow& row : parameterRows) {
        parameterDropLists.push_back(makeParameterDropList(gui, parameters, row));
        registerComponent(row.dropList, parameterDropLists.back()->dropList);
    }
    setBlueprint(&gui.getBlueprintManager().get("Menu/LobbyHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

LobbyHUD::~LobbyHUD()
{
    // The rows are children of the players field: they leave it before they go.
    for (const std::unique_ptr<PlayerContainer>& row : playerRows) {
        row->removeFromParent();
    }
}

void LobbyHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    for (ferun::gui::CheckBox* box : hostCheckBoxes()) {
        box->getCheckBoxListeners().add(*this);
    }
    for (ferun::gui::CheckBox* box : supplementCheckBoxes) {
        box->getCheckBoxListeners().add(*this);
    }
    for (ferun::gui::Component* component :
         std::initializer_list<ferun::gui::Component*>{addPlayerImage, advancedParametersButton, basicParametersButton,
                                                       cancelButton, chatButton, codeInviteButton, epicInviteButton,
                                                       loadButton, okButton, restoreDefaultsButton, steamInviteButton,
                                                       worldSeedCopyButton, worldSeedPasteButton,
                                                       worldSeedRandomizeButton}) {
        component->getListeners().add(*this);
    }
    gameNameTextBox->getTextBoxListeners().add(*this);
    worldSeedTextBox->getTextBoxListeners().add(*this);
    for (const std::unique_ptr<ParameterDropList>& list : parameterDropLists) {
        list->fill(*this);
    }
    selectTab(*basicParametersButton);
}

ferun::gui::DropList* LobbyHUD::findParameterDropList(const std::string& name) const
{
    for (const std::unique_ptr<ParameterDropList>& list : parameterDropLists) {
        if (list->dropList != nullptr && list->dropList->getName() == name) {
            return list->dropList;
        }
    }
    return nullptr;
}

void LobbyHUD::selectTab(ferun::gui::Button& tab)
{
    const std::array<std::pair<ferun::gui::Button*, ferun::gui::Component*>, 3> pages{
        {{advancedParametersButton, advancedParametersContainer},
         {basicParametersButton, basicParametersContainer},
         {chatButton, chatContainer}}};
    for (const auto& [button, page] : pages) {
        const bool selected = button == &tab;
        button->setKeepHighlighted(false);
        button->setHighlighted(selected);
        button->setKeepHighlighted(selected);
        page->setVisible(selected, true, false);
    }
}

std::array<ferun::gui::CheckBox*, 7> LobbyHUD::hostCheckBoxes() const
{
    return {adaptiveTurnTimerCheckBox, aiControlDisconnectedPlayersCheckBox, avoidDuplicateRandomFactionsCheckBox,
            boneharrowerCheckBox,      mapEditorCheckBox,                    questsCheckBox,
            simultaneousTurnsCheckBox};
}

bool LobbyHUD::isHost() const
{
    const brennix::world::Player* controlled = gameGUI.getWorld().findControlledPlayer();
    return controlled != nullptr && controlled->isHost();
}

std::uint32_t LobbyHUD::randomSeed() const
{
    return ferun::core::Random::getInt(ferun::core::Random::getEngine(), std::uint32_t(0),
                                       std::numeric_limits<std::uint32_t>::max());
}

void LobbyHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    if (playerChoosingFaction != nullptr) {
        const std::string name =
            menuScreen->getSelectFactionHUD()->getSelectedFaction().ferun::core::XMLResource::getName();
        const brennix::world::Faction& faction = world.getFactionManager().get(name, true);
        playerChoosingFaction->setFaction(&faction);
        if (playerChoosingFaction->isComputer()) {
            playerChoosingFaction->updateName();
        }
        world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(*playerChoosingFaction, world));
        // A joined machine's choice is the host's to make: it asks, and the host's update settles
        // the seat. On the host nobody hears it.
        if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
            network->getClientListeners().send(brennix::network::SetPlayerFactionMessage(0, &faction));
        }
        playerChoosingFaction = nullptr;
    } else {
        // Back from choosing a faction the talk goes on; any other showing is a lobby anew.
        chatContainer->clear();
    }
    refreshPlayers();
    refreshParameters();
    refreshReadyButton();
    basicParametersButton->getListeners().send(ferun::gui::ComponentClickedMessage(*basicParametersButton));
    const bool host = isHost();
    const bool multiplayer = world.getWorldParameters().multiplayer;
    for (ferun::gui::CheckBox* box : hostCheckBoxes()) {
        box->setEnabled(host);
    }
    for (ferun::gui::CheckBox* box : supplementCheckBoxes) {
        box->setEnabled(host);
    }
    for (const std::unique_ptr<ParameterDropList>& list : parameterDropLists) {
        list->dropList->setEnabled(host);
    }
    restoreDefaultsButton->setEnabled(host);
    gameNameTextBox->setEnabled(host);
    for (ferun::gui::Button* button : {worldSeedCopyButton, worldSeedPasteButton, worldSeedRandomizeButton}) {
        button->setEnabled(host);
    }
    worldSeedTextBox->setEnabled(host);
    addPlayerImage->setVisible(host, true, false);
    // Options that mean something only where other machines take part.
    for (ferun::gui::Container* container :
         {aiControlDisconnectedPlayersContainer, gameVisibilityContainer, mapEditorContainer}) {
        container->setVisible(multiplayer, true, false);
    }
    ferun::distribution::Distribution* distribution = gameGUI.getApplication().getDistribution();
    const bool withPlatforms = multiplayer && distribution != nullptr;
    epicInviteButton->setVisible(withPlatforms && distribution->getEOS().isInitialized(), true, false);
    steamInviteButton->setVisible(withPlatforms && distribution->getSteam().isInitialized(), true, false);
    refreshCodeInviteButton();
    world.getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
    if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().add(*this);
        network->getServerListeners().add(*this);
        engineListeners(*network).add(*this);
    }
}

void LobbyHUD::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component != this) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    world.getListeners().remove(*this);
    world.getPlayerManager().getListeners().remove(*this);
    if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().remove(*this);
        network->getServerListeners().remove(*this);
        engineListeners(*network).remove(*this);
    }
}

void LobbyHUD::onMessage(const ferun::network::CreateMatchmakingLobbyMessage& message)
{
    // Only the master server's link knows the address others see; a peer cannot offer one.
    if (message.senderID == ferun::network::tcp::Client::masterServerSlot) {
        refreshCodeInviteButton();
    }
}

void LobbyHUD::refreshParameters()
{
    const brennix::world::parameter::WorldParameters& parameters = gameGUI.getWorld().getWorldParameters();
    adaptiveTurnTimerCheckBox->setChecked(parameters.adaptiveTurnTimer, false);
    avoidDuplicateRandomFactionsCheckBox->setChecked(parameters.avoidDuplicateRandomFactions, false);
    aiControlDisconnectedPlayersCheckBox->setChecked(parameters.aiControlDisconnectedPlayers, false);
    // A private game is found only through an invitation: its name is shown to nobody.
    constexpr std::uint32_t privateVisibility = 1;
    gameNameContainer->setVisible(parameters.multiplayer &&
                                      parameters.getGameVisibilities().getActiveID() != privateVisibility,
                                  true, false);
    for (std::size_t index = 0; index < supplementNumbers.size(); ++index) {
        const std::string name = "Supplement" + std::to_string(supplementNumbers[index]);
        supplementCheckBoxes[index]->setChecked(parameters.isContentEnabled(name), false);
        supplementContainers[index]->setVisible(isSupplementInstalled(gameGUI.getWorld(), name), true, false);
    }
    boneharrowerCheckBox->setChecked(parameters.isContentEnabled("Boneharrower"), false);
    boneharrowerContainer->setVisible(true, true, false);
    gameNameTextBox->setText(parameters.gameName);
    refreshSteamInviteButton();
    mapEditorCheckBox->setChecked(parameters.multiplayerMapEditor, false);
    for (const std::unique_ptr<ParameterDropList>& list : parameterDropLists) {
        list->showActive();
    }
    questsCheckBox->setChecked(parameters.quests, false);
    simultaneousTurnsCheckBox->setChecked(parameters.simultaneousTurns, false);
    worldSeedTextBox->setText(std::to_string(parameters.seed));
    // The chat is the network game's; a game that is no longer one leaves its page.
    chatButton->setVisible(parameters.multiplayer, true, false);
    if (!parameters.multiplayer && chatContainer->isVisible()) {
        selectTab(*basicParametersButton);
    }
}

void LobbyHUD::refreshPlayers()
{
    brennix::world::World& world = gameGUI.getWorld();
    brennix::world::Player* controlled = world.findControlledPlayer();
    if (controlled != nullptr) {
        controllerContainer->setPlayer(*controlled);
    }
    addPlayerImage->removeFromParent();
    for (std::unique_ptr<PlayerContainer>& row : playerRows) {
        row->removeFromParent();
        gameGUI.addToDeletionQueue(std::move(row));
    }
    playerRows.clear();
    ferun::gui::Container& content = *playersField->getScrollableContent();
    world.getPlayerManager().forEach([&](brennix::world::Player& player) {
        if (player.isNeutral() || &player == controlled) {
            return;
        }
        auto row = std::make_unique<PlayerContainer>(gameGUI);
        row->setPlayer(player);
        content.addChild(*row);
        playerRows.push_back(std::move(row));
    });
    if (playerRows.size() + 1 < maxPlayers) {
        content.addChild(*addPlayerImage);
    }
    chatContainer->refreshDestinations();
}

void LobbyHUD::refreshReadyButton()
{
    const bool multiplayer = gameGUI.getWorld().getWorldParameters().multiplayer;
    const brennix::world::Player* controlled = gameGUI.getWorld().findControlledPlayer();
    // A single player loads from the main menu; in a network game the host takes the joined
    // players along into the save.
    loadButton->setVisible(multiplayer && controlled != nullptr && controlled->isHost(), true, false);
    // The lobby's readiness is the seat's turn-ended flag: the player manager's readiness test
    // reads it, and a game's first turn sets it afresh.
    const char* key = !multiplayer                                        ? "GUI/Start"
                      : controlled != nullptr && controlled->isTurnEnded() ? "GUI/Unready"
                                                                           : "GUI/Ready";
    okButton->getLabel()->setCaption(getCore().getLanguage().get(key, true));
}

void LobbyHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    brennix::world::World& world = gameGUI.getWorld();
    const ferun::gui::Component* component = &message.component;
    if (component == addPlayerImage) {
        addComputerPlayer();
    } else if (component == advancedParametersButton || component == basicParametersButton || component == chatButton) {
        selectTab(*static_cast<ferun::gui::Button*>(&message.component));
    } else if (component == cancelButton) {
        if (world.isAuthoritative()) {
            saveSettings();
        } else {
            // A joined machine leaves the host's game: the connection closes without an error.
            menuScreen->getConnectionController().disconnect();
        }
        chatContainer->clear();
        menuScreen->hideWith(*this, "FadeOutRight");
        if (world::WorldScreen* worldScreen = gameGUI.getWorldScreen()) {
            worldScreen->returnToMenu();
        }
    } else if (component == loadButton) {
        if (LoadGameHUD* loadGameHUD = menuScreen->getLoadGameHUD()) {
            if (world.isAuthoritative()) {
                saveSettings();
            }
            // The load screen comes back here when it is left without loading.
            menuScreen->hideWith(*this, "FadeOutLeft");
            loadGameHUD->setPreviousComponent(this);
            menuScreen->showWith(*loadGameHUD, "FadeInRight");
        }
    } else if (component == okButton) {
        if (world.isAuthoritative()) {
            saveSettings();
        }
        toggleReady();
    } else if (component == restoreDefaultsButton) {
        StatusPanel::Parameters parameters;
        parameters.title = getCore().getLanguage().get("Messages/Warning", true);
        // The question names the settings in the player's language, in the middle of a sentence.
        const std::string settings = boost::locale::to_lower(getText(*this, "Settings/World"), std::locale());
        parameters.text = formatText(getCore().getLanguage().get("Messages/ConfirmRestoreDefaults", true), settings);
        parameters.onOK = [this] { restoreDefaults(); };
        parameters.onCancel = [] {};
        gameGUI.getStatusPanel()->show(parameters);
    } else if (component == worldSeedRandomizeButton) {
        worldSeedTextBox->setText(std::to_string(randomSeed()));
        sendSeedEditEnded();
    } else if (component == worldSeedCopyButton) {
        getVideo().getDisplay().setClipboardString(worldSeedTextBox->getText());
    } else if (component == worldSeedPasteButton) {
        // The clipboard may hold anything: the seed's own reading turns what is no number into a
        // random seed, and a seed is never longer than ten digits.
        constexpr std::size_t longestSeedText = 64;
        const std::string pasted = getVideo().getDisplay().getClipboardString();
        worldSeedTextBox->setText(pasted.size() <= longestSeedText ? pasted : std::to_string(randomSeed()));
        sendSeedEditEnded();
    } else if (component == steamInviteButton) {
        ferun::distribution::Distribution* distribution = gameGUI.getApplication().getDistribution();
        if (distribution != nullptr && distribution->getSteam().isInitialized()) {
            if (ferun::distribution::steam::Matchmaking* matchmaking = distribution->getSteam().getMatchmaking()) {
                matchmaking->showInviteDialog();
            }
        }
    } else if (component == epicInviteButton) {
        ferun::distribution::Distribution* distribution = gameGUI.getApplication().getDistribution();
        if (distribution != nullptr && distribution->getEOS().isInitialized()) {
            if (ferun::distribution::eos::User* user = distribution->getEOS().getUser()) {
                // The friends are the account's: without a login there are none to show yet.
                if (user->isLoggedIn()) {
                    user->showFriendsOverlay();
                } else {
                    user->logInWithWebBrowser();
                }
            }
        }
    } else if (component == codeInviteButton) {
        if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
            const brennix::network::Server& server = network->getGameServer();
            std::uint32_t port = 0;
            parseNumber(world.getConfiguration().get("Network/ListenPort"), port);
            getVideo().getDisplay().setClipboardString(makeInviteCode(
                server.getPublicAddress(), static_cast<std::uint16_t>(std::min<std::uint32_t>(port, 65535)),
                server.getConnectionIDOnRelay()));
        }
    }
}

void LobbyHUD::refreshSteamInviteButton()
{
    ferun::distribution::Distribution* distribution = gameGUI.getApplication().getDistribution();
    if (distribution == nullptr || !distribution->getSteam().isInitialized()) {
        return;
    }
    const ferun::distribution::steam::Matchmaking* matchmaking = distribution->getSteam().getMatchmaking();
    const bool inLobby = matchmaking != nullptr && matchmaking->getLobbyID() != 0;
    steamInviteButton->setEnabled(inLobby);
    steamInviteButton->setHint(
        getText(*this, inLobby ? "GUI/InviteSteamFriendHint" : "GUI/InviteSteamFriendDisabledHint"));
}

void LobbyHUD::sendSeedEditEnded()
{
    worldSeedTextBox->getTextBoxListeners().send(ferun::gui::TextBoxEditEndedMessage(*worldSeedTextBox));
}

void LobbyHUD::refreshCodeInviteButton()
{
    const brennix::network::Network* network = gameGUI.getApplication().getNetwork();
    codeInviteButton->setVisible(gameGUI.getWorld().getWorldParameters().multiplayer && network != nullptr &&
                                     !network->getGameServer().getPublicAddress().empty(),
                                 true, false);
}

std::string LobbyHUD::makeInviteCode(const std::string& address, std::uint16_t port, std::int32_t connectionIDOnRelay)
{
    return ferun::crypto::encodeBase64(address + ":" + std::to_string(port) + ":" + std::to_string(connectionIDOnRelay));
}

void LobbyHUD::onMessage(const ferun::gui::CheckBoxCheckedMessage& message)
{
    brennix::world::parameter::WorldParameters& parameters = gameGUI.getWorld().getWorldParameters();
    const ferun::gui::CheckBox* box = &message.checkBox;
    const bool checked = message.checkBox.isChecked();
    if (box == adaptiveTurnTimerCheckBox) {
        parameters.adaptiveTurnTimer = checked;
    } else if (box == aiControlDisconnectedPlayersCheckBox) {
        parameters.aiControlDisconnectedPlayers = checked;
    } else if (box == mapEditorCheckBox) {
        parameters.multiplayerMapEditor = checked;
    } else if (box == avoidDuplicateRandomFactionsCheckBox) {
        parameters.avoidDuplicateRandomFactions = checked;
    } else if (box == boneharrowerCheckBox) {
        parameters.setContentEnabled("Boneharrower", checked);
    } else if (box == questsCheckBox) {
        parameters.quests = checked;
    } else if (box == simultaneousTurnsCheckBox) {
        parameters.simultaneousTurns = checked;
    }
    for (std::size_t index = 0; index < supplementNumbers.size(); ++index) {
        if (box == supplementCheckBoxes[index]) {
            parameters.setContentEnabled("Supplement" + std::to_string(supplementNumbers[index]), checked);
        }
    }
    sendWorldParametersUpdated();
}

void LobbyHUD::onMessage(const ferun::gui::DropListItemSelectedMessage& message)
{
    for (const std::unique_ptr<ParameterDropList>& list : parameterDropLists) {
        if (list->dropList != &message.dropList) {
            continue;
        }
        list->apply();
        sendWorldParametersUpdated();
        if (message.dropList.getName() == "difficultyDropList") {
            refreshPlayerDifficulties();
        }
        return;
    }
}

void LobbyHUD::onMessage(const ferun::gui::TextBoxEditEndedMessage& message)
{
    if (&message.textBox == gameNameTextBox) {
        gameGUI.getWorld().getWorldParameters().gameName = gameNameTextBox->getText();
        sendWorldParametersUpdated();
        return;
    }
    if (&message.textBox != worldSeedTextBox) {
        return;
    }
    const std::string text = worldSeedTextBox->getText();
    std::uint32_t seed = 0;
    if (!text.empty() && !parseNumber(text, seed)) {
        seed = randomSeed();
    }
    gameGUI.getWorld().getWorldParameters().seed = seed;
    sendWorldParametersUpdated();
}

void LobbyHUD::onMessage(const brennix::world::WorldParametersUpdatedMessage&)
{
    refreshParameters();
    refreshPlayers();
}

void LobbyHUD::onMessage(const brennix::world::PlayerAddedMessage&) { refreshPlayers(); }

void LobbyHUD::onMessage(const brennix::world::PlayerRemovedMessage&)
{
    refreshPlayers();
    startGameIfAllReady();
}

void LobbyHUD::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    refreshPlayers();
    if (message.findEntity() != nullptr && message.findEntity() == gameGUI.getWorld().findControlledPlayer()) {
        refreshReadyButton();
    }
    startGameIfAllReady();
}

void LobbyHUD::onMessage(const brennix::network::ReadyMessage&)
{
    brennix::world::World& world = gameGUI.getWorld();
    if (world.isAuthoritative() &&
        (!world.getWorldParameters().multiplayer || world.getPlayerManager().areHumanPlayersReady())) {
        sendShowLoadScreen();
    }
}

void LobbyHUD::onMessage(const brennix::network::ShowLoadScreenMessage&)
{
    brennix::world::World& world = gameGUI.getWorld();
    menuScreen->setVisible(false, true, true);
    menuScreen->hideWith(*this, "FadeOutRight");
    LoadScreen& loadScreen = *gameGUI.getLoadScreen();
    world.getListeners().add(loadScreen);
    if (world.isAuthoritative()) {
        loadScreen.setCreateWorld(true);
    }
    loadScreen.setVisible(true, true, true);
}

void LobbyHUD::startGameIfAllReady()
{
    brennix::world::World& world = gameGUI.getWorld();
    if (world.isAuthoritative() && world.getWorldParameters().multiplayer &&
        world.getPlayerManager().areHumanPlayersReady()) {
        sendShowLoadScreen();
    }
}

void LobbyHUD::sendShowLoadScreen()
{
    const brennix::network::ShowLoadScreenMessage message(-1);
    if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getServerListeners().send(message);
    } else {
        onMessage(message);
    }
}

void LobbyHUD::toggleReady()
{
    brennix::world::World& world = gameGUI.getWorld();
    if (world.isAuthoritative()) {
        if (brennix::world::Player* controlled = world.findControlledPlayer()) {
            controlled->setTurnEnded(!controlled->isTurnEnded());
            world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(*controlled, world));
        }
    }
    const brennix::network::ReadyMessage message(0);
    if (brennix::network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().send(message);
    } else {
        onMessage(message);
    }
}

void LobbyHUD::sendWorldParametersUpdated()
{
    brennix::world::World& world = gameGUI.getWorld();
    world.getListeners().send(brennix::world::WorldParametersUpdatedMessage(world));
}

void LobbyHUD::setupNewGame()
{
    brennix::world::World& world = gameGUI.getWorld();
    // A seat that was choosing its faction when the lobby was left goes with the world's players.
    playerChoosingFaction = nullptr;
    world.clear(true);
    world.getWorldParameters().loadFromConfiguration();
    world.getWorldParameters().seed = randomSeed();
    const std::string* stored = world.getConfiguration().find("World/Players");
    addPlayers(stored != nullptr ? *stored : std::string());
    boneharrowerCheckBox->setEnabled(true);
    boneharrowerContainer->setVisible(true, true, true);
    for (std::size_t index = 0; index < supplementNumbers.size(); ++index) {
        supplementCheckBoxes[index]->setEnabled(true);
        supplementContainers[index]->setVisible(
            isSupplementInstalled(world, "Supplement" + std::to_string(supplementNumbers[index])), true, true);
    }
    sendWorldParametersUpdated();
}

void LobbyHUD::setupIntroductionGame()
{
    brennix::world::World& world = gameGUI.getWorld();
    // A seat that was choosing its faction when the lobby was left goes with the world's players.
    playerChoosingFaction = nullptr;
    world.clear(true);
    brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.loadFromConfiguration();
    parameters.setContentEnabled("Boneharrower", false);
    for (const int number : {1, 4, 6, 8, 10, 12}) {
        parameters.setContentEnabled("Supplement" + std::to_string(number), true);
    }
    parameters.quests = false;
    parameters.seed = randomSeed();
    parameters.getSizes().setActiveByID(0);
    parameters.getModifierOptions("landMasses").setActiveByID(3);
    parameters.getModifierOptions("wildlifeDensities").setActiveByID(0);
    sendWorldParametersUpdated();
    addPlayers("Porvin Blue,2,Halvorenites,0,Sulvarite Glow,0,Ossurns,0");
    ferun::core::Configuration& configuration = world.getConfiguration();
    configuration.setBool("General/ShowTips", true);
    brennix::gui::tip::resetShownTips(configuration);
}

bool LobbyHUD::readPlayerList(const std::string& list, std::vector<std::string>& fields)
{
    fields.clear();
    using Tokenizer = boost::tokenizer<boost::escaped_list_separator<char>>;
    try {
        const Tokenizer tokens(list, boost::escaped_list_separator<char>('\\', ',', '"'));
        fields.assign(tokens.begin(), tokens.end());
    } catch (const boost::escaped_list_error&) {
        fields.clear();
        return false;
    }
    return true;
}

std::string LobbyHUD::writePlayerList(const std::vector<std::vector<std::string>>& groups)
{
    std::string list;
    for (const std::vector<std::string>& group : groups) {
        for (const std::string& field : group) {
            list += escapeField(field) + ",";
        }
    }
    if (!list.empty()) {
        list.pop_back();
    }
    return list;
}

void LobbyHUD::addPlayers(const std::string& list)
{
    brennix::world::World& world = gameGUI.getWorld();
    // The stored list may be hand-edited: it is checked whole before any seat is made, and one
    // that does not read falls back to the default seats.
    std::vector<std::string> fields;
    bool valid = readPlayerList(list, fields) && !fields.empty() && fields.size() % 4 == 0;
    for (std::size_t index = 0; valid && index < fields.size(); index += 4) {
        std::uint32_t number = 0;
        valid = parseNumber(fields[index + 1], number) && parseNumber(fields[index + 3], number) &&
                number <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (!valid) {
        FERUN_LOG_WARNING("The player list \"" + list + "\" does not read; the default players are taken.");
        readPlayerList(defaultPlayers, fields);
    }
    brennix::world::PlayerManager& players = world.getPlayerManager();
    const brennix::world::FactionManager& factions = world.getFactionManager();
    ferun::core::Language& language = getCore().getLanguage();
    for (std::size_t index = 0; index + 4 <= fields.size(); index += 4) {
        const bool first = players.getAll().empty();
        auto made = std::make_unique<brennix::world::Player>(world);
        brennix::world::Player& player = *players.add(std::move(made));
        if (first) {
            // Bound as the host bounds every seat's name.
            std::string name = world.getConfiguration().find("General/UserName") != nullptr
                                   ? brennix::network::PlayerName::bound(*world.getConfiguration().find("General/UserName"))
                                   : std::string();
            player.setName(name.empty() ? language.get("GUI/You", true) : name);
            player.setHost(true);
            player.setHuman(true);
            world.setControlledPlayer(&player);
        } else {
            player.setComputer(true);
            player.updateTurnGroup();
        }
        const std::string& colorName = fields[index];
        const auto& colors = factions.getColors();
        const auto color = std::find_if(colors.begin(), colors.end(),
                                        [&colorName](const auto& entry) { return entry.name == colorName; });
        const brennix::world::FactionManager::Color chosen =
            color != colors.end() ? *color : players.getAvailableColor(player);
        player.setColor(chosen.color);
        player.setColorName(chosen.name);
        std::uint32_t number = 0;
        parseNumber(fields[index + 1], number);
        player.setDifficulty(number);
        // Only a faction the lobby's own lists offer takes a seat: one the data hold but nobody
        // may play has no start to give, and the world's making would find no place for it.
        const brennix::world::Faction* faction = factions.find(fields[index + 2]);
        const bool offered = faction != nullptr && faction->isSeatChoice();
        player.setFaction(offered ? faction : &factions.get("Random", true));
        if (!first) {
            player.updateName();
        }
        parseNumber(fields[index + 3], number);
        player.setTeam(static_cast<std::int32_t>(number));
        players.getListeners().send(brennix::world::PlayerAddedMessage(player, world));
    }
}

void LobbyHUD::saveSettings()
{
    brennix::world::World& world = gameGUI.getWorld();
    ferun::core::Configuration& configuration = world.getConfiguration();
    configuration.setBool("World/AIControlDisconnectedPlayers", aiControlDisconnectedPlayersCheckBox->isChecked());
    configuration.setBool("World/AdaptiveTurnTimer", adaptiveTurnTimerCheckBox->isChecked());
    configuration.setBool("World/AvoidDuplicateRandomFactions", avoidDuplicateRandomFactionsCheckBox->isChecked());
    // The name as typed, even while its edit has not ended.
    configuration.set("World/GameName", gameNameTextBox->getText());
    configuration.setBool("World/Boneharrower", boneharrowerCheckBox->isChecked());
    configuration.setBool("World/MultiplayerMapEditor", mapEditorCheckBox->isChecked());
    for (const std::unique_ptr<ParameterDropList>& list : parameterDropLists) {
        list->store();
    }
    std::vector<std::vector<std::string>> groups;
    world.getPlayerManager().forEach([&groups](const brennix::world::Player& player) {
        const brennix::world::Faction* faction = player.findFaction();
        groups.push_back({player.getColorName(), std::to_string(player.getDifficulty()),
                          faction != nullptr ? faction->ferun::core::XMLResource::getName() : "Random",
                          std::to_string(player.getTeam())});
    });
    configuration.set("World/Players", writePlayerList(groups));
    configuration.setBool("World/Quests", questsCheckBox->isChecked());
    configuration.setBool("World/SimultaneousTurns", simultaneousTurnsCheckBox->isChecked());
    for (std::size_t index = 0; index < supplementNumbers.size(); ++index) {
        configuration.setBool("World/Supplement" + std::to_string(supplementNumbers[index]),
                              supplementCheckBoxes[index]->isChecked());
    }
    configuration.save();
}

void LobbyHUD::restoreDefaults()
{
    brennix::world::World& world = gameGUI.getWorld();
    ferun::distribution::Distribution* distribution = gameGUI.getApplication().getDistribution();
    if (distribution == nullptr) {
        FERUN_LOG_WARNING("No defaults to restore without the distribution.");
        return;
    }
    brennix::Application::setWorldDefaults(world.getConfiguration(), *distribution, true);
    if (world.getWorldParameters().multiplayer) {
        world.getWorldParameters().loadFromConfiguration();
        refreshPlayerDifficulties();
        sendWorldParametersUpdated();
    } else {
        setupNewGame();
    }
}

void LobbyHUD::refreshPlayerDifficulties()
{
    brennix::world::World& world = gameGUI.getWorld();
    const std::uint32_t active = world.getWorldParameters().getDifficulties().getActiveID();
    world.getPlayerManager().forEach([&world, active](brennix::world::Player& player) {
        player.setDifficulty(player.isComputer() ? active : 2);
        world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(player, world));
    });
}

void LobbyHUD::addComputerPlayer()
{
    brennix::world::World& world = gameGUI.getWorld();
    brennix::world::PlayerManager& players = world.getPlayerManager();
    const brennix::world::FactionManager& factions = world.getFactionManager();
    auto made = std::make_unique<brennix::world::Player>(world, &factions.get("Random", true));
    made->setName(getCore().getLanguage().get("GUI/AI", true));
    brennix::world::Player& player =
        *players.add(std::move(made), static_cast<std::uint32_t>(players.getAllocatedSize()));
    const brennix::world::FactionManager::Color color = players.getAvailableColor(player);
    player.setColor(color.color);
    player.setColorName(color.name);
    player.setComputer(true);
    player.updateTurnGroup();
    const std::uint32_t active = world.getWorldParameters().getDifficulties().getActiveID();
    player.setDifficulty(active);
    players.getListeners().send(brennix::world::PlayerAddedMessage(player, world));
}

} // namespace brennix::gui::menu
