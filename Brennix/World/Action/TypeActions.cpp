#include "Brennix/World/Type/TypeActions.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Idle.h"
#include "Brennix/World/Action/Player/AddBuilding.h"
#include "Brennix/World/Action/Player/AddFeature.h"
#include "Brennix/World/Action/Player/AddUnit.h"
#include "Brennix/World/Action/Player/LowerGround.h"
#include "Brennix/World/Action/Player/MarkTile.h"
#include "Brennix/World/Action/Player/RaiseGround.h"
#include "Brennix/World/Action/Player/RemoveFeature.h"
#include "Brennix/World/Action/Skip.h"
#include "Brennix/World/Action/Sleep.h"
#include "Brennix/World/Action/Unit/Appear.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/Disappear.h"
#include "Brennix/World/Action/Unit/Disband.h"
#include "Brennix/World/Action/Unit/Endure.h"
#include "Brennix/World/Action/Unit/Heal.h"
#include "Brennix/World/Action/Unit/HoldFire.h"
#include "Brennix/World/Action/Unit/HoldPosition.h"
#include "Brennix/World/Action/Unit/Overwatch.h"
#include "Brennix/World/Action/Unit/Regroup.h"
#include "Brennix/World/Action/Unit/Remove.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"

#include <memory>
#include <vector>

namespace brennix::world::action {

void addIdleAction(Actions& actions, World& world, const std::string& prefix)
{
    actions.add(std::make_unique<GenericAction<Idle>>(world), prefix);
}

void addUnitTypeActions(Actions& actions, World& world, const std::string& prefix)
{
    std::vector<std::unique_ptr<Action>> prototypes;
    prototypes.push_back(std::make_unique<GenericAction<Appear>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Disappear>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Endure>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Regroup>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Remove>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Disband>>(world));
    {
        auto holdFire = std::make_unique<GenericAction<HoldFire>>(world);
        holdFire->getData().passive = true;
        holdFire->setEnabled(false);
        holdFire->getData().visible = false;
        prototypes.push_back(std::move(holdFire));
    }
    {
        // Overwatch costs nothing to keep up; the player may switch it off.
        auto overwatch = std::make_unique<GenericAction<Overwatch>>(world);
        overwatch->getUnitData().consumedActionPoints = 0.0;
        overwatch->getUnitData().requiredActionPoints = 0.0;
        overwatch->getUnitData().consumedMovement = 0.0;
        overwatch->getData().disableable = true;
        overwatch->getData().passive = true;
        prototypes.push_back(std::move(overwatch));
    }
    prototypes.push_back(std::make_unique<GenericAction<HoldPosition>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Heal>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Skip>>(world));
    prototypes.push_back(std::make_unique<GenericAction<Capture>>(world));
    actions.add(std::move(prototypes), prefix);
}

void addFactionActions(Actions& actions, World& world, const std::string& prefix)
{
    // Registered in one step: a faction brings one for every building, feature and unit type.
    std::vector<std::unique_ptr<Action>> prototypes;
    prototypes.push_back(std::make_unique<GenericAction<LowerGround>>(world));
    prototypes.push_back(std::make_unique<GenericAction<MarkTile>>(world));
    prototypes.push_back(std::make_unique<GenericAction<RaiseGround>>(world));
    prototypes.push_back(std::make_unique<GenericAction<RemoveFeature>>(world));
    // The registries' lists do not change while the data loads: every type exists as an object
    // from the directory scan on, loaded or not.
    for (const BuildingType* type : buildingTypeManagerOf(world).getAll()) {
        prototypes.push_back(std::make_unique<GenericAction<AddBuilding>>(*type));
    }
    for (const FeatureType* type : featureTypeManagerOf(world).getAll()) {
        prototypes.push_back(std::make_unique<GenericAction<AddFeature>>(*type));
    }
    for (const UnitType* type : unitTypeManagerOf(world).getAll()) {
        prototypes.push_back(std::make_unique<GenericAction<AddUnit>>(*type));
    }
    actions.add(std::move(prototypes), prefix);
}

void addProducingBuildingActions(Actions& actions, World& world, const std::string& prefix)
{
    actions.add(std::make_unique<GenericAction<Sleep>>(world), prefix);
    actions.add(std::make_unique<GenericAction<Skip>>(world), prefix);
    actions.getSkip()->setVisible(false);
}

} // namespace brennix::world::action
