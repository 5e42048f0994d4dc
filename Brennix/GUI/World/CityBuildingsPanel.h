#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Ferun/GUI/Panel.h"

#include <string>

namespace ferun::gui {
class List;
}
namespace brennix::world {
class City;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class ActionButton;
class BuildingGroupListItem;
class SelectionController;
class WorldHUD;

// The selected city's building groups, one entry each: groups with a choice of actions first,
// then by name. The list is made anew when a group joins or leaves the city and keeps its scroll
// position; each entry follows its own group.
class CityBuildingsPanel : public ferun::gui::Panel,
                           public brennix::world::BuildingGroupListener,
                           public brennix::world::CityListener,
                           public SelectionControllerListener {
public:
    explicit CityBuildingsPanel(GUI& gui);
    ~CityBuildingsPanel() override;

    void onBlueprintBuilt() override;
    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupAddedMessage& message) override;
    void onMessage(const brennix::world::BuildingGroupRemovedMessage& message) override;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityRemovedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;

    void refresh(const brennix::world::City& city);

    // While shown: the first entry's button of the action of that type name.
    ActionButton* findActionButton(const std::string& name) const;
    // While shown: the entry of the building type of that name.
    BuildingGroupListItem* findBuildingGroupListItem(const std::string& buildingTypeName) const;

    ferun::gui::List* getList() const { return list; }

private:
    SelectionController& getSelectionController() const;
    void hideAndClear();

    WorldHUD& worldHUD;
    ferun::gui::List* list = nullptr;
};

} // namespace brennix::gui::world
