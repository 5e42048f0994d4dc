#include "Brennix/World/Quest/Objective/Map/CampObjective.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Objective/Map/CampTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

CampObjective::Data::Data(World& world) : defenders(std::make_unique<UnitSpecifications>(world)) {}

CampObjective::Data::~Data() = default;

CampObjective::CampObjective(Stage& stage) : Objective(stage), data(std::make_shared<Data>(getWorld())) {}

void CampObjective::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    World& world = getWorld();
    if (key == "addFeature") {
        data->addFeature = &world.getFeatureTypeManager().get(node.second.data(), true);
    } else if (key == "boss") {
        auto boss = std::make_unique<UnitSpecification>(world);
        boss->deserialize(node);
        data->boss = std::move(boss);
    } else if (key == "defenders") {
        data->defenders->deserialize(node);
    } else if (key == "faction") {
        data->faction = &world.getFactionManager().get(node.second.data(), true);
    } else if (key == "relativeStrength") {
        data->relativeStrength = readValue<double>(node.second);
    } else if (key == "reveal") {
        data->reveal = readValue<bool>(node.second);
    } else if (key == "strength") {
        data->strength = readValue<double>(node.second);
    } else if (key == "turns") {
        data->turns = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void CampObjective::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        deserializeCounters(packet);
        packet.decode(turnsLeft);
    } else if (pass == 2) {
        const std::vector<Unit*> read = deserializeEntityPointers<Unit>(packet, getWorld().getUnitManager());
        if (!packet.isValid()) {
            return;
        }
        units.clear();
        for (const Unit* unit : read) {
            units.push_back(unit != nullptr ? unit->getID() : noUnit);
        }
        tile.deserialize(getWorld(), packet);
    }
}

void CampObjective::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        serializeCounters(packet);
        packet.encode(turnsLeft);
    } else if (pass == 2) {
        std::vector<Unit*> entries;
        for (const std::uint32_t id : units) {
            entries.push_back(id != noUnit ? getWorld().getUnitManager().find(id) : nullptr);
        }
        serializeEntityPointers(packet, entries);
        tile.serialize(getWorld(), packet);
    }
}

void CampObjective::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void CampObjective::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

void CampObjective::processTurn()
{
    if (turnsLeft == 0) {
        return;
    }
    --turnsLeft;
    if (turnsLeft == 0) {
        getPlayer().lose();
    }
    setUpdated();
}

void CampObjective::start()
{
    World& world = getWorld();
    Player& player = getPlayer();
    Player& neutral = world.getPlayerManager().getNeutral();
    turnsLeft = data->turns;

    UnitSpawner spawner(neutral, *data->defenders);
    spawner.questPlayer = &player;
    spawner.tokenPrefix = player.getToken();
    spawner.aroundOnly = data->boss != nullptr;
    if (data->addFeature != nullptr) {
        spawner.excludedFeatureCategories.push_back(data->addFeature->getCategory());
    }

    CampTileSelector selector(player, spawner);
    selector.initialize();
    Tile* camp = selector.select();
    if (camp == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("tile"));
    }
    tile.set(camp);

    if (data->addFeature != nullptr) {
        FeatureManager& features = world.getFeatureManager();
        Feature& feature = *features.add(std::make_unique<Feature>(*camp, *data->addFeature, &neutral));
        if (world.isLive()) {
            features.getListeners().send(FeatureAddedMessage(feature, world));
        }
    }

    if (data->boss != nullptr) {
        if (data->faction != nullptr) {
            City& city = *world.getCityManager().add(std::make_unique<City>(neutral, *camp, data->faction));
            city.found();
            if (!data->boss->getName().empty()) {
                city.setName(world.getLanguage().get(data->boss->getName(), true));
            }
            Unit& headquarters = city.getHeadquartersUnit();
            if (isTokeningCityLeader() && !data->boss->getToken().empty()) {
                headquarters.setToken(player.getToken() + data->boss->getToken());
            }
            units.push_back(headquarters.getID());
        } else {
            units.push_back(spawner.spawnUnit(*data->boss, *camp).getID());
        }
    }

    std::vector<Unit*> defenders;
    // A strength with no defender to spend it on buys nothing.
    if ((data->strength > 0.0 || data->relativeStrength > 0.0) && spawner.getTotalWeight() > 0) {
        spawner.spawnRandomlyAroundTile(*camp, getDefenderBudget(player.getArmyValue()), &defenders);
    } else {
        spawner.spawnOnTile(*camp, &defenders);
    }
    for (const Unit* defender : defenders) {
        units.push_back(defender->getID());
    }

    if (data->reveal) {
        player.revealTile(*camp);
        for (const Tile* near : camp->getNeighborsInRangeCached(1)) {
            if (near != nullptr) {
                player.revealTile(*near);
            }
        }
        player.setUpdated();
    }
    Objective::start();
}

std::vector<Unit*> CampObjective::findUnits() const
{
    std::vector<Unit*> found;
    for (const std::uint32_t id : units) {
        if (Unit* unit = id != noUnit ? getWorld().getUnitManager().find(id) : nullptr) {
            found.push_back(unit);
        }
    }
    return found;
}

Unit* CampObjective::findLeader() const
{
    if (data->boss == nullptr || units.empty() || units.front() == noUnit) {
        return nullptr;
    }
    return getWorld().getUnitManager().find(units.front());
}

double CampObjective::getDefenderBudget(double playerStrength) const
{
    return std::max(data->strength, playerStrength * data->relativeStrength);
}

bool CampObjective::isLeader(const Unit& unit) const
{
    return data->boss != nullptr && !units.empty() && units.front() == unit.getID();
}

bool CampObjective::isCampUnit(const Unit& unit) const
{
    return std::find(units.begin(), units.end(), unit.getID()) != units.end();
}

void CampObjective::dropUnit(const Unit& unit)
{
    const auto found = std::find(units.begin(), units.end(), unit.getID());
    if (found == units.end()) {
        return;
    }
    if (found == units.begin() && data->boss != nullptr) {
        *found = noUnit;
    } else {
        units.erase(found);
    }
}

} // namespace brennix::world::quest::objective
