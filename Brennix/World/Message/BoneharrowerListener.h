#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"
#include "Ferun/Core/Serializable.h"

namespace brennix::world {

class Boneharrower;
class BoneharrowerListener;

// About the wandering neutral unit's event. Only the host advances the event, so its updates are
// what keeps a joined machine's copy of it in step: the host sends them on, the replica reads
// them into its own event.
class BoneharrowerMessage : public ferun::core::Message<BoneharrowerListener>, public ferun::core::Serializable {
public:
    explicit BoneharrowerMessage(Boneharrower& event) : event(event) {}

    Boneharrower& getEvent() const { return event; }

private:
    Boneharrower& event;
};

// The event's countdown, state or unit changed. Its body is the event's state
// (Boneharrower::serializeState); reading one sets the event it names.
class BoneharrowerUpdatedMessage : public BoneharrowerMessage {
public:
    using BoneharrowerMessage::BoneharrowerMessage;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;
};

// Hears the wandering unit's event (the quest objective that asks for its death).
class BoneharrowerListener : public ferun::core::Listener {
public:
    virtual void onMessage(const BoneharrowerUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
