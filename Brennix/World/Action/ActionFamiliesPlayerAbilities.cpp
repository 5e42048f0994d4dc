#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Player/GenericPlayerAbility.h"
#include "Brennix/World/Action/Player/PlayerAbilityKinds.h"
#include "Brennix/World/Action/Unit/Teleport.h"

namespace brennix::world::action::action_families {

void addPlayerAbilities(ActionFactory& factory)
{
#define BRENNIX_REGISTER_ACTION_KIND(Class, key, ...) factory.add<GenericAction<Class>>(key);
    BRENNIX_PLAYER_ABILITY_KINDS(BRENNIX_REGISTER_ACTION_KIND)
#undef BRENNIX_REGISTER_ACTION_KIND
}

} // namespace brennix::world::action::action_families
