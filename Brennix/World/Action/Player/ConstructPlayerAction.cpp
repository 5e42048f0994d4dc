#include "Brennix/World/Action/Player/ConstructPlayerAction.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

ConstructPlayerAction::ConstructPlayerAction(World& world) : Build(world), typeData(std::make_shared<Data>()) {}

ConstructPlayerAction::ConstructPlayerAction(const ConstructPlayerAction& other) = default;

ConstructPlayerAction::~ConstructPlayerAction() = default;

void ConstructPlayerAction::deserializeNode(const Node& node)
{
    if (node.first == "action") {
        typeData->action = node.second.data();
        data->variantName = typeData->action;
        updateTypeName();
        return;
    }
    Build::deserializeNode(node);
}

Action* ConstructPlayerAction::findTargetAction() const
{
    Player* player = getBuildingGroup().findPlayer();
    FERUN_ASSERT(player);
    return actorOf(*player).getActions().find(typeData->action);
}

Action& ConstructPlayerAction::getTargetAction() const
{
    Action* targetAction = findTargetAction();
    FERUN_ASSERT(targetAction);
    return *targetAction;
}

const Hintable& ConstructPlayerAction::getBuildable() const { return getTargetAction(); }

std::string ConstructPlayerAction::getDefaultIcon() const
{
    const Action* targetAction = findTargetAction();
    return targetAction != nullptr ? targetAction->getDefaultIcon() : Build::getDefaultIcon();
}

bool ConstructPlayerAction::isAvailable() const { return findTargetAction() != nullptr && Build::isAvailable(); }

bool ConstructPlayerAction::isValid(const Tile* targetTile) const
{
    return findTargetAction() != nullptr && Build::isValid(targetTile);
}

void ConstructPlayerAction::end()
{
    Action& targetAction = getTargetAction();
    targetAction.setCharges(targetAction.getCharges() + 1);
    getBuildingGroup().endOrder();
    Build::end();
}

} // namespace brennix::world::action
