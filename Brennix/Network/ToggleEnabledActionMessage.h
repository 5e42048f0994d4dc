#pragma once

#include "Brennix/Network/ActorActionMessage.h"

namespace brennix::network {

// Switches an action on or off (the selection controller): the action's id. On the host only for
// an action whose actor the sending player plays.
class ToggleEnabledActionMessage : public ActorActionMessage {
public:
    using ActorActionMessage::ActorActionMessage;

private:
    void apply(world::action::Action& action, world::Actor& actor) override;
};

} // namespace brennix::network
