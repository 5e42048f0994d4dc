#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>

namespace brennix::world {
class Actor;
}

namespace brennix::world::action {
class Action;
}

namespace brennix::network {

// A command about one action: the action's id. On the host a derived class's command is applied
// only for an action whose actor the sending player plays, in that player's turn.
class ActorActionMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    ActorActionMessage(std::int32_t connectionID, world::action::Action* action)
        : CommunicatorMessage(connectionID), action(action)
    {
    }

    world::action::Action* getAction() const { return action; }

    // Asserts the members the body needs.
    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    // The command itself, on the host, for an action of an actor the sending player plays.
    virtual void apply(world::action::Action& action, world::Actor& actor) = 0;

    world::action::Action* action = nullptr;
};

} // namespace brennix::network
