#include "Brennix/World/Action/City/BuildingGroupAction.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world::action {

BuildingGroup& BuildingGroupAction::getBuildingGroup() const
{
    auto* group = dynamic_cast<BuildingGroup*>(&getActor());
    FERUN_ASSERT(group);
    return *group;
}

City& BuildingGroupAction::getCity() const { return getBuildingGroup().getCity(); }

std::vector<Tile*> BuildingGroupAction::getTargetTiles() const { return getCity().getTiles(); }

bool BuildingGroupAction::areConditionsMet() const
{
    if (data->conditions == nullptr) {
        return true;
    }
    const std::vector<Building*>& buildings = getBuildingGroup().getBuildings();
    const BuildingConditionParameters parameters(buildings.empty() ? nullptr : buildings.front());
    return data->conditions->matchesBuilding(parameters, nullptr);
}

double BuildingGroupAction::getProductionPerTurn() const
{
    const resource::Resources& total = getBuildingGroup().getResources();
    return resource::get<resource::ProductionPerTurn>(total);
}

void BuildingGroupAction::addProgress(double production)
{
    BuildingGroup& group = getBuildingGroup();
    Player& player = getPlayer();
    if (const Tile* target = group.getCurrentOrder().target) {
        if (const Unit* unit = target->getUnit(); unit != nullptr && unit->findPlayer() != nullptr &&
                                                  areEnemies(player, *unit->findPlayer())) {
            return;
        }
    }
    const ModifierParameters parameters = getModifierParameters();
    const resource::PlayerResources& resources = resourcesOf(player);
    double factor = 1.0;
    const auto limit = [&factor](double cost, double resourceFactor) {
        if (cost > 0.0) {
            factor = std::min(factor, resourceFactor);
        }
    };
    limit(getBiomassCost(parameters), resources.getBiomassShortageFactor());
    limit(getEnergyCost(parameters), resources.getEnergyShortageFactor());
    limit(getFoodCost(parameters), resources.getFoodShortageFactor());
    limit(getInfluenceCost(parameters), resources.getInfluenceShortageFactor());
    limit(getOreCost(parameters), resources.getOreShortageFactor());
    limit(getRequisitionsCost(parameters), resources.getRequisitionsShortageFactor());
    if (factor > 0.0) {
        group.setProgress(group.getProgress() + production);
    }
    group.setUpdated();
}

} // namespace brennix::world::action
