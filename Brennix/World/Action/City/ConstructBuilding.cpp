#include "Brennix/World/Action/City/ConstructBuilding.h"

#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace brennix::world::action {

ConstructBuilding::ConstructBuilding(World& world) : Build(world), typeData(std::make_shared<Data>())
{
    data->selectableTarget = true;
}

ConstructBuilding::ConstructBuilding(const ConstructBuilding& other) = default;

ConstructBuilding::~ConstructBuilding() = default;

void ConstructBuilding::deserialize(const Node& node)
{
    Build::deserialize(node);
    registerUnlock(getBuildingType());
}

void ConstructBuilding::deserializeNode(const Node& node)
{
    if (node.first == "building") {
        typeData->buildingType = &buildingTypeManagerOf(getWorld()).get(node.second.data(), true);
        data->variantName = typeData->buildingType->getName();
        updateTypeName();
        return;
    }
    Build::deserializeNode(node);
}

const BuildingType& ConstructBuilding::getBuildingType() const
{
    if (typeData->buildingType == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->buildingType"));
    }
    return *typeData->buildingType;
}

const Hintable& ConstructBuilding::getBuildable() const { return getBuildingType(); }

const BuildableResource* ConstructBuilding::findBuildableType() const { return &getBuildingType(); }

std::string ConstructBuilding::getDefaultIcon() const { return getBuildingType().getIcon(); }

void ConstructBuilding::begin()
{
    BuildingGroup& group = getBuildingGroup();
    Tile* tile = group.getCurrentOrder().target;
    FERUN_ASSERT(tile);
    City& city = group.getCity();
    World& world = getWorld();
    BuildingManager& buildings = buildingManagerOf(world);
    Building& building = *buildings.add(std::make_unique<Building>(getBuildingType(), *tile, city, false));
    building.setConstructingGroup(&group);
    buildings.getListeners().send(BuildingAddedMessage(building, world));
    group.setBuildingUnderConstruction(&building);
    tile->setUpdated();
}

void ConstructBuilding::cancel()
{
    BuildingGroup& group = getBuildingGroup();
    Building* building = group.getBuildingUnderConstruction();
    if (building == nullptr) {
        return;
    }
    group.setBuildingUnderConstruction(nullptr);
    group.onUpdated();
    building->setConstructingGroup(nullptr);
    World& world = getWorld();
    BuildingManager& buildings = buildingManagerOf(world);
    // A building the manager no longer holds under its id belongs to someone else now.
    if (buildings.find(building->getID()) != building) {
        return;
    }
    std::unique_ptr<Building> owned = buildings.take(building->getID());
    buildings.getListeners().send(BuildingRemovedMessage(*building, world));
    owned.reset();
}

void ConstructBuilding::end()
{
    BuildingGroup& group = getBuildingGroup();
    Building* building = group.getBuildingUnderConstruction();
    FERUN_ASSERT(building);
    building->setConstructed(true);
    building->setConstructingGroup(nullptr);
    group.setBuildingUnderConstruction(nullptr);
    City& city = group.getCity();
    city.addBuilding(*building);

    // The new building mends the headquarters by a sixth of what it cost before the game's
    // pace and resource-cost choices.
    Unit& headquarters = city.getHeadquartersUnit();
    const parameter::WorldParameters& options = worldParametersOf(getWorld());
    const double cost = getBuildingType().getProductionCost(ModifierParameters(*building));
    const double scale = options.getPaceModifier() * options.getResourceCostModifier();
    const double base = scale != 0.0 ? cost / scale / 6.0 : 0.0;
    // The unit's additions and multipliers of its maximum apply; a base its type sets for the
    // maximum must not replace the amount.
    GenericAttribute<attribute::HitpointsMax> heal(base);
    headquarters.modify(heal);
    heal.value = base;
    headquarters.setHitpoints(headquarters.getHitpoints() + heal.getValue(), nullptr, true, true, true);

    group.endOrder();
    Build::end();
    building->onUpdated();
    World& world = getWorld();
    buildingManagerOf(world).getListeners().send(BuildingConstructedMessage(*building, world));
}

bool ConstructBuilding::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const BuildingGroup& group = getBuildingGroup();
    const City& city = group.getCity();
    const auto slots = static_cast<std::int64_t>(targetTile->getBuildingSlots(&getPlayer()));
    const auto used = static_cast<std::int64_t>(targetTile->getUsedBuildingSlots());
    const double required = getBuildingType().getSlotsRequired();
    const bool fits = targetTile->getCity() == &city && static_cast<double>(slots - used) >= required;
    if (!fits) {
        // The order under way holds its tile's slots itself.
        const Order& order = group.getCurrentOrder();
        FERUN_ASSERT(order.action);
        if (order.action != this || order.target != targetTile) {
            return false;
        }
    }
    return !targetTile->hasEnemyUnit(city.getPlayer());
}

std::string ConstructBuilding::getHint(const HintParameters& parameters) const
{
    if (findActor() == nullptr) {
        return Build::getHint(parameters);
    }
    World& world = getWorld();
    // Nothing made for a hint may reach the world's managers or its listeners.
    TemporaryScope scope(world);
    auto tile = std::make_unique<Tile>(world);
    auto building = std::make_unique<Building>(world);
    // Made last, the group goes first, while the building it lists still stands.
    auto group = std::make_unique<BuildingGroup>(world);
    building->setPreview(getBuildingType(), *tile, getCity());
    group->addBuilding(*building);
    return building->getHint(ProduceUnit::withAction(*this, parameters));
}

} // namespace brennix::world::action
