#include "Ferun/Input/EventQueue.h"

#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"

namespace ferun::input {

EventQueue::EventQueue(Input& input) : input(input) {}

bool EventQueue::next()
{
    ++index;
    if (index >= static_cast<std::int64_t>(pending.size())) {
        pending.clear();
        index = -1;
        return false;
    }
    event = pending[static_cast<std::size_t>(index)];
    // The modifiers of the event's own moment: a Control released later in the same poll does
    // not take the Control from Control+P.
    if (event.mods >= 0) {
        input.getKeyboard().setMods(event.mods);
    }
    input.getMouse().onEvent();
    return true;
}

} // namespace ferun::input
