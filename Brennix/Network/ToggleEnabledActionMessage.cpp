#include "Brennix/Network/ToggleEnabledActionMessage.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Unit/Actor.h"

namespace brennix::network {

void ToggleEnabledActionMessage::apply(world::action::Action& action, world::Actor& actor)
{
    action.setEnabled(!action.isEnabled());
    action.setUpdated();
    actor.setUpdated();
}

} // namespace brennix::network
