#include "Brennix/World/Action/Actions.h"

#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

Actions::~Actions() = default;

void Actions::add(std::unique_ptr<Action> action, const std::string& prefix)
{
    const std::string name = prefix + "/" + action->getData().getName();
    FERUN_ASSERT_MSG(!world.getActionTypeManager().contains(name), name);
    action->setTypeName(name);
    action->registerWith(*this);
    actions.push_back(action.get());
    world.getActionTypeManager().insert(name, std::move(action));
}

void Actions::loadFromNode(const Node& node, const std::string& prefix)
{
    for (const Node& child : node.second) {
        add(world.getActionFactory().create(child), prefix);
    }
}

void Actions::insert(Action& action)
{
    action.registerWith(*this);
    actions.push_back(&action);
}

std::vector<Action*> Actions::release()
{
    std::vector<Action*> released;
    released.swap(actions);
    foundCity = nullptr;
    idle = nullptr;
    skip = nullptr;
    return released;
}

void Actions::clear()
{
    const std::vector<Action*> released = release();
    if (world.isTemporary()) {
        return;
    }
    ActionManager& manager = world.getActionManager();
    for (Action* action : released) {
        if (manager.find(action->getID()) == action) {
            manager.remove(*action);
        }
    }
}

void Actions::setActor(Actor* actor) const
{
    for (Action* action : actions) {
        action->setActor(actor);
    }
}

Action* Actions::find(const std::string& name) const
{
    for (Action* action : actions) {
        if (action->getData().getName() == name) {
            return action;
        }
    }
    return nullptr;
}

void Actions::updateCooldowns()
{
    for (Action* action : actions) {
        action->updateCooldown();
    }
}

} // namespace brennix::world::action
