#include "Brennix/World/Message/Boneharrower.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/PlayerQuests.h"
#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"

#include <cmath>
#include <limits>
#include <string>

namespace brennix::world {

namespace {

const char* const unitTypeName = "Neutral/Boneharrower";

} // namespace

Boneharrower::Boneharrower(World& world) : Event(world) {}

// The listener base leaves the unit manager's list.
Boneharrower::~Boneharrower() = default;

void Boneharrower::initialize() { countdown = drawCountdown(105, 115); }

double Boneharrower::drawCountdown(int minimum, int maximum) const
{
    const int turns = ferun::core::Random::getInt(minimum, maximum);
    return turns * worldParametersOf(getWorld()).getPaceModifier();
}

void Boneharrower::processTurn()
{
    if (state == ended) {
        return;
    }
    if (countdown > 0.0) {
        countdown -= 1.0;
        if (countdown <= 0.0) {
            if (state == waiting) {
                state = active;
                listenToUnits(true);
                startQuests();
            }
            countdown = -10.0;
            spawnUnit();
        }
    } else if (countdown < 0.0) {
        countdown += 1.0;
        if (countdown >= 0.0) {
            countdown = drawCountdown(25, 35);
            if (unit != nullptr) {
                if (unit->getActions().find("WarpOut") != nullptr) {
                    unit->setOrderByActionName("WarpOut", nullptr);
                }
                announceBoneharrowerDisappeared(notificationManagerOf(unit->getWorld()), *unit);
            }
        }
    }
    sendUpdated();
}

void Boneharrower::startQuests() const
{
    World& world = getWorld();
    if (!worldParametersOf(world).quests) {
        return;
    }
    forEachPlayer(world, [](Player& player) {
        const Faction* faction = findFactionOf(player);
        if (isNeutralPlayer(player) || faction == nullptr) {
            return;
        }
        playerQuestsOf(player).startFactionQuests(*faction, "Boneharrower");
    });
}

Player* Boneharrower::findStrongestPlayer() const
{
    Player* strongest = nullptr;
    double best = 0.0;
    forEachPlayer(getWorld(), [&](Player& player) {
        if (isNeutralPlayer(player)) {
            return;
        }
        double score = 0.0;
        unitManagerOf(getWorld()).forEach([&](Unit& candidate) {
            if (candidate.findPlayer() == &player) {
                score += candidate.getCurrentValue();
            }
        });
        if (score > best) {
            best = score;
            strongest = &player;
        }
    });
    return strongest;
}

void Boneharrower::spawnUnit()
{
    World& world = getWorld();
    Player* strongest = findStrongestPlayer();
    Player* neutral = nullptr;
    forEachPlayer(world, [&neutral](Player& player) {
        if (neutral == nullptr && isNeutralPlayer(player)) {
            neutral = &player;
        }
    });
    if (strongest == nullptr || neutral == nullptr) {
        return;
    }
    UnitSpecifications specifications(world);
    UnitSpecification specification(unitTypeManagerOf(world).get(unitTypeName, true));
    specification.setName("Units/Neutral/Boneharrower");
    specifications.add(specification);
    UnitSpawner spawner(*neutral, specifications);
    SpawnLocationNearCityTileSelector selector(*strongest, spawner);
    selector.initialize();
    Tile* tile = selector.select();
    if (tile == nullptr) {
        return;
    }
    unit = &spawner.spawnRandomlyOnTile(*tile);
    if (unit->getActions().find("WarpIn") != nullptr) {
        unit->setOrderByActionName("WarpIn", nullptr);
    }
    announceBoneharrowerAppeared(notificationManagerOf(unit->getWorld()), *unit);
}

void Boneharrower::onMessage(const UnitKilledMessage& message)
{
    if (unit == nullptr || &message.getEntity() != unit) {
        return;
    }
    unit = nullptr;
    state = ended;
    listenToUnits(false);
    sendUpdated();
}

void Boneharrower::onMessage(const UnitRemovedMessage& message)
{
    if (unit != nullptr && message.findEntity() == unit) {
        unit = nullptr;
    }
}

void Boneharrower::serialize(ferun::core::Packet& packet) const
{
    const int pass = serializerPassOf(getWorld());
    if (pass == 1) {
        packet.encode(countdown);
        packet.encode(state);
    } else if (pass == 2) {
        packet.encodeEntityID(unit);
    }
}

void Boneharrower::deserialize(ferun::core::Packet& packet)
{
    const int pass = serializerPassOf(getWorld());
    if (pass == 1) {
        double readCountdown = 0.0;
        std::int32_t readState = 0;
        packet.decode(readCountdown);
        packet.decode(readState);
        if (!packet.isValid() || !checkCountdown(readCountdown, packet)) {
            return;
        }
        if (readState < waiting || readState > ended) {
            packet.invalidate("Corrupt stream: event state " + std::to_string(readState) + ".");
            return;
        }
        countdown = readCountdown;
        state = readState;
        listenToUnits(state == active);
    } else if (pass == 2) {
        packet.decodeEntity(unit, unitManagerOf(getWorld()));
        if (unit != nullptr && (unit->findType() == nullptr || unit->findType()->getName() != unitTypeName)) {
            unit = nullptr;
            state = ended;
            listenToUnits(false);
        }
    }
}

bool Boneharrower::checkCountdown(double value, ferun::core::Packet& packet)
{
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    if (!std::isfinite(value) || value < -limit || value > limit) {
        packet.invalidate("Corrupt stream: event countdown " + std::to_string(value) + ".");
        return false;
    }
    return true;
}

void Boneharrower::listenToUnits(bool listen)
{
    if (listen == listening) {
        return;
    }
    listening = listen;
    if (listen) {
        unitManagerOf(getWorld()).getListeners().add(*this);
    } else {
        unitManagerOf(getWorld()).getListeners().remove(*this);
    }
}

void Boneharrower::sendUpdated() { getListeners().send(BoneharrowerUpdatedMessage(*this)); }

} // namespace brennix::world
