#include "Brennix/Network/ToggleEnabledActionMessage.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::network {

void ToggleEnabledActionMessage::apply(world::action::Action& action, world::Actor& actor)
{
    // The selection switches only a passive action, and nothing of a unit in a transport.
    if (!action.getData().passive) {
        return;
    }
    if (const auto* unit = dynamic_cast<const world::Unit*>(&actor); unit != nullptr && unit->getTransport() != nullptr) {
        return;
    }
    action.setEnabled(!action.isEnabled());
    action.setUpdated();
    actor.setUpdated();
}

} // namespace brennix::network
