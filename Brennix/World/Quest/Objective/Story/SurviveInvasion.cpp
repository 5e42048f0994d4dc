#include "Brennix/World/Quest/Objective/Story/SurviveInvasion.h"

#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

SurviveInvasion::Data::Data(World& world) : attackers(std::make_unique<UnitSpecifications>(world)) {}

SurviveInvasion::Data::~Data() = default;

SurviveInvasion::SurviveInvasion(Stage& stage)
    : Objective(stage), data(std::make_shared<Data>(getWorld())), waveCountdown(data->waveInterval), wavesLeft(data->waves)
{
}

void SurviveInvasion::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "attackers") {
        data->attackers->deserialize(node);
    } else if (key == "boss") {
        auto boss = std::make_unique<UnitSpecification>(getWorld());
        boss->deserialize(node);
        data->boss = std::move(boss);
    } else if (key == "bossWave") {
        data->bossWave = readValue<std::int32_t>(node.second);
    } else if (key == "relativeStrength") {
        data->relativeStrength = readValue<double>(node.second);
    } else if (key == "strength") {
        data->strength = readValue<double>(node.second);
    } else if (key == "targetDistance") {
        data->targetDistance = readValue<double>(node.second);
    } else if (key == "turnCounterModifier") {
        data->turnCounterModifier = readValue<std::int32_t>(node.second);
    } else if (key == "turns") {
        data->turns = readValue<std::uint32_t>(node.second);
    } else if (key == "waveInterval") {
        data->waveInterval = readValue<double>(node.second);
    } else if (key == "waves") {
        data->waves = readValue<std::uint32_t>(node.second);
        // The budget of a wave is the whole divided by the waves.
        FERUN_ASSERT(data->waves > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void SurviveInvasion::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.decode(turnsLeft);
        packet.decode(waveCountdown);
        packet.decode(waveStrength);
        packet.decode(wavesLeft);
    } else if (pass == 2) {
        const std::vector<Unit*> units = deserializeEntityPointers<Unit>(packet, getWorld().getUnitManager());
        if (!packet.isValid()) {
            return;
        }
        attackerUnits.clear();
        for (const Unit* unit : units) {
            if (unit != nullptr) {
                attackerUnits.push_back(unit->getID());
            }
        }
    }
}

void SurviveInvasion::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(turnsLeft);
        packet.encode(waveCountdown);
        packet.encode(waveStrength);
        packet.encode(wavesLeft);
    } else if (pass == 2) {
        std::vector<Unit*> units;
        for (const std::uint32_t id : attackerUnits) {
            units.push_back(getWorld().getUnitManager().find(id));
        }
        serializeEntityPointers(packet, units);
    }
}

void SurviveInvasion::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void SurviveInvasion::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string SurviveInvasion::getDescription() const
{
    if (data->turns == 0) {
        return Objective::getDescription();
    }
    const auto shown = static_cast<std::uint32_t>(turnsLeft + static_cast<std::uint32_t>(data->turnCounterModifier));
    return formatDescription(getData().name + "WithTurnLimitDescription",
                             {ferun::core::toString(shown), isCompleted() ? "1" : "0"});
}

void SurviveInvasion::processTurn()
{
    if (data->turns > 0 && turnsLeft > 0) {
        --turnsLeft;
        if (turnsLeft == 0) {
            complete();
            return;
        }
        setUpdated();
    }
    if (wavesLeft > 0) {
        waveCountdown -= 1.0;
        if (waveCountdown <= 0.0) {
            spawn();
            waveCountdown += data->waveInterval;
        }
    }
}

void SurviveInvasion::start()
{
    turnsLeft = data->turns;
    wavesLeft = data->waves;
    waveCountdown = data->waveInterval;
    waveStrength = data->strength;
    if (data->relativeStrength > 0.0) {
        const double relative = getPlayer().getArmyValue() * data->relativeStrength;
        waveStrength = data->strength < relative ? relative : data->strength;
    }
    // A template read before the check existed could still hold 0 waves: no wave then.
    if (wavesLeft > 0) {
        waveStrength /= wavesLeft;
        spawn();
    }
    Objective::start();
}

void SurviveInvasion::onMessage(const UnitRemovedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit == nullptr) {
        return;
    }
    const auto found = std::find(attackerUnits.begin(), attackerUnits.end(), unit->getID());
    if (found == attackerUnits.end()) {
        return;
    }
    attackerUnits.erase(found);
    if (attackerUnits.empty() && wavesLeft == 0) {
        complete();
    }
}

void SurviveInvasion::spawn()
{
    World& world = getWorld();
    UnitSpawner spawner(world.getPlayerManager().getNeutral(), *data->attackers);
    spawner.questPlayer = &getPlayer();
    SpawnLocationNearCityTileSelector selector(getPlayer(), spawner);
    selector.preferredDistance = data->targetDistance;
    selector.initialize();
    double budget = waveStrength;
    // A list without attackers makes waves of nobody rather than failing mid-turn.
    while (budget > 0.0 && spawner.getTotalWeight() > 0) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        Unit& unit = spawner.spawnRandomlyOnTile(*tile);
        budget -= unit.getCurrentValue();
        attackerUnits.push_back(unit.getID());
    }
    if (data->boss != nullptr && static_cast<std::int64_t>(data->waves) - wavesLeft == data->bossWave) {
        // No room left near the cities: the boss stays away.
        if (Tile* tile = selector.select()) {
            attackerUnits.push_back(spawner.spawnUnit(*data->boss, *tile).getID());
        }
    }
    --wavesLeft;
}

} // namespace brennix::world::quest::objective
