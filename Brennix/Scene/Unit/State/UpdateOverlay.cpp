#include "Brennix/Scene/Unit/State/UpdateOverlay.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Ferun/Core/Exception.h"

namespace brennix::scene::unit::state {

UpdateOverlay::UpdateOverlay(Unit& unit, const world::action::Action& action, double wait)
    : State(unit, action), wait(wait)
{
}

void UpdateOverlay::begin()
{
    UnitGroup* group = unit.getGroup();
    FERUN_ASSERT(group);
    group->requestOverlayUpdate();
    getStateMachine().setDuration(wait);
}

} // namespace brennix::scene::unit::state
