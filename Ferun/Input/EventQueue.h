#pragma once

#include "Ferun/Input/Event.h"

#include <cstdint>
#include <vector>

namespace ferun::input {

class Input;

// The events of one frame: the display's callbacks push them while it polls the window, then
// the main loop drains them one at a time, each becoming the current event that the keyboard
// and mouse queries look at. Main thread only.
class EventQueue {
public:
    explicit EventQueue(Input& input);
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    void push(const Event& event) { pending.push_back(event); }
    // Makes the next pending event current, sets the keyboard's modifiers to those it carries
    // and lets the mouse follow a cursor event; false
    // once the drain is over, when the pending list is emptied (its storage kept, so a frame
    // allocates nothing once the first frames have run) and the last event stays current.
    // Events pushed during the drain are still dispatched in it.
    bool next();

    const Event& getEvent() const { return event; }
    bool isClosed() const { return event.type == Event::Closed; }
    std::size_t getPendingCount() const { return pending.size(); }

private:
    Event event;
    std::int64_t index = -1;
    std::vector<Event> pending;
    Input& input;
};

} // namespace ferun::input
