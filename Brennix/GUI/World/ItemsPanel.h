#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/Panel.h"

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
class ItemsPanel : public ferun::gui::Panel,
                   public SelectionControllerListener,
                   public brennix::world::ItemListener,
                   public brennix::world::UnitListener {
public:
    // Pointer travel after a press beyond which the press becomes a drag.
    static constexpr float dragDistance = 8.0f;

    explicit ItemsPanel(GUI& gui);
    ~ItemsPanel() override;

    bool processInput() override;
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
    int getPressedSlot() const { return pressedSlot; }

private:
    brennix::world::World& getWorld() const;
    SelectionController& getSelectionController() const;
    // The first button under the cursor, or -1.
    int findHoveredSlot() const;
    // The unit on the hovered tile that may take the dragged item, if any.
    brennix::world::Unit* findReceiver() const;
    void startDrag();
    // The dragged item's picture: white over a slot, green over a unit that may take it, else red.
    void refreshDragTint();
    void drop(brennix::world::Unit& holder);
    void endDrag();
    void clearButtons();

    WorldHUD& worldHUD;
    std::vector<std::unique_ptr<ItemButton>> itemButtons;
    ferun::gui::Container* contentContainer = nullptr;
    brennix::world::Item* draggedItem = nullptr;
    brennix::world::Item* itemToRemove = nullptr;
    int pressedSlot = -1;
    float distance = 0.0f;
};

} // namespace brennix::gui::world
