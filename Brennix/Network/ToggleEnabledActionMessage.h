#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::world::action {
class Action;
}

namespace brennix::network {

// Switches an action on or off (the selection controller): the action's id. On the host only for
// an action whose actor the sending player plays.
class ToggleEnabledActionMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    ToggleEnabledActionMessage(std::int32_t connectionID, world::action::Action* action)
        : CommunicatorMessage(connectionID), action(action)
    {
    }

    world::action::Action* getAction() const { return action; }

    // Asserts the members the body needs.
    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    world::action::Action* action = nullptr;
};

} // namespace brennix::network
