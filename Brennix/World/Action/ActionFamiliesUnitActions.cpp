#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/Unit/Activate.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Action/Unit/CycleWeapon.h"
#include "Brennix/World/Action/Unit/Die.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/Action/Unit/ToggleWeapon.h"
#include "Brennix/World/Action/Unit/UnitActionKinds.h"
#include "Brennix/World/Action/Unit/UseWeapon.h"
#include "Brennix/World/Action/Unit/WarpIn.h"
#include "Brennix/World/Action/Unit/WarpOut.h"

namespace brennix::world::action::action_families {

void addUnitActions(ActionFactory& factory)
{
#define BRENNIX_REGISTER_ACTION_KIND(Class, key, ...) factory.add<GenericAction<Class>>(key);
    BRENNIX_UNIT_ACTION_KINDS(BRENNIX_REGISTER_ACTION_KIND)
#undef BRENNIX_REGISTER_ACTION_KIND
}

} // namespace brennix::world::action::action_families
