#include "Brennix/World/Quest/Objective/Unit/ActivateUnit.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::quest::objective {

void ActivateUnit::onMessage(const UnitOrderBegunMessage& message)
{
    const Unit* unit = message.findEntity();
    if (!isAbout(unit)) {
        return;
    }
    const action::Action* action = unit->getCurrentOrder().findAction();
    if (action != nullptr && action->getData().getName() == "Activate") {
        complete();
    }
}

} // namespace brennix::world::quest::objective
