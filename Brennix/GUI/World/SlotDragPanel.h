#pragma once

#include "Ferun/GUI/Panel.h"

namespace brennix::world {
class Unit;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// A panel of the selected unit's slots whose contents the player drags: a press on a slot that
// holds something becomes a drag once the pointer has travelled beyond dragDistance, and the
// release drops it. The press, the travel, the owner's turn to act and the release are the same
// for every such panel; what a slot holds, the dragged picture and the drop are each panel's own.
class SlotDragPanel : public ferun::gui::Panel {
public:
    // Pointer travel after a press beyond which the press becomes a drag.
    static constexpr float dragDistance = 8.0f;

    SlotDragPanel(GUI& gui, WorldHUD& worldHUD);

    bool processInput() override;

    // The slot the pointer was pressed on, or -1.
    int getPressedSlot() const { return pressedSlot; }

protected:
    // The first slot under the cursor, or -1.
    virtual int findHoveredSlot() const = 0;
    // Whether the slot holds something that can be dragged.
    virtual bool holdsDraggable(int slot) const = 0;
    virtual bool isDragging() const = 0;
    // Takes up what the pressed slot holds.
    virtual void startDrag() = 0;
    // The dragged picture follows what lies under the cursor.
    virtual void refreshDragTint() = 0;
    // The release over whatever lies under the cursor; the drag ends afterwards.
    virtual void drop(brennix::world::Unit& selected) = 0;
    virtual void endDrag() = 0;
    // The press is forgotten: the next drag starts from a press of its own.
    void forgetPress();

    WorldHUD& worldHUD;

private:
    brennix::world::Unit* findSelectedUnit() const;

    int pressedSlot = -1;
    float distance = 0.0f;
};

} // namespace brennix::gui::world
