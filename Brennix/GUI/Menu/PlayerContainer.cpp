#include "Brennix/GUI/Menu/PlayerContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/PlayerStatusContainer.h"
#include "Brennix/GUI/Menu/ColorListItem.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/Application.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/PlayerName.h"
#include "Brennix/Network/SetPlayerColorMessage.h"
#include "Brennix/Network/SetPlayerDifficultyMessage.h"
#include "Brennix/Network/SetPlayerFactionMessage.h"
#include "Brennix/Network/SetPlayerNameMessage.h"
#include "Brennix/Network/SetPlayerTeamMessage.h"
#include "Brennix/World/Parameter/Options.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/GUI/TextBox.h"

#include <cstdint>
#include <limits>

namespace brennix::gui::menu {

namespace {

std::string factionText(const brennix::world::Faction& faction)
{
    return faction.getIconText(20, "") + " " + faction.getLocalizedName();
}

// A seat's change as this machine's game client sends it to the host (it goes nowhere while
// the client has no host).
template <typename M>
void sendSeatChangeToHost(GUI& gui, const M& message)
{
    if (brennix::network::Network* network = gui.getApplication().getNetwork()) {
        network->getClientListeners().send(message);
    }
}

} // namespace

PlayerContainer::PlayerContainer(GUI& gui) : ferun::gui::ContentContainer(gui), gameGUI(gui)
{
    registerComponent("colorContainer", colorContainer);
    registerComponent("colorDropList", colorDropList);
    registerComponent("difficultyDropList", difficultyDropList);
    registerComponent("factionDropList", factionDropList);
    registerComponent("factionImage", factionImage);
    registerComponent("nameTextBox", nameTextBox);
    registerComponent("playerStatusContainer", playerStatusContainer);
    registerComponent("selectFactionContainer", selectFactionContainer);
    registerComponent("teamDropList", teamDropList);
    setBlueprint(&gui.getBlueprintManager().get("Menu/PlayerContainer", true));
}

PlayerContainer::~PlayerContainer() = default;

void PlayerContainer::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    for (ferun::gui::DropList* list : {colorDropList, difficultyDropList, factionDropList, teamDropList}) {
        list->getDropListListeners().add(*this);
    }
    nameTextBox->getTextBoxListeners().add(*this);
    factionImage->setInteractive(false);
    selectFactionContainer->setHandleSelf(true);
    selectFactionContainer->getListeners().add(*this);
}

bool PlayerContainer::isEditable(const brennix::world::Player& next) const
{
    const brennix::world::World& world = gameGUI.getWorld();
    const brennix::world::Player* controlled = world.findControlledPlayer();
    return !world.getWorldParameters().multiplayer || &next == controlled ||
           (controlled != nullptr && controlled->isHost() && !next.isHuman());
}

void PlayerContainer::setPlayer(brennix::world::Player& next)
{
    player = nullptr;
    brennix::world::World& world = gameGUI.getWorld();
    const bool spectator = next.isSpectator();
    const bool editable = isEditable(next);
    const brennix::world::Faction& faction = next.getFaction();
    factionImage->setTexture(faction.getImage() + (next.isControlledPlayer() ? "" : "Small"));

    const std::string name = escapeMarkup(next.getName());
    nameTextBox->setInteractive(editable);
    nameTextBox->setHint(editable ? "<string name='GUI/RenameHint'/><br/><br/>" + name : name);
    nameTextBox->setText(next.getName());

    factionDropList->clear();
    for (const brennix::world::Faction* entry : world.getFactionManager().getAll()) {
        // The neutral player's faction is the wilds': no seat plays it.
        if (!entry->isSeatChoice()) {
            continue;
        }
        auto item = std::make_unique<ferun::gui::LabeledListItem>(gameGUI);
        item->setName(entry->ferun::core::XMLResource::getName());
        item->getLabel()->setStyle("<style name='ShadowedHeading'/>");
        item->getLabel()->setCaption(factionText(*entry));
        item->setHint("<string name='GUI/QuickSelectFactionHint'/><br/><br/>" + factionText(*entry) + ": " +
                      entry->getShortFlavor());
        factionDropList->addItem(std::move(item));
    }
    factionDropList->selectItem(faction.ferun::core::XMLResource::getName(), false);
    factionDropList->setInteractive(editable);

    colorDropList->clear();
    auto random = std::make_unique<ColorListItem>(gameGUI);
    random->setColor({}, ferun::core::Vector(-1, -1, -1, -1), editable);
    ferun::gui::ListItem* randomItem = random.get();
    colorDropList->addItem(std::move(random));
    colorDropList->selectItem(randomItem, false);
    const ferun::core::Vector& color = next.getColor();
    for (const brennix::world::FactionManager::Color& entry :
         world.getPlayerManager().getAvailableColors(&next, std::numeric_limits<std::uint32_t>::max())) {
        auto item = std::make_unique<ColorListItem>(gameGUI);
        item->setColor(entry.name, entry.color, editable);
        ferun::gui::ListItem* added = item.get();
        colorDropList->addItem(std::move(item));
        if (entry.color.x == color.x && entry.color.y == color.y && entry.color.z == color.z &&
            entry.color.w == color.w) {
            colorDropList->selectItem(added, false);
        }
    }
    colorDropList->getLabel()->setCaption("<icon texture='Icons/Color' height='20'/>");
    if (ferun::gui::Surface* surface = colorContainer->getSurface()) {
        surface->setColor(ferun::core::Color(color.x, color.y, color.z, 0.75f));
    }
    colorDropList->setEnabled(editable);

    selectFactionContainer->setHint("<string name='GUI/SelectFactionHint'/><br/><br/>" + factionText(faction) + ": " +
                                    faction.getShortFlavor());
    selectFactionContainer->setInteractive(editable);

    refreshDifficulties(next);
    difficultyDropList->setInteractive(editable && !spectator);
    // A team the list does not hold (a hand-edited setting) selects nothing.
    const auto team = static_cast<std::uint32_t>(next.getTeam());
    if (next.getTeam() >= 0 && team < teamDropList->getList()->getItemCount()) {
        teamDropList->selectItem(team, false);
    } else {
        teamDropList->selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    }
    teamDropList->setInteractive(editable);
    playerStatusContainer->setPlayer(&next);
    player = &next;
}

void PlayerContainer::refreshDifficulties(brennix::world::Player& next)
{
    difficultyDropList->clear();
    if (next.isSpectator()) {
        return;
    }
    const auto& options = gameGUI.getWorld().getWorldParameters().getDifficulties().getOptions();
    for (std::uint32_t id = 0; id < options.size(); ++id) {
        auto item = std::make_unique<ferun::gui::LabeledListItem>(gameGUI);
        item->setName(std::to_string(id));
        item->getLabel()->setStyle("<style name='ShadowedHeading'/>");
        item->getLabel()->setCaption("<icon texture='Icons/Difficulty" + std::to_string(id) + "' height='20'/> " +
                                     options[id].getFactionLabel(next.getFaction()));
        item->setHint("<string name='GUI/SelectDifficultyHint'/><br/><br/>" + options[id].getFactionHint(next.getFaction()));
        difficultyDropList->addItem(std::move(item));
    }
    if (next.getDifficulty() < options.size()) {
        difficultyDropList->selectItem(next.getDifficulty(), false);
    }
}

void PlayerContainer::sendUpdated()
{
    brennix::world::World& world = gameGUI.getWorld();
    world.getPlayerManager().getListeners().send(brennix::world::PlayerUpdatedMessage(*player, world));
}

void PlayerContainer::onMessage(const ferun::gui::DropListItemSelectedMessage& message)
{
    if (player == nullptr) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    // A joined machine asks the host, whose player update refreshes the row; an authoritative
    // world changes its player at once.
    const bool authoritative = world.isAuthoritative();
    std::uint32_t number = 0;
    const std::string& name = message.item.getName();
    if (&message.dropList == colorDropList) {
        const auto* item = dynamic_cast<const ColorListItem*>(&message.item);
        if (item == nullptr) {
            return;
        }
        if (!authoritative) {
            sendSeatChangeToHost(gameGUI, brennix::network::SetPlayerColorMessage(0, item->getColorName()));
            return;
        }
        player->setColor(item->getColor());
        player->setColorName(item->getColorName());
    } else if (&message.dropList == difficultyDropList) {
        if (!brennix::world::parameter::Options<brennix::world::parameter::Difficulty>::parseIndex(name, number)) {
            return;
        }
        if (!authoritative) {
            sendSeatChangeToHost(gameGUI, brennix::network::SetPlayerDifficultyMessage(0, number));
            return;
        }
        player->setDifficulty(number);
    } else if (&message.dropList == factionDropList) {
        const brennix::world::Faction& faction = world.getFactionManager().get(name, true);
        if (!authoritative) {
            sendSeatChangeToHost(gameGUI, brennix::network::SetPlayerFactionMessage(0, &faction));
            return;
        }
        player->setFaction(&faction);
        if (player->isComputer()) {
            player->updateName();
        }
    } else if (&message.dropList == teamDropList) {
        if (!brennix::world::parameter::Options<brennix::world::parameter::Difficulty>::parseIndex(name, number) ||
            number > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            return;
        }
        if (!authoritative) {
            sendSeatChangeToHost(gameGUI, brennix::network::SetPlayerTeamMessage(0, static_cast<std::int32_t>(number)));
            return;
        }
        player->setTeam(static_cast<std::int32_t>(number));
    } else {
        return;
    }
    sendUpdated();
}

void PlayerContainer::onMessage(const ferun::gui::TextBoxEditEndedMessage& message)
{
    if (player == nullptr || &message.textBox != nameTextBox) {
        return;
    }
    std::string name = brennix::network::PlayerName::bound(nameTextBox->getText());
    if (name.empty()) {
        name = getCore().getLanguage().get("GUI/Player", true) + " " + std::to_string(player->getID());
    }
    player->setName(name);
    brennix::world::Player& changed = *player;
    sendUpdated();
    // The host names the seat of a joined machine; on the host nobody hears it.
    sendSeatChangeToHost(gameGUI, brennix::network::SetPlayerNameMessage(0, name));
    if (changed.isControlledPlayer()) {
        ferun::core::Configuration& configuration = getCore().getConfiguration();
        configuration.set("General/UserName", name);
        configuration.save();
    }
}

void PlayerContainer::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (player == nullptr || &message.component != selectFactionContainer) {
        return;
    }
    MenuScreen& menu = *gameGUI.getMenuScreen();
    LobbyHUD& lobby = *menu.getLobbyHUD();
    lobby.playerChoosingFaction = player;
    menu.getSelectFactionHUD()->setSelectedFaction(&player->getFaction());
    menu.hideWith(lobby, "FadeOutLeft");
    menu.getSelectFactionHUD()->setVisible(true, true, true);
}

void PlayerContainer::onMessage(const ferun::gui::ComponentHoveredMessage& message)
{
    if (&message.component == selectFactionContainer) {
        selectFactionContainer->setHighlighted(true);
    }
}

void PlayerContainer::onMessage(const ferun::gui::ComponentUnhoveredMessage& message)
{
    if (&message.component == selectFactionContainer) {
        selectFactionContainer->setHighlighted(false);
    }
}

} // namespace brennix::gui::menu
