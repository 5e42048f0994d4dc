#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/GUI/World/SlotDragPanel.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <memory>
#include <vector>

namespace ferun::gui {
class Container;
}
namespace brennix::world {
class Item;
class Unit;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class ItemButton;
class SelectionController;
class WorldHUD;

// The item slots of the selected unit as a row of item buttons, the n-th slot bound to
// "Controls/UnitItem" + n. A click uses the item; an item dragged onto another slot changes
// places, dropped on an allied unit beside the holder goes over to it, and dropped anywhere else
// asks whether to throw it away. On a joined machine each change is a request to the host.
class ItemsPanel : public SlotDragPanel,
                   public SelectionControllerListener,
                   public brennix::world::ItemListener,
                   public brennix::world::UnitListener {
public:
    explicit ItemsPanel(GUI& gui);
    ~ItemsPanel() override;

    // The buttons rebuilt for the unit; hidden for a unit without item slots.
    void refresh(brennix::world::Unit& unit);
    // Throws away the item the confirmation asked about.
    void removeItem();

    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const PlayerSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    void onMessage(const TileHoveredMessage& message) override;
    using brennix::world::ItemListener::onMessage;
    void onMessage(const brennix::world::ItemRemovedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;

    const std::vector<std::unique_ptr<ItemButton>>& getItemButtons() const { return itemButtons; }
    brennix::world::Item* getDraggedItem() const { return draggedItem; }
    brennix::world::Item* getItemToRemove() const { return itemToRemove; }

private:
    brennix::world::World& getWorld() const;
    SelectionController& getSelectionController() const;
    int findHoveredSlot() const override;
    bool holdsDraggable(int slot) const override;
    bool isDragging() const override { return draggedItem != nullptr; }
    // The unit on the hovered tile that may take the dragged item, if any.
    brennix::world::Unit* findReceiver() const;
    void startDrag() override;
    // The dragged item's picture: white over a slot, green over a unit that may take it, else red.
    void refreshDragTint() override;
    void drop(brennix::world::Unit& holder) override;
    void endDrag() override;
    void clearButtons();

    std::vector<std::unique_ptr<ItemButton>> itemButtons;
    ferun::gui::Container* contentContainer = nullptr;
    brennix::world::Item* draggedItem = nullptr;
    brennix::world::Item* itemToRemove = nullptr;
};

} // namespace brennix::gui::world
