#include "Brennix/World/City/City.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Entity/EntityReferences.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Payable.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Type/Attribute/BoundedCount.h"
#include "Ferun/Core/Limits.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace brennix::world {

City::City(Player& player, Tile& tile, const Faction* faction)
    : Actor(tile.getWorld(), &player), faction(faction != nullptr ? faction : findFactionOf(player)), name("City"),
      rallyPoint(&tile), resources(std::make_unique<resource::CityResources>(*this)),
      strategy(ComputerPlayers::createStrategy(*this)), tile(&tile)
{
    if (this->faction != nullptr) {
        setType(&this->faction->getCityType());
        initializeActions();
    }
}

City::City(World& world, Player* player)
    : Actor(world, player), resources(std::make_unique<resource::CityResources>(*this)),
      strategy(ComputerPlayers::createStrategy(*this))
{
}

City::~City()
{
    World& world = getWorld();
    if (!isWorldLive(world) || isWorldTemporary(world)) {
        return;
    }
    const bool authoritative = isWorldAuthoritative(world);
    BuildingManager& buildingManager = buildingManagerOf(world);
    // A building still under construction names the city without being one of its buildings
    // yet: it goes too, or it would keep the freed city, and first, while the group that
    // constructs it still stands (a group goes with its last building). Then a copy of the
    // list: each deleted building takes itself out of it.
    std::vector<Building*> leaving;
    buildingManager.forEach([this, &leaving](Building& building) {
        if (building.findCity() == this && std::find(buildings.begin(), buildings.end(), &building) == buildings.end()) {
            leaving.push_back(&building);
        }
    });
    leaving.insert(leaving.end(), buildings.begin(), buildings.end());
    for (Building* building : leaving) {
        if (authoritative) {
            std::unique_ptr<Building> owned = buildingManager.take(building->getID());
            buildingManager.getListeners().send(BuildingRemovedMessage(*building, world));
            owned.reset();
        } else {
            building->setCity(nullptr);
        }
    }
    buildings.clear();
    for (Tile* owned : tiles) {
        owned->setCity(nullptr);
        owned->setUpdated();
    }
    tiles.clear();
    for (Unit* unit : unitManagerOf(world).getEntities()) {
        if (unit != nullptr && unit->getCity() == this) {
            unit->setCity(nullptr);
            unit->setUpdated();
        }
    }
    headquartersUnit = nullptr;
    if (Player* owner = findPlayer()) {
        markResourcesChanged(*owner);
        if (authoritative && !isNeutralPlayer(*owner)) {
            bool hasOther = false;
            for (const City* other : cityManagerOf(world).getEntities()) {
                hasOther = hasOther || (other != nullptr && other != this && other->findPlayer() == owner);
            }
            if (!hasOther) {
                // A defeat that fails (a damaged save without start tiles) must not escape a
                // destructor: the player is out all the same.
                try {
                    defeatPlayer(*owner);
                } catch (const std::exception& exception) {
                    FERUN_LOG_WARNING("Player \"" + playerNameOf(*owner) + "\" lost its last city: " + exception.what());
                    setPlayerLost(*owner, true);
                }
            }
        }
    }
    if (authoritative) {
        cityManagerOf(world).getListeners().send(CityRemovedMessage(*this, world));
    }
}

Tile& City::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

const Faction& City::getFaction() const
{
    FERUN_ASSERT(faction);
    return *faction;
}

Building& City::getHeadquartersBuilding() const
{
    FERUN_ASSERT(headquartersBuilding);
    return *headquartersBuilding;
}

Unit& City::getHeadquartersUnit() const
{
    FERUN_ASSERT(headquartersUnit);
    return *headquartersUnit;
}

bool City::isRegistered() const { return cityManagerOf(getWorld()).find(getID()) == this; }

Building& City::addFoundingBuilding(const std::string& typeName)
{
    World& world = getWorld();
    const BuildingType& type = buildingTypeManagerOf(world).get(typeName, true);
    BuildingManager& manager = buildingManagerOf(world);
    Building& building = *manager.add(std::make_unique<Building>(type, getTile(), *this, true));
    if (isWorldLive(world)) {
        manager.getListeners().send(BuildingAddedMessage(building, world));
    }
    addBuilding(building);
    return building;
}

void City::found()
{
    World& world = getWorld();
    if (isWorldLive(world)) {
        cityManagerOf(world).getListeners().send(CityAddedMessage(*this, world));
    }
    acquireTile(getTile());
    const Faction& ownFaction = getFaction();
    const std::string& factionName = ownFaction.getName();
    std::string headquarters = factionName + "/Headquarters";
    if (!ownFaction.getSecondaryHeadquarters().empty()) {
        const UnitType* primary = unitTypeManagerOf(world).find(headquarters);
        bool ownsPrimary = false;
        for (const Unit* unit : unitManagerOf(world).getEntities()) {
            ownsPrimary = ownsPrimary || (unit != nullptr && primary != nullptr && unit->findPlayer() == &getPlayer() &&
                                          unit->findType() == primary);
        }
        if (ownsPrimary) {
            headquarters = factionName + "/" + ownFaction.getSecondaryHeadquarters();
        }
    }
    headquartersBuilding = &addFoundingBuilding(headquarters);
    addFoundingBuilding(factionName + "/Construction");

    const UnitType& unitType = unitTypeManagerOf(world).get(headquarters, true);
    UnitManager& units = unitManagerOf(world);
    // Made as every unit is made, with its type's weapons, actions and traits: the headquarters
    // is known as one by its trait.
    Unit& unit = *units.add(std::make_unique<Unit>(unitType, getPlayer(), getTile(), this));
    headquartersUnit = &unit;
    if (isWorldLive(world)) {
        units.getListeners().send(UnitAddedMessage(unit, world));
    }
    // The difficulty the player plays at may start the unit at a higher level, whole.
    const auto& difficulties = worldParametersOf(world).getDifficulties().getOptions();
    const double level =
        difficulties.empty()
            ? 0.0
            : difficulties[std::min<std::size_t>(difficultyOf(getPlayer()), difficulties.size() - 1)].getLevelModifier();
    if (level > 0.0) {
        unit.setExperience(Unit::getExperienceForLevel(level), nullptr);
        unit.setHitpoints(unit.getHitpointsMax());
        unit.setMorale(unit.getMoraleMax(), nullptr);
    }
    unit.setActionPoints(0.0);
    if (unit.getActions().find("Appear") != nullptr) {
        unit.setOrderByActionName("Appear", nullptr);
    }

    generateName();
    onUpdated();
    getTile().onUpdated();
    if (isWorldLive(world)) {
        markResourcesChanged(getPlayer());
        notifyPlayerUpdated(getPlayer());
        cityManagerOf(world).getListeners().send(CityFoundedMessage(*this, world));
    }
}

void City::acquireTile(Tile& next)
{
    if (next.getCity() != nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("!tile.getCity()"));
    }
    next.setCity(this);
    tiles.push_back(&next);
    setUpdated();
}

void City::addBuilding(Building& building)
{
    if (std::find(buildings.begin(), buildings.end(), &building) != buildings.end()) {
        return;
    }
    building.setCity(this);
    buildings.push_back(&building);
    if (isWorldAuthoritative(getWorld())) {
        joinBuildingGroup(building);
    }
}

void City::joinBuildingGroup(Building& building)
{
    const BuildingType& type = building.getType();
    for (BuildingGroup* group : buildingGroups) {
        if (group->findActorType() == &type) {
            group->addBuilding(building);
            group->setUpdated();
            return;
        }
    }
    World& world = getWorld();
    BuildingGroupManager& manager = buildingGroupManagerOf(world);
    BuildingGroup& group = *manager.add(std::make_unique<BuildingGroup>(building));
    buildingGroups.push_back(&group);
    manager.getListeners().send(BuildingGroupAddedMessage(group, world));
}

void City::addBuildingGroup(BuildingGroup& group)
{
    if (std::find(buildingGroups.begin(), buildingGroups.end(), &group) != buildingGroups.end()) {
        return;
    }
    group.setCity(this);
    buildingGroups.push_back(&group);
}

void City::removeBuildingGroup(BuildingGroup& group)
{
    buildingGroups.erase(std::remove(buildingGroups.begin(), buildingGroups.end(), &group), buildingGroups.end());
}

void City::removeBuilding(Building& building)
{
    World& world = getWorld();
    if (isWorldAuthoritative(world)) {
        const BuildingType& type = building.getType();
        for (BuildingGroup* group : buildingGroups) {
            if (group->findActorType() != &type) {
                continue;
            }
            group->removeBuilding(building);
            if (group->getBuildings().empty()) {
                removeBuildingGroup(*group);
                BuildingGroupManager& manager = buildingGroupManagerOf(world);
                std::unique_ptr<BuildingGroup> owned = manager.take(group->getID());
                manager.getListeners().send(BuildingGroupRemovedMessage(*group, world));
                owned.reset();
            } else {
                group->setUpdated();
            }
            break;
        }
    }
    buildings.erase(std::remove(buildings.begin(), buildings.end(), &building), buildings.end());
    if (headquartersBuilding == &building) {
        headquartersBuilding = nullptr;
    }
    if (isWorldAuthoritative(world)) {
        for (BuildingGroup* group : buildingGroups) {
            if (group->getBuildingUnderConstruction() == &building) {
                group->setBuildingUnderConstruction(nullptr);
                if (!group->getOrders().empty()) {
                    group->cancelFirstQueuedOrder();
                }
            }
        }
    }
}

namespace {

thread_local City::PopulationRequiredMemo* openPopulationMemo = nullptr;

} // namespace

City::PopulationRequiredMemo::PopulationRequiredMemo() : outer(openPopulationMemo) { openPopulationMemo = this; }

City::PopulationRequiredMemo::PopulationRequiredMemo(const City& city, std::uint32_t required)
    : PopulationRequiredMemo()
{
    known.emplace_back(&city, required);
}

City::PopulationRequiredMemo::~PopulationRequiredMemo() { openPopulationMemo = outer; }

std::uint32_t City::getPopulationRequired() const
{
    PopulationRequiredMemo* memo = openPopulationMemo;
    if (memo != nullptr) {
        for (const auto& [city, required] : memo->known) {
            if (city == this) {
                return required;
            }
        }
    }
    std::uint64_t sum = 0;
    for (const BuildingGroup* group : buildingGroups) {
        sum += group->getPopulationRequired();
    }
    const auto required = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, UINT32_MAX));
    if (memo != nullptr) {
        memo->known.emplace_back(this, required);
    }
    return required;
}

std::uint32_t City::getBuildingSlotsRemaining() const
{
    std::uint32_t remaining = 0;
    for (const Tile* owned : tiles) {
        const std::uint32_t slots = owned->getBuildingSlots(findPlayer());
        const std::uint32_t used = owned->getUsedBuildingSlots();
        remaining += slots > used ? slots - used : 0;
    }
    return remaining;
}

BuildingGroup* City::getConstructionBuildingGroup() const
{
    if (faction == nullptr) {
        return nullptr;
    }
    const BuildingType& type = buildingTypeManagerOf(getWorld()).get(faction->getName() + "/Construction", true);
    for (BuildingGroup* group : buildingGroups) {
        if (group->findActorType() == &type) {
            return group;
        }
    }
    return nullptr;
}

std::uint32_t City::getRadius() const
{
    const double radius = resource::get<resource::CityRadius>(resource::block<resource::Resources>(*resources));
    return toBoundedCount(radius, ferun::core::limits::maxDefinitionCount);
}

bool City::hasBuildingOfType(const BuildingType& type) const
{
    return std::any_of(buildings.begin(), buildings.end(),
                       [&type](const Building* building) { return &building->getType() == &type; });
}

void City::addVisibleTiles(std::vector<std::uint8_t>& visible, std::vector<std::uint8_t>& explored) const
{
    const auto mark = [&visible, &explored](const Tile& tile) {
        FERUN_ASSERT(tile.getID() < visible.size() && tile.getID() < explored.size());
        visible[tile.getID()] = 1;
        explored[tile.getID()] = 1;
    };
    for (const Tile* owned : tiles) {
        mark(*owned);
        for (const Tile* neighbor : owned->getNeighbors()) {
            if (neighbor != nullptr && !neighbor->isOnMapEdge()) {
                mark(*neighbor);
            }
        }
    }
}

int City::setName(const std::string& next)
{
    if (next == name) {
        return 0;
    }
    name = next;
    if (name.empty()) {
        generateName();
    }
    FERUN_ASSERT(headquartersUnit);
    headquartersUnit->setUpdated();
    setUpdated();
    return 1;
}

void City::generateName()
{
    if (findPlayer() == nullptr || isNeutralPlayer(getPlayer()) || faction == nullptr) {
        return;
    }
    World& world = getWorld();
    std::set<std::string> used;
    for (const City* city : cityManagerOf(world).getEntities()) {
        if (city != nullptr) {
            used.insert(city->getName());
        }
    }
    const ferun::core::StringManager& strings = languageOf(world);
    const std::string prefix = "Cities/" + faction->getName();
    const std::string* countText = strings.find(prefix + "Count");
    std::uint32_t count = 0;
    if (countText != nullptr && !countText->empty() && countText->size() <= 6 &&
        std::all_of(countText->begin(), countText->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        count = static_cast<std::uint32_t>(std::stoul(*countText));
    }
    if (count == 0) {
        FERUN_LOG_WARNING("City names of faction \"" + faction->getName() + "\": \"" + prefix +
                          "Count\" is missing, not a number or 0; the city keeps its name.");
        return;
    }
    // Ascending byte order of the texts, weight 1 each: the draw is the same on every machine.
    std::set<std::string> candidates;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::string candidate = strings.get(prefix + ferun::core::toString(index));
        if (used.count(candidate) == 0) {
            candidates.insert(candidate);
        }
    }
    std::string chosen;
    if (!candidates.empty()) {
        const std::size_t pick = ferun::core::Random::getInt(std::size_t(0), candidates.size() - 1);
        chosen = *std::next(candidates.begin(), static_cast<std::ptrdiff_t>(pick));
    } else {
        chosen = strings.get(prefix + ferun::core::toString(ferun::core::Random::getInt(std::uint32_t(0), count - 1)));
    }
    if (chosen.empty() || chosen == name) {
        return;
    }
    name = chosen;
    if (headquartersUnit != nullptr) {
        headquartersUnit->setUpdated();
    }
    setUpdated();
}

void City::setPreview(const Faction& nextFaction, Tile& nextTile, Player& player)
{
    faction = &nextFaction;
    tile = &nextTile;
    setTypeAndPlayer(nextFaction.getCityType(), player);
}

void City::onUpdated()
{
    World& world = getWorld();
    if (isWorldLive(world) && isRegistered()) {
        cityManagerOf(world).getListeners().send(CityUpdatedMessage(*this, world));
    }
    updated = false;
}

bool City::canAfford(const Payable& payable, const ModifierParameters& parameters) const
{
    return Actor::canAfford(payable, parameters) && canAffordPopulation(payable.getPopulationCost(parameters));
}

void City::pay(const Payable& payable, const ModifierParameters& parameters, double factor)
{
    Actor::pay(payable, parameters, factor);
    payPopulation(payable.getPopulationCost(parameters), factor);
}

void City::addCostHint(HintBuilder& builder, const Payable& payable, const ModifierParameters& parameters) const
{
    Actor::addCostHint(builder, payable, parameters);
    builder.addCost("PopulationCost", payable.getPopulationCost(parameters),
                    static_cast<double>(resources->getPopulation()));
}

bool City::canAffordPopulation(double populationCost) const
{
    return populationCost <= 0.0 || populationCost <= static_cast<double>(resources->getPopulation());
}

void City::payPopulation(double populationCost, double factor)
{
    // Whole people, rounded away from zero either way, so a refund gives back what a payment
    // took.
    const double amount = populationCost * factor;
    const double taken = amount < 0.0 ? -std::ceil(-amount) : std::ceil(amount);
    if (!std::isfinite(taken) || taken == 0.0) {
        return;
    }
    const double population = static_cast<double>(resources->getPopulation());
    double next = population - taken;
    if (next < 0.0) {
        FERUN_LOG_WARNING("City \"" + name + "\" cannot pay " + ferun::core::toString(taken) + " of " +
                          ferun::core::toString(population) + " people; its population stops at 0.");
        next = 0.0;
    }
    resources->setPopulation(static_cast<std::uint32_t>(std::min(next, 4294967295.0)));
    setUpdated();
}

bool City::needsOrders() const
{
    return std::any_of(buildingGroups.begin(), buildingGroups.end(),
                       [](const BuildingGroup* group) { return group->needsOrders(); });
}

void City::processTurn()
{
    Actor::processTurn();
    resources->grow();
}

void City::onOrderBegun()
{
    if (isRegistered()) {
        cityManagerOf(getWorld()).getListeners().send(CityOrderBegunMessage(*this, getWorld()));
    }
}

void City::onOrderCanceled(const Order& order)
{
    if (isRegistered()) {
        cityManagerOf(getWorld()).getListeners().send(CityOrderCanceledMessage(*this, order.id, getWorld()));
    }
}

void City::onOrderEnded()
{
    if (isRegistered()) {
        cityManagerOf(getWorld()).getListeners().send(CityOrderEndedMessage(*this, getWorld()));
    }
}

void City::onOrderEnqueued(const Order& order)
{
    if (isRegistered()) {
        cityManagerOf(getWorld()).getListeners().send(CityOrderEnqueuedMessage(*this, order, getWorld()));
    }
}

void City::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    const ActorType* type = findActorType();
    FERUN_ASSERT(type);
    type->modifyAttribute(attribute, parameters);
    getTraits().modify(attribute, parameters);
}

void City::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(findPlayer());
    modify(attribute, parameters);
}

void City::serialize(ferun::core::Packet& packet) const
{
    Actor::serialize(packet);
    switch (serializerPassOf(getWorld())) {
    case 1:
        packet.encode(findActorType() != nullptr ? findActorType()->getName() : std::string());
        packet.encode(faction != nullptr ? faction->getName() : std::string());
        packet.encode(name);
        resources->serialize(packet);
        break;
    case 2:
        encodeReferences(packet, buildings);
        encodeReferences(packet, buildingGroups);
        encodeReferences(packet, tiles);
        packet.encodeEntityID(headquartersBuilding);
        packet.encodeEntityID(headquartersUnit);
        packet.encodeEntityID(rallyPoint);
        packet.encodeEntityID(tile);
        break;
    default:
        break;
    }
}

void City::deserialize(ferun::core::Packet& packet)
{
    Actor::deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    World& world = getWorld();
    switch (serializerPassOf(world)) {
    case 1: {
        std::string typeName;
        std::string factionName;
        std::string readName;
        packet.decode(typeName);
        packet.decode(factionName);
        packet.decode(readName);
        if (!packet.isValid()) {
            return;
        }
        resources->deserialize(packet);
        if (!packet.isValid()) {
            return;
        }
        setType(typeName.empty() ? nullptr : cityTypeManagerOf(world).find(typeName));
        faction = factionName.empty() ? nullptr : factionManagerOf(world).find(factionName);
        name = readName;
        break;
    }
    case 2: {
        std::vector<Building*> readBuildings;
        std::vector<BuildingGroup*> readGroups;
        std::vector<Tile*> readTiles;
        Building* readHeadquarters = nullptr;
        std::uint32_t unitID = 0;
        Tile* readRallyPoint = nullptr;
        Tile* readTile = nullptr;
        if (!decodeReferences(packet, readBuildings, buildingManagerOf(world), "building") ||
            !decodeReferences(packet, readGroups, buildingGroupManagerOf(world), "building group") ||
            !decodeReferences(packet, readTiles, tileManagerOf(world), "tile") ||
            !decodeReference(packet, readHeadquarters, buildingManagerOf(world), "building")) {
            return;
        }
        packet.decode(unitID);
        if (!decodeReference(packet, readRallyPoint, tileManagerOf(world), "tile") ||
            !decodeReference(packet, readTile, tileManagerOf(world), "tile")) {
            return;
        }
        buildings = std::move(readBuildings);
        for (Building* building : buildings) {
            building->setCity(this);
        }
        buildingGroups = std::move(readGroups);
        for (BuildingGroup* group : buildingGroups) {
            group->setCity(this);
        }
        tiles = std::move(readTiles);
        headquartersBuilding = readHeadquarters;
        // A headquarters unit the unit manager does not hold reads as none.
        headquartersUnit = unitManagerOf(world).find(unitID);
        if (headquartersUnit != nullptr) {
            headquartersUnit->setCity(this);
        }
        rallyPoint = readRallyPoint;
        tile = readTile;
        break;
    }
    case 3:
        tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [this](const Tile* owned) { return owned->getCity() != this; }),
                    tiles.end());
        break;
    default:
        break;
    }
}

} // namespace brennix::world
