#include "Ferun/GUI/ScrollBar.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

ScrollBar::ScrollBar(GUI& gui) : ScrollBar(gui, gui.getBlueprintManager().find("ScrollBar")) {}

ScrollBar::ScrollBar(GUI& gui, ferun::core::Blueprint* blueprint) : Container(gui)
{
    registerComponent("button", button);
    registerComponent("surface", surface);
    Component::getListeners().add(*this);
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
}

ScrollBar::~ScrollBar() = default;

ScrollingAxis ScrollBar::getScrollingAxisFromName(const std::string& name)
{
    if (name == "Horizontal") {
        return ScrollingAxis::Horizontal;
    }
    if (name == "Vertical") {
        return ScrollingAxis::Vertical;
    }
    FERUN_THROW("Invalid scrolling axis \"" + name + "\".");
}

void ScrollBar::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "scrollingAxis") {
        scrollingAxis = getScrollingAxisFromName(getNodeText(node));
    } else {
        Container::deserializeNode(node);
    }
}

void ScrollBar::onBlueprintBuilt()
{
    Container::onBlueprintBuilt();
    surface->Component::getListeners().add(*this);
    button->Component::getListeners().add(*this);
}

float ScrollBar::along(const ferun::core::Vector& vector) const
{
    return scrollingAxis == ScrollingAxis::Horizontal ? vector.x : vector.y;
}

std::uint32_t ScrollBar::getRange() const { return std::max(total, page) - page; }

void ScrollBar::setPosition(std::uint32_t value)
{
    const std::uint32_t clamped = std::min(value, getRange());
    if (clamped == position) {
        return;
    }
    position = clamped;
    updateHandlePosition();
    getScrollBarListeners().send(ScrollBarScrolledMessage(*this));
}

void ScrollBar::scrollBy(float units)
{
    const float target = static_cast<float>(wheelStep) * units + static_cast<float>(position);
    // Far beyond either end is the end: no conversion of an out-of-range float.
    setPosition(target <= 0 ? 0 : target >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(target));
}

void ScrollBar::updateHandleSize()
{
    if (button == nullptr || surface == nullptr) {
        return;
    }
    float length = along(surface->getSize());
    const float across = scrollingAxis == ScrollingAxis::Horizontal ? getSize().y : getSize().x;
    if (total > page) {
        length = static_cast<float>(
            std::round(static_cast<double>(page) / static_cast<double>(total) * static_cast<double>(length)));
    }
    const float handle = std::max(across, length);
    button->setPreferredSize(scrollingAxis == ScrollingAxis::Horizontal ? ferun::core::Vector(handle, across, 0, 1)
                                                                        : ferun::core::Vector(across, handle, 0, 1));
    if (button->isRearrangeRequired()) {
        button->resize();
    }
    updateHandlePosition();
}

void ScrollBar::updateHandlePosition()
{
    if (button == nullptr || surface == nullptr) {
        return;
    }
    const std::uint32_t range = getRange();
    const float fraction =
        range == 0 ? 0.0f : static_cast<float>(static_cast<double>(position) / static_cast<double>(range));
    const float offset = std::floor((along(surface->getSize()) - along(button->getSize())) * fraction) +
                         along(surface->getPreferredPosition());
    button->setPreferredPosition(scrollingAxis == ScrollingAxis::Horizontal ? ferun::core::Vector(offset, 0, 0, 1)
                                                                            : ferun::core::Vector(0, offset, 0, 1));
    button->updatePosition();
    onRepositioned();
}

void ScrollBar::startDrag()
{
    dragging = true;
    dragStartCoordinate = along(getInput().getMouse().getCursorPosition());
    dragStartPosition = position;
    setStayOnTop(true);
    for (Component* level = this; level->getParent() != nullptr; level = level->getParent()) {
        level->bringToFront();
    }
}

void ScrollBar::onMessage(const ComponentPressedMessage& message)
{
    if (&message.component == button) {
        startDrag();
    } else if (&message.component == surface) {
        const float length = along(surface->getSize());
        const float fraction =
            length > 0 ? (along(getInput().getMouse().getCursorPosition()) - along(surface->getPosition())) / length
                       : 0.0f;
        const double target = static_cast<double>(total) * fraction - static_cast<double>(page) * 0.5;
        setPosition(target <= 0 ? 0 : static_cast<std::uint32_t>(std::min(target, 4294967295.0)));
        button->setHovered(true);
        button->setPressed(true, true);
    }
}

void ScrollBar::onMessage(const ComponentClickedMessage& message)
{
    if (&message.component == button) {
        dragging = false;
        setStayOnTop(false);
    }
}

void ScrollBar::onMessage(const ComponentResizedMessage& message)
{
    if (&message.component == this) {
        updateHandleSize();
    }
}

bool ScrollBar::processInput()
{
    if (!dragging) {
        return Container::processInput();
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isButtonReleased(0)) {
        if (!button->isCursorOver()) {
            button->setHovered(false);
        }
        button->setPressed(false, true);
        return true;
    }
    const ferun::core::Vector& movement = mouse.getMovement();
    const std::uint32_t range = getRange();
    const float track = along(surface->getSize()) - along(button->getSize());
    // A track no longer than its handle has nowhere to drag to.
    if ((movement.x != 0 || movement.y != 0) && range != 0 && track > 0) {
        const float moved = static_cast<float>(
            std::round(static_cast<double>(static_cast<float>(range) / track *
                                           (along(mouse.getCursorPosition()) - dragStartCoordinate))));
        const float target = moved + static_cast<float>(dragStartPosition);
        setPosition(target <= 0 ? 0 : target >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(target));
    }
    return true;
}

} // namespace ferun::gui
