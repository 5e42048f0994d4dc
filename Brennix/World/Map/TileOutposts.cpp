#include "Brennix/World/Map/Tile.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Random.h"

// The outpost rules of tiles: who owns an outpost, who may take it, captures and their contests,
// a unit's arrival, and whether a city may acquire the tile.

namespace brennix::world {

namespace {

// Armed and fortified: such a unit holds the outposts around it.
bool isBlocking(const Unit& unit)
{
    return unitTraitableOf(unit).getTraits().find(trait::fortification) != nullptr && unitHasWeapons(unit);
}

} // namespace

Feature* Tile::getOutpost() const { return getFeatureByCategory(FeatureCategory::Outpost); }

bool Tile::hasCapturableOutpost() const { return city == nullptr && getOutpost() != nullptr; }

Player* Tile::getPlayer() const
{
    const Feature* outpost = getOutpost();
    return outpost != nullptr ? outpost->getPlayer() : nullptr;
}

bool Tile::isOutpostCapturableBy(const Player& player) const
{
    if (!hasCapturableOutpost()) {
        return false;
    }
    const Player* owner = getPlayer();
    if (owner != nullptr && !hasPlayerLost(*owner) && areAllies(player, *owner)) {
        return false;
    }
    for (const Tile* tile : getNeighborsInRangeCached(1)) {
        const Unit* other = tile->getUnit();
        if (other == nullptr || hasPlayerLost(unitPlayerOf(*other))) {
            continue;
        }
        if (isBlocking(*other) && &unitPlayerOf(*other) != &player) {
            return false;
        }
    }
    return true;
}

bool Tile::canCaptureOutpost(const Unit& capturer) const
{
    if (!hasCapturableOutpost() || unitHasTrait(capturer, trait::flyer) || &unitPlayerOf(capturer) == getPlayer()) {
        return false;
    }
    if (!isBlocking(capturer)) {
        return isOutpostCapturableBy(unitPlayerOf(capturer));
    }
    for (const Tile* tile : getNeighborsInRangeCached(1)) {
        const Unit* other = tile->getUnit();
        if (other == nullptr || &unitPlayerOf(*other) == &unitPlayerOf(capturer) || hasPlayerLost(unitPlayerOf(*other))) {
            continue;
        }
        if (isBlocking(*other)) {
            return false;
        }
    }
    return true;
}

void Tile::capture(Player& player)
{
    Feature* outpost = getOutpost();
    if (outpost == nullptr) {
        return;
    }
    Player* previous = outpost->getPlayer();
    if (previous != nullptr) {
        markResourcesChanged(*previous);
    }
    outpost->setPlayer(&player);
    outpost->onUpdated();
    markResourcesChanged(player);
    updated = true;
    World& world = getWorld();
    tileManagerOf(world).getListeners().send(TileCapturedMessage(*this, world, player, previous));
}

void Tile::captureBy(Unit& capturer)
{
    Player* previous = getPlayer();
    capture(unitPlayerOf(capturer));
    announceTileCaptured(notificationManagerOf(getWorld()), *this, capturer, previous);
}

void Tile::processOutpostCapture()
{
    if (!hasCapturableOutpost()) {
        return;
    }
    const Player* owner = getPlayer();
    std::vector<Unit*> candidates;
    if (unit != nullptr) {
        if (&unitPlayerOf(*unit) == owner) {
            return;
        }
        if (canCaptureOutpost(*unit)) {
            candidates.push_back(unit);
        }
    }
    for (const Tile* tile : getNeighborsInRangeCached(1)) {
        Unit* other = tile->getUnit();
        if (other == nullptr || !isBlocking(*other)) {
            continue;
        }
        if (&unitPlayerOf(*other) == owner) {
            return;
        }
        candidates.push_back(other);
    }
    if (!candidates.empty()) {
        const auto chosen = ferun::core::Random::getInt(std::size_t(0), candidates.size() - 1);
        captureBy(*candidates[chosen]);
    }
}

void Tile::onUnitEntered(Unit& arrival)
{
    onUnitTileEntered(arrival, *this);
    if (unitHitpointsOf(arrival) <= 0.0) {
        return;
    }
    if (canCaptureOutpost(arrival)) {
        captureBy(arrival);
    }
    // Exploring may take the explored feature off the tile: walk a copy, and skip what left.
    const std::vector<Feature*> copy = features;
    for (Feature* feature : copy) {
        if (std::find(features.begin(), features.end(), feature) != features.end() && feature->canBeExploredBy(arrival)) {
            feature->explore(arrival);
        }
    }
}

void Tile::onUnitLeft(Unit& departure) { onUnitTileLeft(departure, *this); }

bool Tile::isAcquirableBy(const City& acquirer) const
{
    if (level < 2 || city != nullptr || onMapEdge) {
        return false;
    }
    const Player& owner = cityPlayerOf(acquirer);
    if (unit != nullptr && areEnemies(unitPlayerOf(*unit), owner)) {
        return false;
    }
    const std::uint32_t radius = cityRadiusOf(acquirer);
    Tile& centre = cityTileOf(acquirer);
    if (centre.getDistance(*this) > radius) {
        return false;
    }
    PathParameters request(&centre, const_cast<Tile*>(this), nullptr);
    request.maxSteps = radius;
    request.maxLevelDifference = 2;
    const Path& path = pathfinderOf(getWorld()).findPath(request);
    if (path.isEmpty() || path.getLastTile() != this) {
        return false;
    }
    return std::any_of(neighbors.begin(), neighbors.end(),
                       [&acquirer](const Tile* tile) { return tile != nullptr && tile->city == &acquirer; });
}

} // namespace brennix::world
