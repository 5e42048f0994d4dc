#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace brennix::world {

class Boneharrower;
class BoneharrowerListener;

// About the wandering neutral unit's event, to the listeners on this machine. Only the host
// advances the event, and its messages stay there: what players see of it travels as the unit's
// and the quests' own changes.
class BoneharrowerMessage : public ferun::core::Message<BoneharrowerListener> {
public:
    explicit BoneharrowerMessage(Boneharrower& event) : event(event) {}

    Boneharrower& getEvent() const { return event; }

private:
    Boneharrower& event;
};

// The event's countdown, state or unit changed.
class BoneharrowerUpdatedMessage : public BoneharrowerMessage {
public:
    using BoneharrowerMessage::BoneharrowerMessage;
};

// Hears the wandering unit's event (the quest objective that asks for its death).
class BoneharrowerListener : public ferun::core::Listener {
public:
    virtual void onMessage(const BoneharrowerUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
