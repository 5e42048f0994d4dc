#include "Brennix/World/Action/ActionFactory.h"

#include "Brennix/World/Action/ActionFamilies.h"
#include "Brennix/World/Action/BuiltInActionKinds.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Idle.h"
#include "Brennix/World/Action/Skip.h"
#include "Brennix/World/Action/Sleep.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

ActionFactory::ActionFactory(World& world) : world(world)
{
#define BRENNIX_REGISTER_ACTION_KIND(Class, key) add<GenericAction<Class>>(key);
    BRENNIX_REGISTERED_BUILT_IN_ACTION_KINDS(BRENNIX_REGISTER_ACTION_KIND)
#undef BRENNIX_REGISTER_ACTION_KIND
    action_families::addUnitAbilities0(*this);
    action_families::addUnitAbilities1(*this);
    action_families::addUnitAbilities2(*this);
    action_families::addUnitActions(*this);
    action_families::addCityActions(*this);
    action_families::addPlayerAbilities(*this);
}

ActionFactory::~ActionFactory() = default;

std::unique_ptr<Action> ActionFactory::create(const ferun::core::Serializable::Node& node) const
{
    std::unique_ptr<Action> action = creators.create(node.first, world);
    if (action == nullptr) {
        FERUN_THROW("Invalid action: \"" + node.first + "\".");
    }
    action->deserialize(node);
    return action;
}

} // namespace brennix::world::action
