#include "Brennix/GUI/World/SlotDragPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <cmath>

namespace brennix::gui::world {

SlotDragPanel::SlotDragPanel(GUI& gui, WorldHUD& worldHUD) : ferun::gui::Panel(gui, nullptr), worldHUD(worldHUD) {}

brennix::world::Unit* SlotDragPanel::findSelectedUnit() const
{
    return worldHUD.getWorldScreen().getSelectionController().getSelectedUnit();
}

bool SlotDragPanel::processInput()
{
    brennix::world::Unit* selected = findSelectedUnit();
    if (selected == nullptr) {
        return ferun::gui::Panel::processInput();
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isButtonReleased(0)) {
        if (isDragging()) {
            drop(*selected);
            endDrag();
            return true;
        }
        pressedSlot = -1;
    } else if (mouse.isMoved()) {
        if (pressedSlot >= 0 && !isDragging()) {
            const ferun::core::Vector& movement = mouse.getMovement();
            distance += std::sqrt(movement.x * movement.x + movement.y * movement.y + movement.z * movement.z);
            if (distance > dragDistance) {
                startDrag();
            }
        }
        if (isDragging()) {
            refreshDragTint();
        }
    } else if (mouse.isButtonPressed(0) && selected->getPlayer().isCommandable()) {
        const int hovered = findHoveredSlot();
        if (hovered >= 0 && holdsDraggable(hovered)) {
            if (selected->getPlayer().canAct()) {
                pressedSlot = hovered;
                distance = 0.0f;
            } else {
                worldHUD.getWorldScreen().showMessage(getText(*this, "Messages/PleaseWait"));
            }
        }
    }
    return ferun::gui::Panel::processInput();
}

void SlotDragPanel::forgetPress()
{
    pressedSlot = -1;
    distance = 0.0f;
}

} // namespace brennix::gui::world
