#include "Brennix/World/Map/MovementArea.h"

#include "Brennix/World/Map/StrategyReadings.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brennix::world {

std::vector<Tile*> MovementArea::compute(const MovementAreaParameters& parameters)
{
    FERUN_ASSERT(parameters.unit);
    Unit& unit = *parameters.unit;
    std::vector<Tile*> reachable;
    if (unitMovementOf(unit) > 0.0) {
        reachable.push_back(&unitTileOf(unit));
    }
    if (isUnitImmobile(unit)) {
        return reachable;
    }
    const std::vector<Tile*>& candidates = unitTileOf(unit).getNeighborsInRangeCached(8);
    std::atomic<std::uint32_t> index{0};
    std::mutex mutex;
    ferun::core::ThreadPool& pool = threadPoolOf(world);
    for (const auto& pathfinder : pathfindersOf(world)) {
        pool.enqueue(&MovementArea::collectReachableTiles, this, std::cref(parameters), std::cref(candidates),
                     std::ref(index), std::ref(*pathfinder), std::ref(reachable), std::ref(mutex));
    }
    pool.wait();
    // The jobs finish in any order; the answer never depends on it.
    std::sort(reachable.begin(), reachable.end(), [](const Tile* a, const Tile* b) { return a->getID() < b->getID(); });
    return reachable;
}

void MovementArea::collectReachableTiles(const MovementAreaParameters& parameters, const std::vector<Tile*>& candidates,
                                         std::atomic<std::uint32_t>& index, Pathfinder& pathfinder,
                                         std::vector<Tile*>& reachable, std::mutex& mutex) const
{
    Unit& unit = *parameters.unit;
    double movement = unitMovementOf(unit);
    if (parameters.action != nullptr) {
        GenericAttribute<attribute::Movement> attribute(movement);
        const ModifierParameters modifierParameters(unit);
        modifyThroughAction(*parameters.action, attribute, modifierParameters);
        movement = attribute.getValue();
    }
    const double range = std::ceil(movement);
    Tile& origin = unitTileOf(unit);
    FERUN_ASSERT_MSG(findUnitPlayer(unit), "player");
    std::mutex& strategyMutex = strategyReadingsOf(unitPlayerOf(unit)).getMutex();
    for (;;) {
        const std::uint32_t next = index.fetch_add(1);
        if (next >= candidates.size()) {
            return;
        }
        Tile* candidate = candidates[next];
        if (static_cast<double>(origin.getDistance(*candidate)) > range) {
            continue;
        }
        PathParameters request(&origin, candidate, &unit);
        request.action = parameters.action;
        request.penalizeWireWeed = false;
        request.useControlledPlayerView = true;
        request.maxTurns = 0;
        const std::lock_guard<std::mutex> strategyLock(strategyMutex);
        const Path& path = pathfinder.findPath(request);
        if (!path.isEmpty() && path.getLastTile() == candidate) {
            const std::lock_guard<std::mutex> lock(mutex);
            reachable.push_back(candidate);
        }
    }
}

} // namespace brennix::world
