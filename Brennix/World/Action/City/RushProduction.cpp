#include "Brennix/World/Action/City/RushProduction.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

RushProduction::RushProduction(World& world) : BuildingGroupAction(world)
{
    data->costScalesWithPace = true;
    data->executeImmediately = true;
    data->visible = false;
}

void RushProduction::registerWith(Actions& actions) { actions.setRushProduction(this); }

double RushProduction::getInfluenceCost(const ModifierParameters& parameters) const
{
    const BuildingGroup& group = getBuildingGroup();
    if (group.getOrders().empty()) {
        return 0.0;
    }
    GenericAttribute<attribute::InfluenceCost> cost(4.0 * group.getRemainingProductionCost());
    modify(cost, parameters);
    return cost.getValue();
}

bool RushProduction::isValid(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return getBuildingGroup().getTurnsToComplete() > 1.0;
}

void RushProduction::execute(Tile*)
{
    BuildingGroup& group = getBuildingGroup();
    Action* action = group.getCurrentOrder().action;
    FERUN_ASSERT(action);
    const ModifierParameters parameters = getModifierParameters();
    Player& player = getPlayer();
    resource::PlayerResources& stock = resourcesOf(player);
    stock.setInfluence(stock.getInfluence() - getInfluenceCost(parameters), true);
    markResourcesChanged(player);
    group.setProgress(action->getProductionCost(parameters));
    group.setUpdated();
    processUse();
}

} // namespace brennix::world::action
