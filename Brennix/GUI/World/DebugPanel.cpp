#include "Brennix/GUI/World/DebugPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/TextBox.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

std::string debugTypeName(const ferun::core::XMLResource& type) { return type.getName(); }

// One entry of a drop list: its name the commands' key, its label the mark-up shown.
void addDebugEntry(ferun::gui::DropList& list, const std::string& name, const std::string& label)
{
    auto item = std::make_unique<ferun::gui::LabeledListItem>(list.getGUI());
    item->setName(name);
    item->getLabel()->setCaption(ferun::core::UTF32String(label));
    list.addItem(std::move(item));
}

// The faction of a type's name (the text before its first "/"), when one of that name exists.
const bw::Faction* findTypeFaction(const bw::World& world, const std::string& typeName)
{
    const std::size_t slash = typeName.find('/');
    return slash == std::string::npos ? nullptr : world.getFactionManager().find(typeName.substr(0, slash));
}

} // namespace

DebugPanel::DebugPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "debugPanel");
    registerComponent("addBuildingButton", addBuildingButton);
    registerComponent("addFeatureButton", addFeatureButton);
    registerComponent("addItemButton", addItemButton);
    registerComponent("addResourceButton", addResourceButton);
    registerComponent("addUnitButton", addUnitButton);
    registerComponent("addUpgradeButton", addUpgradeButton);
    registerComponent("buildGroundButton", buildGroundButton);
    registerComponent("buildingDropList", buildingDropList);
    registerComponent("cooldownButton", cooldownButton);
    registerComponent("completeActionButton", completeActionButton);
    registerComponent("completeObjectiveButton", completeObjectiveButton);
    registerComponent("damageButton", damageButton);
    registerComponent("dieButton", dieButton);
    registerComponent("factionDropList", factionDropList);
    registerComponent("featureDropList", featureDropList);
    registerComponent("fogOfWarButton", fogOfWarButton);
    registerComponent("healButton", healButton);
    registerComponent("itemDropList", itemDropList);
    registerComponent("levelButton", levelButton);
    registerComponent("lowerGroundButton", lowerGroundButton);
    registerComponent("movementButton", movementButton);
    registerComponent("playerDropList", playerDropList);
    registerComponent("questDropList", questDropList);
    registerComponent("raiseGroundButton", raiseGroundButton);
    registerComponent("removeFeatureButton", removeFeatureButton);
    registerComponent("resourceAmountTextBox", resourceAmountTextBox);
    registerComponent("resourceDropList", resourceDropList);
    registerComponent("setFactionButton", setFactionButton);
    registerComponent("startQuestButton", startQuestButton);
    registerComponent("toggleAIButton", toggleAIButton);
    registerComponent("unitDropList", unitDropList);
    registerComponent("upgradeDropList", upgradeDropList);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/DebugPanel", true));
    bw::World& world = worldHUD.getWorld();
    world.getListeners().add(*this);
    world.getQuestManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
    worldHUD.getWorldScreen().getSelectionController().getSelectionListeners().add(*this);
    ferun::gui::Panel::setVisible(getCore().getConfiguration().getBool("General/Debug") && isAllowed(), false, false);
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

DebugPanel::~DebugPanel()
{
    bw::World& world = worldHUD.getWorld();
    world.getUnitManager().getListeners().remove(*this);
    world.getQuestManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

void DebugPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    fillLists();
    resourceDropList->selectItem("all", true);
    for (ferun::gui::Button* button :
         {addBuildingButton, addFeatureButton, addItemButton, addResourceButton, addUnitButton, addUpgradeButton,
          buildGroundButton, cooldownButton, completeActionButton, completeObjectiveButton, damageButton, dieButton,
          fogOfWarButton, healButton, levelButton, lowerGroundButton, movementButton, raiseGroundButton,
          removeFeatureButton, setFactionButton, startQuestButton, toggleAIButton}) {
        button->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    }
    playerDropList->getDropListListeners().add(*this);
    questDropList->getDropListListeners().add(*this);
    refreshPlayerList();
    updateButtons();
}

bool DebugPanel::isAllowed() const
{
    const bw::parameter::WorldParameters& parameters = worldHUD.getWorld().getWorldParameters();
    return !parameters.multiplayer || parameters.multiplayerMapEditor;
}

void DebugPanel::setVisible(bool value, bool notify, bool withEffects)
{
    if (!isAllowed()) {
        ferun::gui::Panel::setVisible(false, notify, withEffects);
        return;
    }
    const bool showing = value && !isVisible();
    ferun::gui::Panel::setVisible(value, notify, withEffects);
    if (showing && notify && worldHUD.getWorld().isGameLoaded()) {
        worldHUD.disableAchievements();
    }
}

void DebugPanel::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        ferun::core::Configuration& configuration = getCore().getConfiguration();
        configuration.setBool("General/Debug", true);
        configuration.save();
    }
}

void DebugPanel::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component == this) {
        ferun::core::Configuration& configuration = getCore().getConfiguration();
        configuration.setBool("General/Debug", false);
        configuration.save();
    }
}

void DebugPanel::fillLists()
{
    const bw::World& world = worldHUD.getWorld();
    std::uint32_t unitIndex = 0;
    for (std::uint32_t index = 0; index < unitDropList->getList()->getItemCount(); ++index) {
        if (&unitDropList->getList()->getItem(index) == unitDropList->getSelectedItem()) {
            unitIndex = index;
        }
    }
    for (ferun::gui::DropList* list :
         {buildingDropList, factionDropList, featureDropList, itemDropList, unitDropList, upgradeDropList}) {
        list->clear();
    }
    for (const bw::Faction* faction : world.getFactionManager().getAll()) {
        if (faction != nullptr) {
            addDebugEntry(*factionDropList, debugTypeName(*faction), faction->getLocalizedName());
        }
    }
    for (const bw::BuildingType* type : world.getBuildingTypeManager().getAll()) {
        const bw::Faction* faction = type != nullptr ? findTypeFaction(world, debugTypeName(*type)) : nullptr;
        if (faction != nullptr) {
            addDebugEntry(*buildingDropList, "AddBuilding/" + debugTypeName(*type),
                          faction->getIconText(20, "1 1 1 1") + " " + type->getLocalizedName());
        }
    }
    for (const bw::FeatureType* type : world.getFeatureTypeManager().getAll()) {
        if (type != nullptr) {
            addDebugEntry(*featureDropList, "AddFeature/" + debugTypeName(*type), type->getLocalizedName());
        }
    }
    for (const bw::ItemType* type : world.getItemTypeManager().getAll()) {
        if (type != nullptr) {
            addDebugEntry(*itemDropList, debugTypeName(*type), type->getLocalizedName());
        }
    }
    for (const bw::UnitType* type : world.getUnitTypeManager().getAll()) {
        const bw::Faction* faction = type != nullptr ? findTypeFaction(world, debugTypeName(*type)) : nullptr;
        if (faction != nullptr) {
            addDebugEntry(*unitDropList, "AddUnit/" + debugTypeName(*type),
                          faction->getIconText(20, "1 1 1 1") + " " + type->getLocalizedName());
        }
    }
    for (const bw::Faction* faction : world.getFactionManager().getAll()) {
        if (faction != nullptr) {
            addDebugEntry(*upgradeDropList, debugTypeName(*faction) + "/All", faction->getIconText(20, "1 1 1 1") + " All");
        }
    }
    for (const bw::Upgrade* upgrade : world.getUpgradeManager().getAll()) {
        const bw::Faction* faction = upgrade != nullptr ? findTypeFaction(world, debugTypeName(*upgrade)) : nullptr;
        if (faction != nullptr) {
            addDebugEntry(*upgradeDropList, debugTypeName(*upgrade),
                          faction->getIconText(20, "1 1 1 1") + " " + upgrade->getLocalizedName());
        }
    }
    for (ferun::gui::DropList* list : {buildingDropList, featureDropList, itemDropList}) {
        if (list->getList()->getItemCount() != 0) {
            list->selectItem(0u, true);
        }
    }
    // The unit list keeps its place.
    if (unitIndex < unitDropList->getList()->getItemCount()) {
        unitDropList->selectItem(unitIndex, true);
    }
}

void DebugPanel::refreshPlayerList()
{
    bw::World& world = worldHUD.getWorld();
    if (!world.isGameLoaded()) {
        return;
    }
    playerDropList->clear();
    world.getPlayerManager().forEach([this](const bw::Player& player) {
        const ferun::core::Vector& color = player.getDisplayColor();
        const std::string id = std::to_string(player.getID());
        addDebugEntry(*playerDropList, id,
                      "<style color='" + ferun::core::Color(color.x, color.y, color.z, color.w).toString() + "'/>" + id +
                          "<style color='Default'/> " + ferun::core::XMLParser::escape(player.getName()));
    });
    if (const bw::Player* controlled = world.findControlledPlayer()) {
        playerDropList->selectItem(std::to_string(controlled->getID()), true);
    }
}

bw::Player* DebugPanel::findSelectedPlayer() const
{
    const ferun::gui::ListItem* item = playerDropList->getSelectedItem();
    if (item == nullptr) {
        return nullptr;
    }
    std::uint32_t id = 0;
    const std::string& name = item->getName();
    if (std::from_chars(name.data(), name.data() + name.size(), id).ec != std::errc()) {
        return nullptr;
    }
    return worldHUD.getWorld().getPlayerManager().find(id);
}

void DebugPanel::onMessage(const ferun::gui::DropListItemSelectedMessage& message)
{
    if (&message.dropList != playerDropList) {
        return;
    }
    worldHUD.getWorldScreen().getSelectionController().cancelTargetSelection();
    if (const bw::Player* player = findSelectedPlayer(); player != nullptr && player->findFaction() != nullptr) {
        const std::string faction = debugTypeName(player->getFaction());
        factionDropList->selectItem(faction, true);
        upgradeDropList->selectItem(faction + "/All", true);
        refreshQuestList(*player);
    }
}

void DebugPanel::refreshQuestList(const bw::Player& player)
{
    questDropList->clear();
    const std::vector<const bw::quest::Quest*>& quests = player.getFaction().getQuests();
    for (std::size_t index = 0; index < quests.size(); ++index) {
        addDebugEntry(*questDropList, std::to_string(index), quests[index]->getName());
    }
    if (!quests.empty()) {
        questDropList->selectItem(0u, true);
    }
}

std::optional<double> DebugPanel::parseAmount(const std::string& text)
{
    if (text.empty()) {
        return 0.0;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void DebugPanel::addResource(bw::Player& player)
{
    const std::optional<double> amount = parseAmount(resourceAmountTextBox->getText());
    if (!amount) {
        worldHUD.getWorldScreen().showMessage(getText(*this, "Messages/DebugAmountNotANumber"));
        return;
    }
    const ferun::gui::ListItem* entry = resourceDropList->getSelectedItem();
    const std::string resource = entry != nullptr ? entry->getName() : "all";
    bw::resource::PlayerResources& stock = player.getResources();
    using Getter = double (bw::resource::PlayerResources::*)() const;
    using Setter = void (bw::resource::PlayerResources::*)(double, bool);
    struct Stock {
        const char* name;
        Getter get;
        Setter set;
        bool inAll;
    };
    static const Stock stocks[] = {
        {"biomass", &bw::resource::PlayerResources::getBiomass, &bw::resource::PlayerResources::setBiomass, true},
        {"energy", &bw::resource::PlayerResources::getEnergy, &bw::resource::PlayerResources::setEnergy, true},
        {"food", &bw::resource::PlayerResources::getFood, &bw::resource::PlayerResources::setFood, true},
        {"influence", &bw::resource::PlayerResources::getInfluence, &bw::resource::PlayerResources::setInfluence, true},
        {"ore", &bw::resource::PlayerResources::getOre, &bw::resource::PlayerResources::setOre, true},
        {"requisitions", &bw::resource::PlayerResources::getRequisitions, &bw::resource::PlayerResources::setRequisitions, true},
        {"research", &bw::resource::PlayerResources::getResearch, &bw::resource::PlayerResources::setResearch, false},
    };
    for (const Stock& row : stocks) {
        if ((resource == "all" && row.inAll) || resource == row.name) {
            (stock.*row.set)((stock.*row.get)() + *amount, true);
        }
    }
    player.setUpdated();
}

void DebugPanel::addItem()
{
    bw::Unit* unit = worldHUD.getWorldScreen().getSelectionController().getSelectedUnit();
    const ferun::gui::ListItem* entry = itemDropList->getSelectedItem();
    bw::World& world = worldHUD.getWorld();
    if (unit == nullptr || entry == nullptr || !unit->getItems().hasFreeSlot()) {
        return;
    }
    const bw::ItemType* type = world.getItemTypeManager().find(entry->getName());
    if (type == nullptr) {
        return;
    }
    bw::ItemManager& manager = world.getItemManager();
    bw::Item& item = *manager.add(std::make_unique<bw::Item>(*type));
    manager.getListeners().send(bw::ItemAddedMessage(item, world));
    unit->getItems().add(item);
    unit->setUpdated();
}

void DebugPanel::addUpgrades(bw::Player& player)
{
    const ferun::gui::ListItem* entry = upgradeDropList->getSelectedItem();
    if (entry == nullptr) {
        return;
    }
    const std::string& name = entry->getName();
    const bw::UpgradeManager& manager = worldHUD.getWorld().getUpgradeManager();
    std::vector<const bw::Upgrade*> given;
    const std::string all = "/All";
    if (name.size() > all.size() && name.compare(name.size() - all.size(), all.size(), all) == 0) {
        const std::string faction = name.substr(0, name.size() - all.size());
        for (const bw::Upgrade* upgrade : manager.getAll()) {
            const std::string upgradeName = upgrade != nullptr ? debugTypeName(*upgrade) : std::string();
            if (upgrade != nullptr && upgradeName.compare(0, faction.size() + 1, faction + "/") == 0 &&
                upgrade->isSupplementEnabled()) {
                given.push_back(upgrade);
            }
        }
    } else if (const bw::Upgrade* upgrade = manager.find(name)) {
        given.push_back(upgrade);
    }
    if (given.empty()) {
        return;
    }
    for (const bw::Upgrade* upgrade : given) {
        player.getUpgrades().add(*upgrade);
        player.getResearch().recordResearched(*upgrade);
    }
    // Resources and the update once; the upgrades' own hooks after all of them are in place.
    player.getResources().compute();
    player.onUpdated();
    for (const bw::Upgrade* upgrade : given) {
        player.onUpgradeAdded(*upgrade);
    }
}

void DebugPanel::resetCooldowns(bw::Unit& unit)
{
    const auto reset = [](bw::action::Action& action) {
        const bool cooling = action.getCooldownRemaining() > 0.0;
        action.resetCooldown();
        action.setCharges(action.getChargesMax());
        if (cooling) {
            action.applyModifiers();
        }
    };
    for (bw::action::Action* action : unit.getActions().getActions()) {
        reset(*action);
    }
    for (bw::Item* item : unit.getItems().getSlots()) {
        if (item == nullptr) {
            continue;
        }
        for (bw::action::Action* action : item->getActions().getActions()) {
            reset(*action);
            action->setEnabled(true);
        }
    }
    unit.updateEnabledWeapons();
    unit.setUpdated();
}

void DebugPanel::useAction(bw::Player& player, const std::string& name)
{
    if (bw::action::Action* action = player.getActions().find(name)) {
        worldHUD.getWorldScreen().getSelectionController().selectAction(*action);
    }
}

void DebugPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    bw::Player* player = findSelectedPlayer();
    bw::Unit* unit = worldHUD.getWorldScreen().getSelectionController().getSelectedUnit();
    const auto selectedName = [](const ferun::gui::DropList& list) {
        const ferun::gui::ListItem* item = list.getSelectedItem();
        return item != nullptr ? item->getName() : std::string();
    };
    const ferun::gui::Component* sender = &message.component;
    if (player != nullptr) {
        if (sender == addResourceButton) {
            addResource(*player);
        } else if (sender == addBuildingButton) {
            useAction(*player, selectedName(*buildingDropList));
        } else if (sender == addFeatureButton) {
            useAction(*player, selectedName(*featureDropList));
        } else if (sender == addUnitButton) {
            useAction(*player, selectedName(*unitDropList));
        } else if (sender == lowerGroundButton) {
            useAction(*player, "LowerGround");
        } else if (sender == raiseGroundButton) {
            useAction(*player, "RaiseGround");
        } else if (sender == removeFeatureButton) {
            useAction(*player, "RemoveFeature");
        } else if (sender == fogOfWarButton) {
            player->setFogOfWar(!player->isFogOfWar());
        } else if (sender == setFactionButton) {
            if (const bw::Faction* faction =
                    worldHUD.getWorld().getFactionManager().find(selectedName(*factionDropList))) {
                player->setFaction(faction);
                player->setUpdated();
            }
        } else if (sender == toggleAIButton) {
            player->setComputer(!player->isComputer());
            player->updateTurnGroup();
        } else if (sender == addUpgradeButton) {
            addUpgrades(*player);
        } else if (sender == completeObjectiveButton) {
            const std::vector<bw::quest::Quest*>& quests = player->getQuests().getActiveQuests();
            if (bw::quest::Stage* stage = !quests.empty() ? quests.front()->getCurrentStage() : nullptr) {
                stage->completeNextObjective();
            }
        } else if (sender == startQuestButton) {
            const ferun::gui::ListItem* entry = questDropList->getSelectedItem();
            const std::vector<const bw::quest::Quest*>& templates = player->getFaction().getQuests();
            std::size_t index = 0;
            const std::string name = entry != nullptr ? entry->getName() : std::string();
            if (entry != nullptr && std::from_chars(name.data(), name.data() + name.size(), index).ec == std::errc() &&
                index < templates.size()) {
                player->getQuests().startQuest(*templates[index]);
            }
        }
    }
    if (sender == buildGroundButton) {
        if (brennix::scene::Scene* scene = worldHUD.getWorldScreen().getScene()) {
            scene->rebuild();
        }
    } else if (sender == completeActionButton) {
        bw::Actor* actor = worldHUD.getWorldScreen().getSelectionController().getSelectedActor();
        if (actor != nullptr && actor->getCurrentOrder().findAction() != nullptr) {
            bw::action::Action& action = *actor->getCurrentOrder().findAction();
            actor->onOrderEnded();
            action.end();
        }
    }
    if (sender == addItemButton) {
        addItem();
    } else if (unit != nullptr && !unit->isInvulnerable() && (sender == damageButton || sender == healButton)) {
        const double maximum = unit->getHitpointsMax();
        unit->setHitpoints(sender == damageButton ? unit->getHitpoints() - 0.25 * maximum : maximum, nullptr, true, false);
        unit->setOrderByActionName("Regroup", unit->findTile());
    } else if (unit != nullptr && !unit->isInvulnerable() && sender == dieButton) {
        unit->kill(true, true);
        unit->setUpdated();
    } else if (unit != nullptr && sender == cooldownButton) {
        resetCooldowns(*unit);
    } else if (unit != nullptr && sender == levelButton) {
        unit->setExperience(bw::Unit::getExperienceForLevel(unit->getLevel() + 1), nullptr);
        unit->setUpdated();
    } else if (unit != nullptr && sender == movementButton) {
        unit->setActionPoints(unit->getActionPointsMax());
        unit->setMovement(unit->getMovementMax());
        unit->setMovedThisTurn(false);
        unit->setUpdated();
    }
    updateButtons();
}

void DebugPanel::updateButtons()
{
    bw::World& world = worldHUD.getWorld();
    const bw::Player* controlled = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
    // The commands change the world: only where it is kept.
    const bool host = controlled != nullptr && world.isAuthoritative();
    const bw::Unit* unit = worldHUD.getWorldScreen().getSelectionController().getSelectedUnit();
    addItemButton->setEnabled(host && unit != nullptr && unit->getItems().hasFreeSlot());
    for (ferun::gui::Button* button : {addResourceButton, fogOfWarButton, toggleAIButton}) {
        button->setEnabled(host);
    }
    for (ferun::gui::Button* button : {addUpgradeButton, startQuestButton}) {
        button->setEnabled(host);
    }
    for (ferun::gui::Button* button : {cooldownButton, levelButton, movementButton}) {
        button->setEnabled(host && unit != nullptr);
    }
    const bw::Actor* actor = worldHUD.getWorldScreen().getSelectionController().getSelectedActor();
    const bw::action::Action* action = actor != nullptr ? actor->getCurrentOrder().findAction() : nullptr;
    completeActionButton->setEnabled(host && action != nullptr && action->canEnd());
    const std::vector<bw::quest::Quest*>* quests = host ? &controlled->getQuests().getActiveQuests() : nullptr;
    completeObjectiveButton->setEnabled(quests != nullptr && !quests->empty() &&
                                        quests->front()->getCurrentStage() != nullptr);
    for (ferun::gui::Button* button : {damageButton, dieButton, healButton}) {
        button->setEnabled(host && unit != nullptr && !unit->isInvulnerable());
    }
}

void DebugPanel::onMessage(const UnitSelectedMessage&) { updateButtons(); }

void DebugPanel::onMessage(const NothingSelectedMessage&) { updateButtons(); }

void DebugPanel::onMessage(const CitySelectedMessage&) { updateButtons(); }

void DebugPanel::onMessage(const BuildingGroupSelectedMessage&) { updateButtons(); }

void DebugPanel::onMessage(const bw::quest::QuestStartedMessage& message) { onQuestChanged(message.findEntity()); }

void DebugPanel::onMessage(const bw::quest::QuestUpdatedMessage& message) { onQuestChanged(message.findEntity()); }

void DebugPanel::onMessage(const bw::quest::QuestRemovedMessage& message) { onQuestChanged(message.findEntity()); }

void DebugPanel::onQuestChanged(const bw::quest::Quest* quest)
{
    const bw::World& world = worldHUD.getWorld();
    if (quest != nullptr && isOnMainThread(*this) && world.isGameLoaded() && quest->findPlayer() != nullptr &&
        quest->findPlayer() == world.findControlledPlayer()) {
        updateButtons();
    }
}

void DebugPanel::onMessage(const bw::UnitUpdatedMessage& message)
{
    if (isOnMainThread(*this) && message.findEntity() != nullptr &&
        message.findEntity() == worldHUD.getWorldScreen().getSelectionController().getSelectedUnit()) {
        updateButtons();
    }
}

void DebugPanel::onMessage(const bw::SendingCreationMessagesCompleteMessage&)
{
    // The scene's build re-sends the creation messages on its thread: the world HUD's refresh
    // after the build is joined does this part.
    if (isOnMainThread(*this)) {
        refresh();
    }
}

void DebugPanel::refresh()
{
    refreshPlayerList();
    // The visibility re-applied for the new game: refused in a network game without the map
    // editor, and a panel that stays up switches the game's achievements off.
    if (!isAllowed()) {
        ferun::gui::Panel::setVisible(false, true, true);
    } else if (isVisible() && worldHUD.getWorld().isGameLoaded()) {
        worldHUD.disableAchievements();
    }
    updateButtons();
}

} // namespace brennix::gui::world
