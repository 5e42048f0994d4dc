#include "Ferun/Input/Mouse.h"

#include "Ferun/Input/EventQueue.h"

namespace ferun::input {

Mouse::Mouse(EventQueue& events) : events(events) {}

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
