#include "Brennix/World/Action/Skip.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"

namespace brennix::world::action {

Skip::Skip(World& world) : Action(world)
{
    data->baseName = brennix::action::skip;
    updateTypeName();
}

void Skip::registerWith(Actions& actions) { actions.setSkip(this); }

} // namespace brennix::world::action
