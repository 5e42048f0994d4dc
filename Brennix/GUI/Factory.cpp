#include "Brennix/GUI/Factory.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/PlayerStatusContainer.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Menu/CreditsHUD.h"
#include "Brennix/GUI/Menu/DirectConnectHUD.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/PatchNotesHUD.h"
#include "Brennix/GUI/Menu/PlayerContainer.h"
#include "Brennix/GUI/Menu/PlayerContainerDropList.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/BattlePanel.h"
#include "Brennix/GUI/World/Chart.h"
#include "Brennix/GUI/World/CargoPanel.h"
#include "Brennix/GUI/World/CityActionsPanel.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/CityNameContainer.h"
#include "Brennix/GUI/World/CityResourcesPanel.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/DebugPanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/ForceEndTurnButton.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/ItemsPanel.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/PlayerActionsPanel.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/QuestList.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/ResearchingTechnologyContainer.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/SelectionPortrait.h"
#include "Brennix/GUI/World/UnclaimedItemsPanel.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/GUI/World/MinimapPanel.h"
#include "Brennix/GUI/World/MixerPanel.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/LabeledListItem.h"

namespace brennix::gui {

Factory::Factory(GUI& gui) : ferun::gui::Factory(gui), gui(gui) {}

Factory::~Factory() = default;

template <typename T>
void Factory::add(const std::string& name)
{
    registerCreator(name, std::make_unique<Creator<T>>(gui));
}

// The blueprint is looked up once: every component of the name shares it.
template <typename T>
void Factory::addWithBlueprint(const std::string& name, const std::string& blueprintName)
{
    // Data without the blueprint (a broken installation) still starts: the buttons are plain.
    registerCreator(name, std::make_unique<ferun::gui::Factory::CreatorWithBlueprint<T>>(
                              gui.getBlueprintManager().find(blueprintName)));
}

void Factory::registerCreators()
{
    ferun::gui::Factory::registerCreators();
    addWithBlueprint<ferun::gui::Button>("cancelButton", "CancelButton");
    addWithBlueprint<ferun::gui::Button>("emphasizedButton", "EmphasizedButton");
    add<menu::CinematicScreen>("menu:cinematicScreen");
    add<menu::CreditsHUD>("menu:creditsHUD");
    add<menu::DirectConnectHUD>("menu:directConnectHUD");
    add<menu::ExtraHUD>("menu:extraHUD");
    add<menu::LobbyHUD>("menu:lobbyHUD");
    add<menu::MainMenuHUD>("menu:mainMenuHUD");
    add<menu::MenuScreen>("menu:menuScreen");
    add<menu::ModsHUD>("menu:modsHUD");
    add<menu::MultiplayerHUD>("menu:multiplayerHUD");
    add<menu::PatchNotesHUD>("menu:patchNotesHUD");
    add<menu::PlayerContainer>("menu:playerContainer");
    add<menu::PlayerContainerDropList>("menu:playerContainerDropList");
    add<menu::SelectFactionHUD>("menu:selectFactionHUD");
    addWithBlueprint<ferun::gui::Button>("navigationButton", "NavigationButton");
    addWithBlueprint<ferun::gui::LabeledListItem>("navigationListItem", "NavigationListItem");
    addWithBlueprint<ferun::gui::Button>("navigationOKButton", "NavigationOKButton");
    addWithBlueprint<ferun::gui::Button>("okButton", "OKButton");
    add<LoadGameHUD>("loadGameHUD");
    add<SaveGameHUD>("saveGameHUD");
    add<SettingsHUD>("settingsHUD");
    add<ChatContainer>("chatContainer");
    add<PlayerStatusContainer>("playerStatusContainer");
    add<StatusPanel>("statusPanel");
    add<world::ActionButton>("world:actionButton");
    add<world::BattlePanel>("world:battlePanel");
    add<world::CargoPanel>("world:cargoPanel");
    add<world::CityActionsPanel>("world:cityActionsPanel");
    add<world::CityBuildingsPanel>("world:cityBuildingsPanel");
    add<world::CityNameContainer>("world:cityNameContainer");
    add<world::CityResourcesPanel>("world:cityResourcesPanel");
    add<world::CompendiumHUD>("world:compendiumHUD");
    add<world::EndTurnButton>("world:endTurnButton");
    add<world::ForceEndTurnButton>("world:forceEndTurnButton");
    add<world::ItemShopHUD>("world:itemShopHUD");
    add<world::ItemsPanel>("world:itemsPanel");
    add<world::NotificationList>("world:notificationList");
    add<world::Overlay>("world:overlay");
    add<world::MenuHUD>("world:menuHUD");
    add<world::OverlayContainer>("world:overlayContainer");
    add<world::PlayerActionsPanel>("world:playerActionsPanel");
    add<world::QuestHUD>("world:questHUD");
    add<world::QuestList>("world:questList");
    add<world::ReportPanel>("world:reportPanel");
    add<world::ResearchHUD>("world:researchHUD");
    add<world::ResearchingTechnologyContainer>("world:researchingTechnologyContainer");
    add<world::SelectionPanel>("world:selectionPanel");
    add<world::SelectionPortrait>("world:selectionPortrait");
    add<world::UnclaimedItemsPanel>("world:unclaimedItemsPanel");
    addWithBlueprint<ferun::gui::Button>("world:shadowedButton", "ShadowedButton");
    addWithBlueprint<ferun::gui::Button>("world:shadowedEmphasizedButton", "ShadowedEmphasizedButton");
    // The statistics, the panel and its chart, and the developer's panel.
    add<world::Chart>("chart");
    add<world::StatsPanel>("world:statsPanel");
    add<world::DebugPanel>("world:debugPanel");
    add<world::TipPanel>("tipPanel");
    add<world::TopBar>("world:topBar");
    add<world::WorldHUD>("world:worldHUD");
    add<world::WorldScreen>("world:worldScreen");
    // The map's tools.
    add<world::MinimapPanel>("world:minimapPanel");
    add<world::MixerPanel>("world:mixerPanel");
}

} // namespace brennix::gui
