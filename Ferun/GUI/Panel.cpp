#include "Ferun/GUI/Panel.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

namespace ferun::gui {

Panel::Panel(GUI& gui) : Panel(gui, gui.getBlueprintManager().find("Panel")) {}

Panel::Panel(GUI& gui, ferun::core::Blueprint* blueprint) : ContentContainer(gui, WithoutBlueprint{})
{
    registerComponent("titleContainer", titleContainer);
    registerComponent("titleLabel", titleLabel);
    applyOwnBlueprint(blueprint);
}

Panel::~Panel() = default;

void Panel::deserializeNode(const Node& node)
{
    if (!deserializeMemberNode(node, titleLabel) && !deserializeMemberNode(node, titleContainer)) {
        ContentContainer::deserializeNode(node);
    }
}

void Panel::onBlueprintBuilt()
{
    ContentContainer::onBlueprintBuilt();
    titleLabel->getListeners().add(*this);
}

void Panel::onMessage(const ComponentPressedMessage& message)
{
    if (&message.component == titleLabel && movable) {
        dragging = true;
    }
}

bool Panel::processInput()
{
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (!dragging) {
        if (mouse.isButtonPressed(0) && isCursorOver()) {
            bringToFront();
        }
        return ContentContainer::processInput();
    }
    // While dragging the panel takes every event; its children get none.
    if (mouse.isButtonReleased(0)) {
        dragging = false;
        return true;
    }
    const ferun::core::Vector& movement = mouse.getMovement();
    if (mouse.isMoved() && (movement.x != 0 || movement.y != 0 || movement.z != 0)) {
        move(ferun::core::Vector(movement.x, movement.y, movement.z, 1));
        onRepositioned();
    }
    return true;
}

} // namespace ferun::gui
