#include "Brennix/GUI/World/CityBuildingsPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/BuildingGroupListItem.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"

#include <algorithm>
#include <vector>

namespace brennix::gui::world {

namespace bw = brennix::world;

CityBuildingsPanel::CityBuildingsPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "cityBuildingsPanel");
    registerComponent("list", list);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/CityBuildingsPanel", true));
    setVisible(false, false, false);
    bw::World& world = worldHUD.getWorld();
    world.getBuildingGroupManager().getListeners().add(
        static_cast<brennix::world::BuildingGroupListener&>(*this));
    world.getCityManager().getListeners().add(static_cast<brennix::world::CityListener&>(*this));
    getSelectionController().getSelectionListeners().add(*this);
}

CityBuildingsPanel::~CityBuildingsPanel()
{
    getSelectionController().getSelectionListeners().remove(*this);
    bw::World& world = worldHUD.getWorld();
    world.getCityManager().getListeners().remove(static_cast<brennix::world::CityListener&>(*this));
    world.getBuildingGroupManager().getListeners().remove(
        static_cast<brennix::world::BuildingGroupListener&>(*this));
}

void CityBuildingsPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    // The entries never light up: their buttons do.
    list->setHighlightOnHover(false);
    list->setHighlightOnSelect(false);
}

SelectionController& CityBuildingsPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void CityBuildingsPanel::refresh(const bw::City& city)
{
    ferun::gui::ScrollBar* bar = list->getVerticalScrollBar();
    const std::uint32_t position = bar != nullptr ? bar->getPosition() : 0;
    list->clear();
    std::vector<bw::BuildingGroup*> groups = city.getBuildingGroups();
    std::stable_sort(groups.begin(), groups.end(), [](const bw::BuildingGroup* a, const bw::BuildingGroup* b) {
        return bw::BuildingGroup::isListedBefore(*a, *b);
    });
    for (bw::BuildingGroup* group : groups) {
        list->addItem(std::make_unique<BuildingGroupListItem>(worldHUD, *group));
    }
    if (bar != nullptr) {
        list->updateScrollBars();
        bar->setPosition(position);
    }
    setRearrangeRequired(true);
}

ActionButton* CityBuildingsPanel::findActionButton(const std::string& name) const
{
    if (!isVisible()) {
        return nullptr;
    }
    for (std::size_t index = 0; index < list->getItemCount(); ++index) {
        if (auto* item = dynamic_cast<BuildingGroupListItem*>(&list->getItem(static_cast<std::uint32_t>(index)))) {
            if (ActionButton* button = item->findActionButton(name)) {
                return button;
            }
        }
    }
    return nullptr;
}

BuildingGroupListItem* CityBuildingsPanel::findBuildingGroupListItem(const std::string& buildingTypeName) const
{
    if (!isVisible()) {
        return nullptr;
    }
    return dynamic_cast<BuildingGroupListItem*>(list->findItem(buildingTypeName));
}

void CityBuildingsPanel::hideAndClear()
{
    setVisible(false, true, true);
    list->clear();
}

void CityBuildingsPanel::onMessage(const bw::BuildingGroupAddedMessage& message)
{
    if (!isOnMainThread(*this) || !isVisible()) {
        return;
    }
    const bw::BuildingGroup* group = message.findEntity();
    bw::City* selected = getSelectionController().getSelectedCity();
    if (group != nullptr && selected != nullptr && group->findCity() == selected) {
        refresh(*selected);
    }
}

void CityBuildingsPanel::onMessage(const bw::BuildingGroupRemovedMessage& message)
{
    if (!isOnMainThread(*this) || !isVisible()) {
        return;
    }
    const bw::BuildingGroup* group = message.findEntity();
    bw::City* selected = getSelectionController().getSelectedCity();
    if (group != nullptr && selected != nullptr && group->findCity() == selected) {
        // The leaving group is still in the city's list while its removal is announced.
        list->clear();
        std::vector<bw::BuildingGroup*> rest;
        for (bw::BuildingGroup* other : selected->getBuildingGroups()) {
            if (other != group) {
                rest.push_back(other);
            }
        }
        std::stable_sort(rest.begin(), rest.end(), [](const bw::BuildingGroup* a, const bw::BuildingGroup* b) {
            return bw::BuildingGroup::isListedBefore(*a, *b);
        });
        for (bw::BuildingGroup* other : rest) {
            list->addItem(std::make_unique<BuildingGroupListItem>(worldHUD, *other));
        }
        setRearrangeRequired(true);
    }
}

void CityBuildingsPanel::onMessage(const bw::CityRemovedMessage& message)
{
    if (!isOnMainThread(*this) || !isVisible()) {
        return;
    }
    if (message.findEntity() != nullptr && message.findEntity() == getSelectionController().getSelectedCity()) {
        getSelectionController().deselect();
    }
}

void CityBuildingsPanel::onMessage(const UnitSelectedMessage&) { hideAndClear(); }

void CityBuildingsPanel::onMessage(const NothingSelectedMessage&) { hideAndClear(); }

void CityBuildingsPanel::onMessage(const CitySelectedMessage& message)
{
    refresh(message.selected);
    setVisible(true, true, true);
}

} // namespace brennix::gui::world
