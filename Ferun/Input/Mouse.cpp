#include "Ferun/Input/Mouse.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Input/EventQueue.h"

namespace ferun::input {

Mouse::Mouse(EventQueue& events)
    : buttons{{"Left", 0}, {"Right", 1}, {"Middle", 2}, {"4", 3}, {"5", 4}, {"6", 5}, {"7", 6}, {"8", 7}},
      events(events)
{
    for (const auto& [name, code] : buttons) {
        buttonNames.emplace(code, name);
    }
}

std::int32_t Mouse::getButton(const std::string& name) const
{
    const auto entry = buttons.find(name);
    if (entry == buttons.end()) {
        FERUN_THROW("Invalid button name \"" + name + "\".");
    }
    return entry->second;
}

const std::string& Mouse::getButtonName(std::int32_t button) const
{
    const auto entry = buttonNames.find(button);
    if (entry == buttonNames.end()) {
        FERUN_THROW("Invalid button \"" + std::to_string(button) + "\".");
    }
    return entry->second;
}

std::int32_t Mouse::getEventButton() const { return events.getEvent().button; }

const ferun::core::Vector& Mouse::getScroll() const { return events.getEvent().scroll; }

bool Mouse::isMouseEvent() const
{
    const std::int32_t type = events.getEvent().type;
    return type >= Event::ButtonPressed && type <= Event::Scrolled;
}

bool Mouse::isEventButton(std::int32_t button) const { return events.getEvent().button == button; }

bool Mouse::isButtonPressed(std::int32_t button) const { return isAnyButtonPressed() && isEventButton(button); }

bool Mouse::isAnyButtonPressed() const { return events.getEvent().type == Event::ButtonPressed; }

bool Mouse::isButtonReleased(std::int32_t button) const { return isAnyButtonReleased() && isEventButton(button); }

bool Mouse::isAnyButtonReleased() const { return events.getEvent().type == Event::ButtonReleased; }

bool Mouse::isMoved() const { return events.getEvent().type == Event::CursorMoved; }

bool Mouse::isScrolled() const { return events.getEvent().type == Event::Scrolled; }

void Mouse::onEvent()
{
    const Event& event = events.getEvent();
    if (event.type != Event::CursorMoved) {
        return;
    }
    const ferun::core::Vector& next = event.position;
    movement = ferun::core::Vector(next.x - rawPosition.x, next.y - rawPosition.y, next.z - rawPosition.z, next.w);
    rawPosition = next;
    cursorPosition = ferun::core::Vector(next.x * scale.x, next.y * scale.y, 0, 1);
}

void Mouse::setScale(const ferun::core::Vector& factors)
{
    scale = factors;
    cursorPosition = ferun::core::Vector(rawPosition.x * scale.x, rawPosition.y * scale.y, 0, 1);
}

} // namespace ferun::input
