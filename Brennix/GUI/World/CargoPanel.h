#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/GUI/World/SlotDragPanel.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <memory>
#include <vector>

namespace ferun::gui {
class Container;
}
namespace brennix::world {
class Cargo;
class Unit;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class CargoItem;
class SelectionController;
class WorldHUD;

// The transport slots of the selected unit: its own when it carries others, its transport's when
// it is carried, the n-th bound to "Controls/Cargo" + n. A click on a passenger selects it; a
// passenger dragged onto another slot changes places with whatever is there, on the world that
// keeps the game or by asking its host.
class CargoPanel : public SlotDragPanel,
                   public SelectionControllerListener,
                   public brennix::world::UnitListener {
public:
    explicit CargoPanel(GUI& gui);
    ~CargoPanel() override;

    // The slots rebuilt for the unit; hidden for a unit that neither carries nor is carried.
    void refresh(brennix::world::Unit& unit);
    // The cursor's picture goes and the press is forgotten.
    void endDrag() override;

    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const PlayerSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;

    brennix::world::World& getWorld() const;
    SelectionController& getSelectionController() const;
    const std::vector<std::unique_ptr<CargoItem>>& getItems() const { return items; }
    brennix::world::Unit* getDraggedUnit() const { return draggedUnit; }

private:
    int findHoveredSlot() const override;
    bool holdsDraggable(int slot) const override;
    bool isDragging() const override { return draggedUnit != nullptr; }
    // The cargo the slots show: the selected unit's transport's while it is carried.
    brennix::world::Cargo* findShownCargo() const;
    void startDrag() override;
    // White over a slot, grey elsewhere.
    void refreshDragTint() override;
    // Over a slot the passenger changes places with whatever is there.
    void drop(brennix::world::Unit& selected) override;
    void moveTo(int toSlot);
    std::vector<std::unique_ptr<CargoItem>> items;
    ferun::gui::Container* contentContainer = nullptr;
    brennix::world::Unit* draggedUnit = nullptr;
};

} // namespace brennix::gui::world
