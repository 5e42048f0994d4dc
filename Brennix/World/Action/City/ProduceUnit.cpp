#include "Brennix/World/Action/City/ProduceUnit.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <limits>

namespace brennix::world::action {

ProduceUnit::ProduceUnit(World& world) : Build(world), typeData(std::make_shared<Data>()) {}

ProduceUnit::ProduceUnit(const ProduceUnit& other) = default;

ProduceUnit::~ProduceUnit() = default;

void ProduceUnit::deserialize(const Node& node)
{
    Build::deserialize(node);
    registerUnlock(getUnitType());
}

void ProduceUnit::deserializeNode(const Node& node)
{
    if (node.first == "unit") {
        typeData->unitType = &unitTypeManagerOf(getWorld()).get(node.second.data(), true);
        data->variantName = typeData->unitType->getName();
        updateTypeName();
        return;
    }
    Build::deserializeNode(node);
}

const UnitType& ProduceUnit::getUnitType() const
{
    if (typeData->unitType == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->unitType"));
    }
    return *typeData->unitType;
}

const Hintable& ProduceUnit::getBuildable() const { return getUnitType(); }

const BuildableResource* ProduceUnit::findBuildableType() const { return &getUnitType(); }

std::string ProduceUnit::getDefaultIcon() const { return getUnitType().getIcon(); }

std::string ProduceUnit::getLevelHintKey() const
{
    return getUnitType().isHero() ? "GUI/LevelableAction" : Build::getLevelHintKey();
}

std::uint32_t ProduceUnit::countOfType(bool paying) const
{
    const Player& player = getPlayer();
    const UnitType& type = getUnitType();
    std::uint64_t count = 0;
    for (const Unit* unit : unitsOf(player)) {
        if (unit->findType() == &type) {
            ++count;
        }
    }
    for (const City* city : citiesOf(player)) {
        for (const BuildingGroup* group : city->getBuildingGroups()) {
            for (const Order& order : group->getOrders()) {
                const auto* production = dynamic_cast<const ProduceUnit*>(order.action);
                if (production != nullptr && production->typeData->unitType == &type) {
                    ++count;
                }
            }
        }
    }
    if (paying && count > 0) {
        --count;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

double ProduceUnit::raiseByDuplicates(double cost) const
{
    if (cost == 0.0) {
        return 0.0;
    }
    GenericAttribute<attribute::DuplicateTypeCost> duplicate(0.0);
    getUnitType().modify(duplicate, getModifierParameters());
    if (!(duplicate.add > 0.0) && !(duplicate.mult > 1.0)) {
        return cost;
    }
    const auto n = static_cast<double>(countOfType(getPaymentDepth() != 0));
    cost += n * duplicate.add;
    return cost + n * cost * (duplicate.mult - 1.0);
}

#define BRENNIX_PRODUCE_UNIT_COST(Name)                                                                            \
    double ProduceUnit::get##Name##Cost(const ModifierParameters& parameters) const                                \
    {                                                                                                              \
        return raiseByDuplicates(Build::get##Name##Cost(parameters));                                              \
    }

BRENNIX_PRODUCE_UNIT_COST(Biomass)
BRENNIX_PRODUCE_UNIT_COST(Energy)
BRENNIX_PRODUCE_UNIT_COST(Food)
BRENNIX_PRODUCE_UNIT_COST(Influence)
BRENNIX_PRODUCE_UNIT_COST(Ore)
BRENNIX_PRODUCE_UNIT_COST(Requisitions)

#undef BRENNIX_PRODUCE_UNIT_COST

bool ProduceUnit::isLimitReached() const
{
    GenericAttribute<attribute::TypeLimit> limit(0.0);
    getUnitType().modify(limit, getModifierParameters());
    const double value = limit.getValue();
    return value > 0.0 && static_cast<double>(countOfType(false)) >= value;
}

bool ProduceUnit::canEnd() const
{
    const BuildingGroup& group = getBuildingGroup();
    City& city = group.getCity();
    Tile* rallyPoint = city.getRallyPoint() != nullptr ? city.getRallyPoint() : &city.getTile();
    World& world = getWorld();
    TemporaryScope scope(world);
    auto preview = std::make_unique<Unit>(world, nullptr, nullptr);
    preview->initialize(getUnitType(), group.getPlayer(), &city.getTile(), &city);
    return rallyPoint->getBestTileToMoveTo(*preview) != nullptr;
}

HintParameters ProduceUnit::withAction(const Action& action, const HintParameters& parameters)
{
    HintParameters ofAction(action, parameters.reason);
    ofAction.control = parameters.control;
    ofAction.detailed = parameters.detailed;
    // A mod's kind without a hint text of its own is laid out as any other hint, never as the
    // missing-text marker.
    if (languageOf(action.getWorld()).find(ofAction.format) == nullptr) {
        ofAction.format = "GUI/Hint";
    }
    return ofAction;
}

std::string ProduceUnit::getUnitHint(const Action& action, const UnitType& type, Player& player, City* city,
                                     const HintParameters& parameters)
{
    World& world = action.getWorld();
    // Nothing made for a hint may reach the world's managers or its listeners.
    TemporaryScope scope(world);
    auto tile = std::make_unique<Tile>(world);
    auto preview = std::make_unique<Unit>(world, nullptr, nullptr);
    preview->initialize(type, player, tile.get(), city);
    return preview->getHint(withAction(action, parameters));
}

std::string ProduceUnit::getHint(const HintParameters& parameters) const
{
    if (findActor() == nullptr) {
        return Build::getHint(parameters);
    }
    BuildingGroup& group = getBuildingGroup();
    return getUnitHint(*this, getUnitType(), group.getPlayer(), &group.getCity(), parameters);
}

Unit& ProduceUnit::createUnit(Tile& tile) const
{
    BuildingGroup& group = getBuildingGroup();
    World& world = getWorld();
    UnitManager& units = unitManagerOf(world);
    Unit& unit = *units.add(std::make_unique<Unit>(getUnitType(), group.getPlayer(), tile, &group.getCity()));
    units.getListeners().send(UnitAddedMessage(unit, world));
    return unit;
}

void ProduceUnit::end()
{
    BuildingGroup& group = getBuildingGroup();
    City& city = group.getCity();
    Player& player = group.getPlayer();
    World& world = getWorld();
    Unit& unit = createUnit(city.getTile());
    Action* move = unit.getActions().getMove();
    FERUN_ASSERT(move);
    Tile* rallyPoint = city.getRallyPoint() != nullptr ? city.getRallyPoint() : &city.getTile();
    Tile* freeTile = rallyPoint->getBestTileToMoveTo(unit);
    FERUN_ASSERT(freeTile);

    const parameter::WorldParameters& options = worldParametersOf(world);
    const auto& difficulties = options.getDifficulties().getOptions();
    double level = difficulties.empty()
                       ? 0.0
                       : difficulties[std::min<std::size_t>(difficultyOf(player), difficulties.size() - 1)].getLevelModifier();
    if (unit.isHero()) {
        // Heroes trained late catch up with the game: a level for every twenty turns (at the
        // normal pace) past the twentieth.
        const double w = options.getPaceModifier() * 20.0;
        if (w > 0.0) {
            level += std::max(static_cast<double>(options.getTurn()) - w, 0.0) / w;
        }
    }
    if (level > 0.0) {
        unit.setExperience(Unit::getExperienceForLevel(level), nullptr);
        unit.setHitpoints(unit.getHitpointsMax(), nullptr, true, true, true);
        unit.setMorale(unit.getMoraleMax(), nullptr);
    }
    unit.enqueueOrder(Order(*move, freeTile));
    if (!unit.getOrders().empty()) {
        unit.setOrder(unit.getOrders().front());
    }

    group.endOrder();
    Build::end();
    unitManagerOf(world).getListeners().send(UnitProducedMessage(unit, world));
}

ConstructFortification::ConstructFortification(World& world) : ProduceUnit(world) { data->selectableTarget = true; }

bool ConstructFortification::canEnd() const
{
    const Tile* targetTile = getBuildingGroup().getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    return targetTile->getUnit() == nullptr;
}

void ConstructFortification::end()
{
    BuildingGroup& group = getBuildingGroup();
    Tile* targetTile = group.getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    World& world = getWorld();
    Unit& unit = createUnit(*targetTile);
    if (unit.isHero()) {
        const double turn = worldParametersOf(world).getTurn();
        unit.setExperience(turn * 0.5 - 40.0, nullptr);
        unit.setHitpoints(unit.getHitpointsMax(), nullptr, true, true, true);
        unit.setMorale(unit.getMoraleMax(), nullptr);
    }
    if (Action* appear = unit.getActions().getAppear()) {
        unit.setOrder(Order(*appear, nullptr));
    }
    group.endOrder();
    Build::end();
    unitManagerOf(world).getListeners().send(UnitProducedMessage(unit, world));
}

bool ConstructFortification::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const BuildingGroup& group = getBuildingGroup();
    if (targetTile->getCity() != &group.getCity()) {
        return false;
    }
    const Unit* standing = targetTile->getUnit();
    if (standing != nullptr && standing->getTraits().find("Fortification") != nullptr) {
        return false;
    }
    const Order& order = group.getCurrentOrder();
    FERUN_ASSERT(order.action);
    return !(order.action == this && order.target == targetTile);
}

} // namespace brennix::world::action
