#pragma once

#include "Brennix/World/City/BuildingGroupListener.h"
#include "Ferun/GUI/ListItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ferun::gui {
class Button;
class Component;
class Container;
class Image;
class ImageButton;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class BuildingGroup;
class World;
} // namespace brennix::world

namespace brennix::gui::world {

class ActionButton;
class WorldHUD;

// One building group of the city panel: the type's icon, its name with the buildings switched
// on of all and its yields, the group's action buttons, its queued orders (the current one
// emphasised, with the turns its production still needs), the button that rushes production,
// and the buttons that switch one more building on or off. It follows its own group's messages.
class BuildingGroupListItem : public ferun::gui::ListItem, public brennix::world::BuildingGroupListener {
public:
    BuildingGroupListItem(WorldHUD& worldHUD, brennix::world::BuildingGroup& group);
    ~BuildingGroupListItem() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ListItem::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupUpdatedMessage& message) override;
    void onMessage(const brennix::world::BuildingGroupOrderEnqueuedMessage& message) override;
    void onMessage(const brennix::world::BuildingGroupOrderCanceledMessage& message) override;
    void onMessage(const brennix::world::BuildingGroupOrderEndedMessage& message) override;

    void refresh() override;
    // The button of the action of that type name; null while hidden or without one.
    ActionButton* findActionButton(const std::string& name) const;

    brennix::world::BuildingGroup& getBuildingGroup() const { return group; }
    ferun::gui::Label* getLabel() const { return label; }
    ferun::gui::Button* getEnableButton() const { return enableButton; }
    ferun::gui::Button* getDisableButton() const { return disableButton; }
    ferun::gui::Container* getOrderQueueField() const { return orderQueueField; }
    ferun::gui::Component* getOrderRow() const { return orderRow; }
    ferun::gui::Component* getOrderRowSeperator() const { return orderRowSeperator; }
    ActionButton* getSideActionButton() const { return sideActionButton; }
    // The queue's buttons in queue order, each with the id of the order it cancels (0 once it has).
    const std::vector<std::pair<std::unique_ptr<ferun::gui::ImageButton>, std::uint32_t>>& getOrderButtons() const
    {
        return orderButtons;
    }
    const std::vector<std::unique_ptr<ActionButton>>& getActionButtons() const { return actionButtons; }

private:
    bool isOwnGroup(const brennix::world::BuildingGroup* other) const { return other == &group; }
    void refreshOrderQueue();
    void refreshActions();
    // Whether the group's player may be given an order now; when it must wait, says so.
    bool mayOrder();
    void switchBuilding(bool enable);
    void cancelOrder(std::uint32_t& orderID);

    WorldHUD& worldHUD;
    // Entries may wait in the GUI's deletion queue past the HUD; the world outlives both.
    brennix::world::World& world;
    brennix::world::BuildingGroup& group;
    std::vector<std::unique_ptr<ActionButton>> actionButtons;
    // The queue may change under a button between two refreshes: a button keeps its order's id
    // and looks the order up when pressed, never a position in the queue.
    std::vector<std::pair<std::unique_ptr<ferun::gui::ImageButton>, std::uint32_t>> orderButtons;
    ferun::gui::Container* actionsField = nullptr;
    ferun::gui::Button* disableButton = nullptr;
    ferun::gui::Button* enableButton = nullptr;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
    ferun::gui::Container* orderQueueField = nullptr;
    ferun::gui::Component* orderRow = nullptr;
    ferun::gui::Component* orderRowSeperator = nullptr;
    ActionButton* sideActionButton = nullptr;
};

} // namespace brennix::gui::world
