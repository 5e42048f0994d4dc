#include "Brennix/Network/LevelUpActionMessage.h"

#include "Brennix/World/Type/Action.h"

namespace brennix::network {

void LevelUpActionMessage::apply(world::action::Action& action, world::Actor& actor)
{
    static_cast<void>(actor);
    // As on the host's own screen: a level-up of the unit's, paid for; nothing else rises.
    action.levelUp();
}

} // namespace brennix::network
