#include "Brennix/World/Map/Tile.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Map/LineOfSight.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Entity/WorldQueries.h"

#include <algorithm>
#include <cmath>

// The sight, reach and placement queries of tiles: what a unit sees and hits from a tile, and
// where a new unit is put down.

namespace brennix::world {

void Tile::traceLineOfSight(const Tile& target, double range, bool& visible, bool& explored, const Unit* viewer,
                            const Unit* targetUnit) const
{
    LineOfSight(*this, viewer, range).trace(target, targetUnit, visible, explored);
}

bool Tile::isInMeleeReach(const Tile& target, const Unit& attacker, const Unit* defender) const
{
    const std::uint32_t distance = getDistance(target);
    if (unitHasTrait(attacker, trait::flyer)) {
        return distance == 1;
    }
    if (distance != 1) {
        return false;
    }
    if (defender != nullptr && unitHasTrait(*defender, trait::flyer)) {
        return false;
    }
    const std::int64_t difference = static_cast<std::int64_t>(target.level) - static_cast<std::int64_t>(level);
    if (difference >= 2 || difference <= -2) {
        return false;
    }
    if (target.level >= 2) {
        return true;
    }
    return unitHasTrait(attacker, trait::ossurnsImmuneToNaturalLaw) || unitHasTrait(attacker, trait::jetPack) ||
           unitHasTrait(attacker, trait::jetbike) || unitHasTrait(attacker, trait::skimmer) ||
           unitHasTrait(attacker, trait::amphibious) || unitHasTrait(attacker, trait::ossurnsPhasedrifter);
}

// The busy tests of actors join with the order queue; until then only a working action blocks.
bool Tile::isBlocked(bool) const { return affectingAction != nullptr; }

Tile* Tile::getBestTileToMoveTo(Unit& mover) const
{
    const auto movement = static_cast<std::int32_t>(unitMovementOf(mover));
    struct Candidate {
        float score;
        Tile* tile;
    };
    std::vector<Candidate> kept;
    Pathfinder& pathfinder = pathfinderOf(getWorld());
    for (Tile* candidate : getTilesInRangeWithSelf(movement, -1)) {
        if (!unitCanEnter(mover, *candidate, false, true, false) || candidate->isBlocked(true)) {
            continue;
        }
        PathParameters request(findUnitTile(mover), candidate, &mover);
        request.maxTurns = 0;
        const Path& path = pathfinder.findPath(request);
        if (path.nodes.size() < 2) {
            continue;
        }
        double score = candidate == this ? 0.0 : 0.1 * getDistance(*candidate) + 0.8 * path.nodes.back()->total;
        const City* owner = candidate->city;
        if (owner == nullptr || !areAllies(cityPlayerOf(*owner), unitPlayerOf(mover))) {
            score += 0.1;
        }
        kept.push_back(Candidate{static_cast<float>(score), candidate});
    }
    if (kept.empty()) {
        return nullptr;
    }
    // Equal scores go to the lower tile id, so the choice never depends on where tiles live in
    // memory.
    const auto best = std::min_element(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        return a.score < b.score || (a.score == b.score && a.tile->getID() < b.tile->getID());
    });
    return best->tile;
}

Tile* Tile::getNearestFreeTile(const Unit& unit, std::uint32_t range) const
{
    Tile* nearest = nullptr;
    std::uint32_t nearestDistance = 0;
    for (Tile* candidate : getTilesInRangeWithSelf(static_cast<std::int32_t>(range), -1)) {
        if (!unitCanEnter(unit, *candidate, false, false, false) || candidate->isBlocked(true)) {
            continue;
        }
        const std::uint32_t distance = getDistance(*candidate);
        if (nearest == nullptr || distance < nearestDistance ||
            (distance == nearestDistance && candidate->getID() < nearest->getID())) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

Unit* Tile::getAttackableUnit(const Player& player, bool controlledView) const
{
    return unit != nullptr && isUnitAttackableBy(*unit, player, controlledView) ? unit : nullptr;
}

Unit* Tile::getCapturableUnit(const Player& player, bool controlledView) const
{
    return unit != nullptr && isUnitCapturableBy(*unit, player, controlledView) ? unit : nullptr;
}

Unit* Tile::getAlliedUnit(const Player& player) const
{
    return unit != nullptr && areAllies(unitPlayerOf(*unit), player) ? unit : nullptr;
}

bool Tile::hasEnemyUnit(const Player& player) const { return unit != nullptr && areEnemies(unitPlayerOf(*unit), player); }

} // namespace brennix::world
