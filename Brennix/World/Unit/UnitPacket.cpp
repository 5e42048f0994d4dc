// The unit's record in the world's serializer passes.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Entity/WorldQueries.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world {

namespace {

const ferun::core::Version& overwatchSetsVersion()
{
    static const ferun::core::Version version("1.7.6");
    return version;
}

const ferun::core::Version& turnFlagsVersion()
{
    static const ferun::core::Version version("1.6.5");
    return version;
}

// A set of units by id, in id order, so one state gives one byte string.
void encodeUnitSet(ferun::core::Packet& packet, const std::set<Unit*>& units)
{
    std::vector<Unit*> sorted(units.begin(), units.end());
    std::sort(sorted.begin(), sorted.end(), [](const Unit* a, const Unit* b) { return a->getID() < b->getID(); });
    serializeEntityPointers(packet, sorted);
}

// Every id must name a unit; otherwise the packet fails.
bool decodeUnitSet(ferun::core::Packet& packet, const UnitManager& manager, std::set<Unit*>& units)
{
    const std::vector<Unit*> read = deserializeEntityPointers<Unit>(packet, manager);
    if (!packet.isValid()) {
        return false;
    }
    for (Unit* unit : read) {
        if (unit == nullptr) {
            packet.invalidate("Entity does not exist.");
            return false;
        }
        units.insert(unit);
    }
    return true;
}

template <typename T, typename Manager>
T* decodeReference(ferun::core::Packet& packet, const Manager& manager)
{
    T* entity = nullptr;
    packet.decodeEntity(entity, manager);
    return entity;
}

// A list of the unit's weapons by id. Ids the reader's weapon manager does not hold add no entry
// (a replica learns of a weapon when the host announces it); a cut list reads as nothing.
bool decodeUnitWeapons(ferun::core::Packet& packet, const WeaponManager& manager, std::vector<Weapon*>& read)
{
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        Weapon* weapon = nullptr;
        packet.decodeEntity(weapon, manager);
        if (weapon != nullptr) {
            read.push_back(weapon);
        }
    }
    return packet.isValid();
}

} // namespace

void Unit::serialize(ferun::core::Packet& packet) const
{
    Actor::serialize(packet);
    const World& world = getWorld();
    const int pass = serializerPassOf(world);
    const ferun::core::Version& version = serializerVersionOf(world);
    if (pass == 1) {
        const UnitType* type = findType();
        packet.encode(type != nullptr ? type->ferun::core::XMLResource::getName() : std::string());
        packet.encode(actionPoints);
        packet.encode(damagedThisTurn);
        packet.encode(experience);
        packet.encode(hitpoints);
        packet.encode(previousHitpoints);
        packet.encode(morale);
        packet.encode(moraleLostThisTurn);
        packet.encode(movement);
        packet.encode(name);
        if (version < overwatchSetsVersion()) {
            packet.encode(!overwatchShooters.empty());
        }
        packet.encode(alertTurns);
        packet.encode(levelUps);
        packet.encode(token);
        if (version >= turnFlagsVersion()) {
            packet.encode(attackedThisTurn);
            packet.encode(movedThisTurn);
        }
    } else if (pass == 2) {
        std::vector<const Player*> capturers(capturableBy.begin(), capturableBy.end());
        std::sort(capturers.begin(), capturers.end(),
                  [](const Player* a, const Player* b) { return playerIDOf(*a) < playerIDOf(*b); });
        serializePlayerPointers(packet, capturers);
        encodeCityID(packet, city);
        packet.encodeEntityID(homeTile);
        // Only a unit is credited after a load; any other source is written as none.
        packet.encodeEntityID(dynamic_cast<const Unit*>(lastHitpointsSource));
        serializeEntityPointers(packet, path);
        packet.encodeEntityID(facingTile);
        if (version >= overwatchSetsVersion()) {
            encodeUnitSet(packet, overwatchTargets);
            encodeUnitSet(packet, overwatchShooters);
        }
        packet.encodeEntityID(transport);
        serializeEntityPointers(packet, weapons);
        serializeEntityPointers(packet, attackWeapons);
        encodePlayerID(packet, questPlayer);
        cargo->serialize(packet);
        getItems().serialize(packet);
    } else if (pass == 4) {
        packet.encodeEntityID(tile);
    }
}

void Unit::deserialize(ferun::core::Packet& packet)
{
    Actor::deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    const ferun::core::Version& version = serializerVersionOf(world);
    if (pass == 1) {
        std::string typeName;
        double nextActionPoints = 0.0;
        bool nextDamaged = false;
        double nextExperience = 0.0;
        double nextHitpoints = 0.0;
        double nextPrevious = 0.0;
        double nextMorale = 0.0;
        bool nextMoraleLost = false;
        double nextMovement = 0.0;
        std::string nextName;
        std::int32_t nextAlert = 0;
        std::uint32_t nextLevelUps = 0;
        std::string nextToken;
        bool nextAttacked = false;
        bool nextMoved = false;
        packet.decode(typeName);
        packet.decode(nextActionPoints);
        packet.decode(nextDamaged);
        packet.decode(nextExperience);
        packet.decode(nextHitpoints);
        packet.decode(nextPrevious);
        packet.decode(nextMorale);
        packet.decode(nextMoraleLost);
        packet.decode(nextMovement);
        packet.decode(nextName);
        if (version < overwatchSetsVersion()) {
            bool dropped = false;
            packet.decode(dropped);
        }
        packet.decode(nextAlert);
        packet.decode(nextLevelUps);
        packet.decode(nextToken);
        if (version >= turnFlagsVersion()) {
            packet.decode(nextAttacked);
            packet.decode(nextMoved);
        }
        if (!packet.isValid()) {
            return;
        }
        setType(typeName.empty() ? nullptr : unitTypeManagerOf(world).find(typeName));
        actionPoints = nextActionPoints;
        damagedThisTurn = nextDamaged;
        experience = nextExperience;
        hitpoints = nextHitpoints;
        previousHitpoints = nextPrevious;
        morale = nextMorale;
        moraleLostThisTurn = nextMoraleLost;
        movement = nextMovement;
        name = nextName;
        alertTurns = nextAlert;
        levelUps = nextLevelUps;
        token = nextToken;
        attackedThisTurn = nextAttacked;
        movedThisTurn = nextMoved;
    } else if (pass == 2) {
        const std::uint32_t capturers = packet.readCount(sizeof(std::uint32_t));
        std::set<const Player*> nextCapturableBy;
        for (std::uint32_t index = 0; index < capturers && packet.isValid(); ++index) {
            Player* capturer = nullptr;
            decodePlayerID(packet, capturer, world);
            if (capturer != nullptr) {
                nextCapturableBy.insert(capturer);
            }
        }
        City* nextCity = nullptr;
        decodeCityID(packet, nextCity, world);
        Tile* nextHome = decodeReference<Tile>(packet, tileManagerOf(world));
        Unit* nextSource = decodeReference<Unit>(packet, unitManagerOf(world));
        std::vector<Tile*> nextPath = deserializeEntityPointers<Tile>(packet, tileManagerOf(world));
        Tile* nextFacing = decodeReference<Tile>(packet, tileManagerOf(world));
        std::set<Unit*> nextTargets;
        std::set<Unit*> nextShooters;
        if (version >= overwatchSetsVersion()) {
            decodeUnitSet(packet, unitManagerOf(world), nextTargets);
            decodeUnitSet(packet, unitManagerOf(world), nextShooters);
        }
        Unit* nextTransport = decodeReference<Unit>(packet, unitManagerOf(world));
        const WeaponManager& weaponManager = weaponManagerOf(world);
        std::vector<Weapon*> nextWeapons;
        if (decodeUnitWeapons(packet, weaponManager, nextWeapons)) {
            for (std::size_t index = 0; index < nextWeapons.size() && packet.isValid(); ++index) {
                const Weapon* weapon = nextWeapons[index];
                const Unit* holder = weapon->findUnit();
                if ((holder != nullptr && holder != this) ||
                    std::find(nextWeapons.begin(), nextWeapons.begin() + static_cast<std::ptrdiff_t>(index), weapon) !=
                        nextWeapons.begin() + static_cast<std::ptrdiff_t>(index)) {
                    packet.invalidate("Weapon " + std::to_string(weapon->getID()) +
                                      " of the unit's record belongs to another unit or is named twice.");
                }
            }
        }
        std::vector<Weapon*> nextAttackWeapons;
        if (decodeUnitWeapons(packet, weaponManager, nextAttackWeapons)) {
            for (const Weapon* weapon : nextAttackWeapons) {
                if (std::find(nextWeapons.begin(), nextWeapons.end(), weapon) == nextWeapons.end()) {
                    packet.invalidate("Weapon " + std::to_string(weapon->getID()) + " is not one of the unit's.");
                    break;
                }
            }
        }
        Player* nextQuestPlayer = nullptr;
        decodePlayerID(packet, nextQuestPlayer, world);
        if (!packet.isValid()) {
            return;
        }
        cargo->deserialize(packet);
        getItems().deserialize(packet);
        if (!packet.isValid()) {
            return;
        }
        capturableBy = std::move(nextCapturableBy);
        city = nextCity;
        homeTile = nextHome;
        lastHitpointsSource = nextSource != nullptr ? nextSource : this;
        path = std::move(nextPath);
        facingTile = nextFacing;
        if (version >= overwatchSetsVersion()) {
            overwatchTargets = std::move(nextTargets);
            overwatchShooters = std::move(nextShooters);
        }
        transport = nextTransport;
        // The weapons the list names are this unit's from now on; those it no longer names are
        // left to the messages or the save that removed them.
        weapons = std::move(nextWeapons);
        for (Weapon* weapon : weapons) {
            weapon->setUnit(this);
        }
        attackWeapons = std::move(nextAttackWeapons);
        enabledWeapons.clear();
        questPlayer = nextQuestPlayer;
    } else if (pass == 4) {
        Tile* next = decodeReference<Tile>(packet, tileManagerOf(world));
        if (!packet.isValid()) {
            return;
        }
        if (!isWorldLive(world)) {
            // While a world loads, the tiles have placed the units they hold and their passengers
            // already. A unit no tile holds (one that changes into another, dies or founds a city
            // there) takes its own tile without claiming it; a unit placed elsewhere is on two tiles.
            if (tile != nullptr && next != tile) {
                packet.invalidate("Corrupt stream: unit " + std::to_string(getID()) + " is on two tiles.");
                return;
            }
            tile = next;
        } else if (next != tile) {
            if (tile != nullptr && tile->getUnit() == this) {
                tile->setUnit(nullptr);
            }
            if (next != nullptr && next->getUnit() == nullptr) {
                next->setUnit(this);
            }
            tile = next;
        }
        updateEnabledWeapons();
    }
}

} // namespace brennix::world
