#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::world::action {
class Action;
}

namespace brennix::network {

// Raises an action's rank by one (the levelling action button): the action's id. On the host only
// for an action whose actor the sending player plays, and only while the rank can rise.
class LevelUpActionMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    LevelUpActionMessage(std::int32_t connectionID, world::action::Action* action)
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
