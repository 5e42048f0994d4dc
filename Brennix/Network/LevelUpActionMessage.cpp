#include "Brennix/Network/LevelUpActionMessage.h"

#include "Brennix/World/Type/Action.h"

namespace brennix::network {

void LevelUpActionMessage::apply(world::action::Action& action, world::Actor& actor)
{
    static_cast<void>(actor);
    if (action.canIncreaseRank()) {
        action.setRank(action.getRank() + 1);
    }
}

} // namespace brennix::network
