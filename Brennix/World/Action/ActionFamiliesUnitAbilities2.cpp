#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/OrbitalStrike.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"
#include "Brennix/World/Action/Unit/UnitAbilityKinds.h"
#include "Brennix/World/Action/Unit/VorlenGaze.h"

namespace brennix::world::action::action_families {

void addUnitAbilities2(ActionFactory& factory)
{
#define BRENNIX_REGISTER_ACTION_KIND(Class, key, ...) factory.add<GenericAction<Class>>(key);
    BRENNIX_UNIT_ABILITY_KINDS_2(BRENNIX_REGISTER_ACTION_KIND)
#undef BRENNIX_REGISTER_ACTION_KIND
}

} // namespace brennix::world::action::action_families
