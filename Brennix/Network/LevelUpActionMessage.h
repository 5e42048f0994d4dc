#pragma once

#include "Brennix/Network/ActorActionMessage.h"

namespace brennix::network {

// Raises an action's rank by one (the levelling action button): the action's id. On the host only
// for an action whose actor the sending player plays, and only while the rank can rise.
class LevelUpActionMessage : public ActorActionMessage {
public:
    using ActorActionMessage::ActorActionMessage;

private:
    void apply(world::action::Action& action, world::Actor& actor) override;
};

} // namespace brennix::network
