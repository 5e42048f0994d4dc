#include "Brennix/World/Map/Pathfinder.h"

#include "Brennix/World/Map/StrategyReadings.h"
#include "Brennix/Constants.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace brennix::world {

namespace {

constexpr std::uint32_t onNoList = 0;
constexpr std::uint32_t onOpenList = 1;
constexpr std::uint32_t onClosedList = 2;
// A visit's mark holds the search number above its two list bits.
constexpr std::uint32_t lastSearch = (1u << 30) - 1;

// The hex distance of two axial positions, as Tile::getDistance gives it for their tiles.
inline float getAxialDistance(std::int32_t fromQ, std::int32_t fromR, std::int32_t toQ, std::int32_t toR)
{
    const std::int32_t dq = toQ - fromQ;
    const std::int32_t dr = toR - fromR;
    if ((dq > 0 && dr > 0) || (dq < 0 && dr < 0)) {
        return static_cast<float>(std::abs(dq + dr));
    }
    return static_cast<float>(std::max(std::abs(dq), std::abs(dr)));
}

// The number through an action's modifiers of the attribute kind, as the search budgets it.
double throughAction(const action::Action& action, Unit& unit, Attribute&& attribute)
{
    const ModifierParameters parameters(unit);
    modifyThroughAction(action, attribute, parameters);
    return std::min(std::max((attribute.value + attribute.add) * attribute.mult * attribute.mult2, attribute.min),
                    attribute.max);
}

} // namespace

Pathfinder::Pathfinder(World& world) : world(world) {}

void Pathfinder::initialize()
{
    const TileManager& tiles = tileManagerOf(world);
    const std::size_t count = tiles.getAllocatedSize();
    nodes.assign(count, PathNode());
    visits.assign(count, Visit());
    links.assign(count, Links());
    entries.assign(count, Entry());
    halves.assign(count, MovementCostFold::TileHalf());
    nodeTiles.assign(count, nullptr);
    search = 0;
    // The searches without a unit read the tile manager's copy of the levels.
    FERUN_ASSERT_MSG(tiles.getLevels().size() == count && tiles.getModifierStamps().size() == count,
                     "the tiles are linked before the pathfinders");
    for (std::uint32_t id = 0; id < count; ++id) {
        Links& next = links[id];
        next.fill(noTile);
        Tile* tile = tiles.find(id);
        if (tile == nullptr) {
            continue;
        }
        PathNode& node = nodes[id];
        node.tile = tile;
        nodeTiles[id] = tile;
        node.position = tile->getGridPosition();
        // Odd rows are shifted half a tile: the axial column drops half the row, rounded down,
        // as Tile::getDistance counts.
        const auto axialR = static_cast<std::int32_t>(node.position.y);
        const auto axialQ = static_cast<std::int32_t>(node.position.x - std::floor(node.position.y * 0.5f));
        FERUN_ASSERT_MSG(std::abs(axialQ) <= INT16_MAX && std::abs(axialR) <= INT16_MAX, "grid size");
        visits[id].axialQ = static_cast<std::int16_t>(axialQ);
        visits[id].axialR = static_cast<std::int16_t>(axialR);
        for (std::int32_t slot = 0; slot < tileNeighborCount; ++slot) {
            const Tile* neighbor = tile->getNeighbor(static_cast<TileNeighbor>(slot));
            if (neighbor != nullptr && neighbor->getID() < count && !neighbor->isOnMapEdge()) {
                next[static_cast<std::size_t>(slot)] = neighbor->getID();
            }
        }
    }
    linksAdjacent = true;
    for (std::uint32_t id = 0; id < count && linksAdjacent; ++id) {
        for (const std::uint32_t next : links[id]) {
            if (next != noTile && getAxialDistance(visits[id].axialQ, visits[id].axialR, visits[next].axialQ,
                                                   visits[next].axialR) != 1.0f) {
                linksAdjacent = false;
            }
        }
    }
    fractionalTile = noTile;
    keptStamp = 0;
    tileCount = static_cast<std::uint32_t>(std::count_if(nodeTiles.begin(), nodeTiles.end(),
                                                         [](const Tile* tile) { return tile != nullptr; }));
    wholeKept = 0;
    keepCursor = 0;
}

const Path& Pathfinder::emptyPath()
{
    path.nodes.clear();
    path.attackTarget = nullptr;
    path.captureTarget = nullptr;
    path.stopNode = nullptr;
    path.endsWithAction = false;
    return path;
}

const Player& Pathfinder::getRequestViewer() const
{
    return parameters->useControlledPlayerView ? controlledPlayerOf(world) : unitPlayerOf(*parameters->unit);
}

float Pathfinder::getEstimate(std::uint32_t node, std::uint32_t goal) const
{
    if (node == goal) {
        return 0.0f;
    }
    const Visit& from = visits[node];
    const Visit& to = visits[goal];
    return getAxialDistance(from.axialQ, from.axialR, to.axialQ, to.axialR);
}

template <bool withUnit>
void Pathfinder::pushOpen(std::uint32_t node, float total)
{
    Visit& visit = visits[node];
    visit.mark = search << 2 | onOpenList;
    visit.order = ++order;
    // A search without a unit has whole-number totals only: every step costs 1 and the estimate
    // counts steps. A unit's steps mostly cost whole numbers too, and a fraction of a point only
    // where little movement is left.
    bool whole = true;
    if constexpr (withUnit) {
        whole = total >= 0.0f && total < bucketLimit && std::trunc(total) == total;
    }
    if (whole) {
        // Appending to its bucket puts the entry behind every earlier one of the same total.
        const auto key = static_cast<std::size_t>(total);
        if (key >= buckets.size()) {
            buckets.resize(key + 1);
        }
        buckets[key].entries.push_back(Queued{node, visit.order});
        bucketLow = std::min(bucketLow, key);
        bucketLast = std::max(bucketLast, key);
        bucketFirst = std::min(bucketFirst, key);
        ++bucketed;
        return;
    }
    // The other totals go to a four-way heap: half the levels of a binary one, and a node's
    // children share a cache line. The order is total, so any heap leaves entries in the same
    // sequence.
    const OpenEntry entry{total, visit.order, node};
    const OpenAfter after;
    std::size_t index = open.size();
    open.push_back(entry);
    while (index > 0) {
        const std::size_t parent = (index - 1) / 4;
        if (!after(open[parent], entry)) {
            break;
        }
        open[index] = open[parent];
        index = parent;
    }
    open[index] = entry;
}

template <bool withUnit>
bool Pathfinder::popOpen(OpenEntry& entry)
{
    // The first entry of the lowest bucket with entries left leads the buckets: buckets below
    // it are spent, and a bucket gives out its entries in the order they came.
    Queued queued{noTile, 0};
    if (bucketed != 0) {
        while (buckets[bucketFirst].head == buckets[bucketFirst].entries.size()) {
            ++bucketFirst;
        }
        const Bucket& bucket = buckets[bucketFirst];
        queued = bucket.entries[bucket.head];
    }
    if constexpr (withUnit) {
        // The heap's first entry if it comes before the buckets' (least total, then earliest).
        if (!open.empty() &&
            (bucketed == 0 || OpenAfter()(OpenEntry{static_cast<float>(bucketFirst), queued.order, queued.node},
                                          open.front()))) {
            popHeap(entry);
            return true;
        }
    }
    if (bucketed == 0) {
        return false;
    }
    ++buckets[bucketFirst].head;
    --bucketed;
    entry = OpenEntry{static_cast<float>(bucketFirst), queued.order, queued.node};
    return true;
}

void Pathfinder::popHeap(OpenEntry& entry)
{
    entry = open.front();
    const OpenEntry last = open.back();
    open.pop_back();
    const std::size_t count = open.size();
    if (count == 0) {
        return;
    }
    const OpenAfter after;
    std::size_t index = 0;
    for (;;) {
        const std::size_t child = 4 * index + 1;
        if (child >= count) {
            break;
        }
        std::size_t best = child;
        const std::size_t end = std::min(child + 4, count);
        for (std::size_t other = child + 1; other < end; ++other) {
            if (after(open[best], open[other])) {
                best = other;
            }
        }
        if (!after(last, open[best])) {
            break;
        }
        open[index] = open[best];
        index = best;
    }
    open[index] = last;
}

void Pathfinder::close(std::uint32_t node, float total)
{
    Visit& visit = visits[node];
    visit.mark = search << 2 | onClosedList;
    visit.order = ++order;
    closed.push_back(OpenEntry{total, visit.order, node});
}

void Pathfinder::beginSearch()
{
    // A new search: tiles marked by an earlier one read as on no list.
    if (++search > lastSearch) {
        for (Visit& visit : visits) {
            visit.mark = 0;
        }
        for (Entry& entry : entries) {
            entry.search = 0;
        }
        search = 1;
    }
    order = 0;
    open.clear();
    for (std::size_t key = bucketLow; key <= bucketLast && key < buckets.size(); ++key) {
        buckets[key].entries.clear();
        buckets[key].head = 0;
    }
    bucketLow = std::numeric_limits<std::size_t>::max();
    bucketLast = 0;
    bucketFirst = bucketLow;
    bucketed = 0;
    closed.clear();
}

const Path& Pathfinder::findPath(const PathParameters& request)
{
    // Only this search may go on from the last one; the next goes on from this one, or from none.
    const bool wasHeld = std::exchange(held, false);
    const Ending last = std::exchange(ending, Ending::none);
    continued = false;
    parameters = &request;
    viewer = nullptr;
    emptyPath();
    path.parameters = request;
    Tile& start = request.getStart();
    Tile& goal = request.getGoal();
    if (start.getID() >= nodes.size() || goal.getID() >= nodes.size() || start.isOnMapEdge() || goal.isOnMapEdge()) {
        return path;
    }
    Unit* unit = request.unit;
    attackTileMode = false;
    meleeOnly = false;
    if (unit != nullptr) {
        viewer = &getRequestViewer();
        if (!isComputerPlayer(*viewer) && !hasExploredTile(*viewer, goal)) {
            return path;
        }
        meleeOnly = request.meleeOnly && unitHasMeleeWeapon(*unit);
        const Player& player = unitPlayerOf(*unit);
        Unit* occupant = goal.getUnit();
        if (occupant != nullptr && isUnitCapturableBy(*occupant, player, request.useControlledPlayerView)) {
            path.captureTarget = occupant;
        } else if (occupant != nullptr && isUnitAttackableBy(*occupant, player, request.useControlledPlayerView)) {
            path.attackTarget = occupant;
            if (isUnitImmobile(*unit) && !unitCanAttack(*unit, start, occupant, goal, false, true)) {
                return emptyPath();
            }
        } else if (isWorldAuthoritative(world) && isComputerPlayer(player) &&
                   strategyReadingsOf(player).getTileValue(goal.getID(), 4) > 0.0) {
            attackTileMode = true;
        } else if (!unitCanEnter(*unit, goal, true, true, request.useControlledPlayerView)) {
            return path;
        }
        flying = unitHasTrait(*unit, trait::flyer) || (request.action != nullptr && isFlightAction(*request.action));
        hovering = unitHasTrait(*unit, trait::ossurnsImmuneToNaturalLaw) || unitHasTrait(*unit, trait::jetbike) ||
                   unitHasTrait(*unit, trait::jetPack) || unitHasTrait(*unit, trait::skimmer) ||
                   unitHasTrait(*unit, trait::ossurnsPhasedrifter);
        phasing = unitHasTrait(*unit, trait::ossurnsImmuneToNaturalLaw) || unitHasTrait(*unit, trait::ossurnsPhasedrifter);
        prepareMover(*unit, goal.getID());
    }

    const std::uint32_t startIndex = start.getID();
    const std::uint32_t goalIndex = goal.getID();
    startEstimate = static_cast<float>(start.getDistance(goal));
    float fullMovement = 1.0f;
    float startMovement = 1.0f;
    if (unit != nullptr) {
        double movement = unitMovementOf(*unit);
        double movementMax = unitMovementMaxOf(*unit);
        if (request.action != nullptr) {
            movement = throughAction(*request.action, *unit, GenericAttribute<attribute::Movement>(movement));
            movementMax = throughAction(*request.action, *unit, GenericAttribute<attribute::MovementMax>(movementMax));
        }
        startMovement = static_cast<float>(movement);
        fullMovement = static_cast<float>(std::trunc(movementMax));
    }
    continued = wasHeld && unit != nullptr && continuesLast(last, request, startMovement, fullMovement);
    Visit& startVisit = visits[startIndex];
    if (!continued) {
        startFresh(startVisit, startMovement);
        wholeSteps = stopAtSettledGoal && linksAdjacent && (unit == nullptr || hasWholeSteps(startMovement, fullMovement));
        settles = wholeSteps && path.attackTarget == nullptr && path.captureTarget == nullptr && !attackTileMode;
        fractionalStep = false;
    }
    std::uint32_t end = noTile;
    if (unit == nullptr) {
        pushOpen<false>(startIndex, startEstimate);
        end = explore<false>(goalIndex, fullMovement);
    } else {
        // The search the last one was, state and all: its answer where it ended on its own,
        // else the steps from the node it stopped at.
        if (continued && last == Ending::reached) {
            end = endedAt;
            path.endsWithAction = endedWithAction;
            settledEnd = endedSettled;
        } else if (!(continued && last == Ending::exhausted)) {
            if (!continued) {
                pushOpen<true>(startIndex, startEstimate);
            }
            end = explore<true>(goalIndex, fullMovement, continued);
        }
        if (fractionalStep) {
            // The search met a step that is no whole number of at least 1: it runs again from the
            // start without the shortcuts, as every search does while that tile stays so.
            fractionalStep = false;
            wholeSteps = false;
            settles = false;
            startFresh(startVisit, startMovement);
            pushOpen<true>(startIndex, startEstimate);
            end = explore<true>(goalIndex, fullMovement);
        }
        keepEnding(request, end, startMovement, fullMovement);
        if (wholeSteps && wholeKept != tileCount) {
            keepFurtherTiles();
        }
    }
    if (end == noTile) {
        end = findFallback(goalIndex);
    }
    if (end != noTile) {
        buildPath(end);
    }
    return path;
}

void Pathfinder::startFresh(Visit& startVisit, float startMovement)
{
    beginSearch();
    startVisit.cost = 0.0f;
    startVisit.steps = 0;
    startVisit.parent = noTile;
    startVisit.turns = 0;
    startVisit.movementLeft = startMovement;
    settledEnd = false;
    deepestTurns = 0;
    longestSteps = 0;
}

bool Pathfinder::continuesLast(Ending lastEnding, const PathParameters& request, float startMovement,
                               float fullMovement) const
{
    const PathParameters& last = endedRequest;
    return lastEnding != Ending::none && request.unit == last.unit && request.start == last.start && request.goal == last.goal &&
           request.action == last.action && request.penalizeWireWeed == last.penalizeWireWeed &&
           request.useControlledPlayerView == last.useControlledPlayerView && request.maxSteps == last.maxSteps &&
           request.maxLevelDifference == last.maxLevelDifference && request.meleeOnly == last.meleeOnly &&
           request.maxTurns >= last.maxTurns && startMovement == endedStartMovement && fullMovement == endedFullMovement &&
           tileManagerOf(world).getLastModifierStamp() == endedModifierStamp;
}

void Pathfinder::keepEnding(const PathParameters& request, std::uint32_t end, float startMovement, float fullMovement)
{
    ending = end != noTile ? Ending::reached : stoppedAtLimit ? Ending::limit : Ending::exhausted;
    endedRequest = request;
    endedAt = end;
    endedWithAction = path.endsWithAction;
    endedSettled = settledEnd;
    endedStartMovement = startMovement;
    endedFullMovement = fullMovement;
    endedModifierStamp = tileManagerOf(world).getLastModifierStamp();
}

template <bool withUnit>
std::uint32_t Pathfinder::explore(std::uint32_t goal, float fullMovement, bool resume)
{
    const PathParameters& request = *parameters;
    Unit* unit = request.unit;
    const std::uint32_t* levels = tileManagerOf(world).getLevels().data();
    const std::uint32_t reached = search << 2;
    const std::int32_t goalQ = visits[goal].axialQ;
    const std::int32_t goalR = visits[goal].axialR;
    [[maybe_unused]] const std::uint32_t startIndex = request.getStart().getID();
    OpenEntry entry{};
    stoppedAtLimit = false;
    // The node the last search stopped at left the list and goes on as it would have.
    bool pending = resume;
    if (resume) {
        entry = stoppedEntry;
        visits[entry.node].mark = reached | onOpenList;
    }
    while (pending || popOpen<withUnit>(entry)) {
        pending = false;
        const std::uint32_t index = entry.node;
        Visit& visit = visits[index];
        // A node improved while open was pushed again; its older entries are stale.
        if (visit.mark != (reached | onOpenList) || visit.order != entry.order) {
            continue;
        }
        if constexpr (withUnit) {
            if (fractionalStep) {
                return noTile;
            }
        }
        visit.mark = reached | onNoList;
        if (visit.turns > request.maxTurns || visit.steps > request.maxSteps) {
            stoppedEntry = entry;
            stoppedAtLimit = true;
            break;
        }
        bool acted = false;
        if constexpr (withUnit) {
            // The neighbours' entries, states and links are read at once, so their cache misses
            // overlap instead of following one another.
            for (const std::uint32_t next : links[index]) {
                if (next != noTile) {
                    __builtin_prefetch(&entries[next]);
                    __builtin_prefetch(&visits[next]);
                    __builtin_prefetch(&links[next]);
                }
            }
            const Tile& tile = *nodeTiles[index];
            const Tile& target = *request.goal;
            if ((path.attackTarget != nullptr || path.captureTarget != nullptr || attackTileMode) &&
                unitCanEnter(*unit, tile, true, false, request.useControlledPlayerView)) {
                if (path.attackTarget != nullptr) {
                    acted = unitCanAttack(*unit, tile, path.attackTarget, target, meleeOnly, false);
                } else if (path.captureTarget != nullptr) {
                    acted = unitCanCaptureUnit(*unit, tile, path.captureTarget, target);
                } else {
                    acted = unitCanAttack(*unit, tile, nullptr, target, meleeOnly, false);
                }
            }
        }
        if (index == goal || acted) {
            path.endsWithAction = acted;
            return index;
        }
        const auto fromLevel = static_cast<std::int64_t>(levels[index]);
        // Whether a new turn may begin on this tile: asked at the first step that needs it.
        [[maybe_unused]] int turnStarts = -1;
        for (const std::uint32_t next : links[index]) {
            if (next == noTile) {
                continue;
            }
            // With whole steps the totals taken off the list never fall, so no step improves a
            // node already taken off.
            if (wholeSteps && visits[next].mark == (reached | onClosedList)) {
                continue;
            }
            float cost = 1.0f;
            float extra = 0.0f;
            float movement = visit.movementLeft;
            std::uint32_t turns = visit.turns;
            const std::int64_t difference = std::llabs(static_cast<std::int64_t>(levels[next]) - fromLevel);
            if constexpr (withUnit) {
                // Only boarding a flyer on the goal lets a step climb two levels or more: other
                // such steps are refused before their tile is weighed.
                if (difference >= 2 && !flying && !(index == startIndex && mover.liftsOff) && next != goal) {
                    continue;
                }
                const Entry& step = getEntry(next);
                if (step.kind == Entry::refused) {
                    continue;
                }
                if (difference >= 2 && !flying && !(index == startIndex && mover.liftsOff) && !step.boardsFlyer) {
                    continue;
                }
                if (movement <= 0.0f) {
                    if (turnStarts < 0) {
                        turnStarts = canStartTurn(index) ? 1 : 0;
                    }
                    if (turnStarts == 0) {
                        continue;
                    }
                    movement = fullMovement;
                    ++turns;
                }
                extra = step.extra;
                switch (step.kind) {
                case Entry::allMovement:
                    cost = movement;
                    break;
                case Entry::one:
                    cost = 1.0f;
                    break;
                default:
                    cost = std::min(step.cost, movement);
                    break;
                }
            } else {
                // The walker without a unit heeds the level difference alone, at a cost of 1.
                if (static_cast<std::uint64_t>(difference) >= request.maxLevelDifference) {
                    continue;
                }
            }
            const float newCost = cost + visit.cost + extra;
            Visit& neighbor = visits[next];
            const bool known = (neighbor.mark & ~3u) == reached && (neighbor.mark & 3u) != onNoList;
            if (known && newCost >= neighbor.cost) {
                continue;
            }
            neighbor.parent = index;
            neighbor.cost = newCost;
            const float estimate =
                next == goal ? 0.0f : getAxialDistance(neighbor.axialQ, neighbor.axialR, goalQ, goalR);
            neighbor.movementLeft = movement - cost;
            neighbor.turns = turns;
            neighbor.steps = visit.steps + 1;
            deepestTurns = std::max(deepestTurns, turns);
            longestSteps = std::max(longestSteps, neighbor.steps);
            // Moved behind every node of an equal total, as a fresh insertion would be.
            pushOpen<withUnit>(next, estimate + newCost);
            if constexpr (withUnit) {
                // A node reached for the first time is likely to be taken off the list soon:
                // the tiles it will weigh then are read ahead from here.
                if (!known) {
                    for (const std::uint32_t ahead : links[next]) {
                        if (ahead != noTile) {
                            __builtin_prefetch(&visits[ahead]);
                            __builtin_prefetch(&entries[ahead]);
                        }
                    }
                }
            }
        }
        close(index, entry.total);
        // The goal has the least total: the nodes of that total that came before it leave the
        // list first and, as no step costs less than 1, push nothing ahead of it and improve
        // neither it nor its route, so unless one of them breaks a limit the goal leaves next.
        if (settles) {
            const Visit& target = visits[goal];
            if (target.mark == (reached | onOpenList) && target.cost == entry.total) {
                if (isGoalSettled(goal, entry.total)) {
                    if constexpr (withUnit) {
                        checkStepsAhead(goal, entry.total);
                        if (fractionalStep) {
                            return noTile;
                        }
                    }
                    settledEnd = true;
                    return goal;
                }
                settles = false;
            }
        }
    }
    return noTile;
}

bool Pathfinder::hasWholeSteps(float movement, float fullMovement)
{
    // Whole numbers of floats are exact far beyond any sum of steps below this.
    constexpr float wholeLimit = 16777216.0f;
    if (std::trunc(movement) != movement || std::abs(movement) >= wholeLimit || fullMovement < 1.0f ||
        fullMovement >= wholeLimit) {
        return false;
    }
    // A flyer's step costs 1 or the whole movement left; so do boarding, a zone of control and a
    // ride. Walking costs the tile's half where the unit's folds nothing in.
    return flying || (unitHalf.isShared() && unitHalf.getEffectCount() == 0 && !isFractionalTileKnown());
}

bool Pathfinder::isWholeTileCost(const Kept& known)
{
    return known.shared && known.cost >= 1.0f && known.cost < bucketLimit && std::trunc(known.cost) == known.cost;
}

bool Pathfinder::isFractionalTileKnown()
{
    if (fractionalTile == noTile) {
        return false;
    }
    if (!isWholeTileCost(getKept(fractionalTile))) {
        return true;
    }
    fractionalTile = noTile;
    return false;
}

void Pathfinder::keepFurtherTiles()
{
    // A few tiles a search, so that the map is soon known whole without a stall after a load,
    // and the searches skip checkStepsAhead from then on.
    constexpr std::uint32_t perSearch = 16;
    const auto count = static_cast<std::uint32_t>(nodeTiles.size());
    for (std::uint32_t kept = 0; kept < perSearch && keepCursor < count; ++keepCursor) {
        if (nodeTiles[keepCursor] != nullptr && entries[keepCursor].kept.stamp == 0) {
            getKept(keepCursor);
            ++kept;
        }
    }
}

void Pathfinder::checkStepsAhead(std::uint32_t goal, float total)
{
    // The nodes of the goal's total that came before it leave the list first: a full search
    // weighs their steps, and those must be whole for the goal to leave next with its route. A
    // tile whose half is not whole runs the search again, even where the step would be refused.
    if (wholeKept == tileCount) {
        return;
    }
    const std::uint32_t current = search << 2 | onOpenList;
    const std::uint32_t closedMark = search << 2 | onClosedList;
    const Visit& target = visits[goal];
    const Bucket& bucket = buckets[static_cast<std::size_t>(total)];
    for (std::size_t index = bucket.head; index < bucket.entries.size(); ++index) {
        const Queued& queued = bucket.entries[index];
        if (queued.order == target.order) {
            return;
        }
        const Visit& visit = visits[queued.node];
        if (visit.mark != current || visit.order != queued.order) {
            continue;
        }
        for (const std::uint32_t next : links[queued.node]) {
            if (next != noTile && visits[next].mark != closedMark && !isWholeTileCost(getKept(next))) {
                fractionalTile = next;
                fractionalStep = true;
                return;
            }
        }
    }
}

bool Pathfinder::isGoalSettled(std::uint32_t goal, float total) const
{
    const PathParameters& request = *parameters;
    const Visit& target = visits[goal];
    if (target.turns > request.maxTurns || target.steps > request.maxSteps || !open.empty() || !(total < bucketLimit)) {
        return false;
    }
    if (deepestTurns <= request.maxTurns && longestSteps <= request.maxSteps) {
        return true;
    }
    // Some node is past a limit: those ahead of the goal must not be.
    const std::uint32_t current = search << 2 | onOpenList;
    const Bucket& bucket = buckets[static_cast<std::size_t>(total)];
    for (std::size_t index = bucket.head; index < bucket.entries.size(); ++index) {
        const Queued& queued = bucket.entries[index];
        if (queued.order == target.order) {
            return true;
        }
        const Visit& visit = visits[queued.node];
        if (visit.mark == current && visit.order == queued.order &&
            (visit.turns > request.maxTurns || visit.steps > request.maxSteps)) {
            return false;
        }
    }
    return false;
}

const Path& Pathfinder::findQueuedOrderPath(const PathParameters& request)
{
    FERUN_ASSERT_MSG(request.unit, "unit");
    const Unit& unit = *request.unit;
    Tile* const first = findUnitQueuedOrderTarget(unit);
    if (first == nullptr) {
        emptyPath();
        path.parameters = request;
        return path;
    }
    PathParameters copy = request;
    copy.goal = first;
    findPath(copy);
    action::Action* nextAction = nullptr;
    Tile* nextTarget = nullptr;
    if (findUnitNextOrder(unit, nextAction, nextTarget) && nextAction != nullptr && nextTarget != nullptr &&
        nextTarget->getUnit() != nullptr) {
        Unit* occupant = nextTarget->getUnit();
        if (isWeaponAttackAction(*nextAction)) {
            path.attackTarget = occupant;
            path.endsWithAction = true;
        } else if (nextAction == unitActionsOf(unit).getCapture()) {
            path.captureTarget = occupant;
            path.endsWithAction = true;
        }
    }
    return path;
}

std::uint32_t Pathfinder::findFallback(std::uint32_t goal) const
{
    // Walking the closed list in its order (ascending total, then the order of closing) and
    // keeping every node nearer the goal than the best so far ends on the first node, in that
    // order, of the least estimate: the least (estimate, total, order) found in one pass, among
    // all nodes or those the unit could enter.
    const std::uint32_t closedMark = search << 2 | onClosedList;
    Unit* unit = parameters->unit;
    const auto nearest = [this, goal, closedMark, unit](bool enterable) {
        const OpenEntry* best = nullptr;
        float bestEstimate = 0.0f;
        for (const OpenEntry& entry : closed) {
            const Visit& visit = visits[entry.node];
            if (visit.mark != closedMark || visit.order != entry.order) {
                continue;
            }
            const float estimate = getEstimate(entry.node, goal);
            if (estimate >= startEstimate) {
                continue;
            }
            if (best != nullptr) {
                if (estimate > bestEstimate ||
                    (estimate == bestEstimate &&
                     (entry.total > best->total || (entry.total == best->total && entry.order > best->order)))) {
                    continue;
                }
            }
            if (enterable && !unitCanEnter(*unit, *nodes[entry.node].tile, false, true, false)) {
                continue;
            }
            best = &entry;
            bestEstimate = estimate;
        }
        return best != nullptr ? best->node : noTile;
    };
    // The unit can mostly enter the best node of all: then that is also the best of those it can
    // enter, found with one question to the unit instead of one per node that led until then.
    const std::uint32_t best = nearest(false);
    if (best == noTile || unit == nullptr || unitCanEnter(*unit, *nodes[best].tile, false, true, false)) {
        return best;
    }
    return nearest(true);
}

void Pathfinder::prepareMover(Unit& unit, std::uint32_t goal)
{
    mover.unit = &unit;
    mover.player = &unitPlayerOf(unit);
    mover.goal = goal;
    mover.exploresAll = isComputerPlayer(*viewer);
    const std::vector<std::uint8_t>& explored = exploredTilesOf(*viewer);
    mover.explored = explored.data();
    mover.exploredCount = explored.size();
    mover.amphibious = unitHasTrait(unit, trait::amphibious);
    mover.crossesLowTiles = unitCrossesLowTiles(unit);
    mover.harvestsResources = unitHasTrait(unit, trait::harvestResourceFeatures);
    mover.heedsZonesOfControl = !unitIgnoresZonesOfControl(unit);
    const Unit* transport = findUnitTransport(unit);
    mover.ridesTransport = transport != nullptr && !unitHasTrait(*transport, trait::assaultVehicle) &&
                           !unitHasTrait(*transport, trait::ossurnsInvasionBeams);
    mover.liftsOff = transport != nullptr && unitHasTrait(*transport, trait::flyer);
    mover.penalizesWireWeed = parameters->penalizeWireWeed && !flying && !hovering;
    unitHalf.record(unit, parameters->getStart());
    forgetStaleKept();
}

void Pathfinder::forgetStaleKept()
{
    const TileManager& tiles = tileManagerOf(world);
    const std::uint64_t last = tiles.getLastModifierStamp();
    if (last == keptStamp) {
        return;
    }
    keptStamp = last;
    const std::vector<std::uint64_t>& stamps = tiles.getModifierStamps();
    for (std::size_t node = 0; node < entries.size(); ++node) {
        Kept& known = entries[node].kept;
        if (known.stamp != stamps[node]) {
            wholeKept -= known.stamp != 0 && isWholeTileCost(known) ? 1 : 0;
            known.stamp = 0;
        }
    }
    keepCursor = 0;
}

const Pathfinder::Kept& Pathfinder::getKept(std::uint32_t node)
{
    Kept& known = entries[node].kept;
    if (known.stamp != 0) {
        return known;
    }
    const Tile& tile = *nodeTiles[node];
    known.stamp = tileManagerOf(world).getModifierStamps()[node];
    known.gravityWaves = tile.getFeatureByCategory(FeatureCategory::GravityWaves) != nullptr;
    known.wireWeed = tile.getFeatureByCategory(FeatureCategory::WireWeed) != nullptr;
    known.shared = MovementCostFold::isTileHalfShared(tile);
    if (known.shared) {
        // Any unit's parameters give the same half here.
        GenericAttribute<attribute::MovementCost> cost(1.0);
        ModifierParameters parameters(*mover.unit);
        parameters.setUnitTile(&tile);
        MovementCostFold::foldTile(tile, cost, parameters);
        halves[node].take(cost);
        known.cost = static_cast<float>(cost.getValue());
    }
    wholeKept += isWholeTileCost(known) ? 1 : 0;
    return known;
}

void Pathfinder::weighEntry(std::uint32_t node, Entry& entry)
{
    entry.search = search;
    entry.kind = Entry::refused;
    entry.boardsFlyer = false;
    entry.cost = 0.0f;
    entry.extra = 0.0f;
    Unit& unit = *mover.unit;
    // Each refusal leaves the entry refused whatever else holds: the copies and the kept
    // answers decide all of them without reading the tile.
    const Kept& known = getKept(node);
    if (known.gravityWaves) {
        return;
    }
    // The tile manager's copies of the occupants and levels spare reading the tile.
    const TileManager& tiles = tileManagerOf(world);
    const std::uint8_t occupancy = tiles.getOccupancy()[node];
    const Unit* occupant = (occupancy & TileManager::occupiedBit) != 0 ? tiles.getOccupants()[node] : nullptr;
    const bool occupied = occupant != nullptr && isUnitVisibleTo(*occupant, *viewer);
    if (occupied && areEnemies(unitPlayerOf(*occupant), *mover.player) &&
        !((flying && !unitHasTrait(*occupant, trait::flyer)) || phasing)) {
        return;
    }
    const bool boards = occupied && unitCanEmbark(unit, *occupant);
    const bool isGoal = node == mover.goal;
    entry.boardsFlyer = isGoal && occupied && unitHasTrait(*occupant, trait::flyer) && boards;
    if (tiles.getLevels()[node] <= 1 && !flying && !hovering && !mover.amphibious && !boards) {
        return;
    }
    if (!mover.exploresAll && (node >= mover.exploredCount || mover.explored[node] == 0)) {
        entry.boardsFlyer = false;
        return;
    }
    if (mover.penalizesWireWeed && known.wireWeed) {
        entry.extra = 5.0f;
    }
    if (isGoal && occupied) {
        if (boards) {
            entry.kind = Entry::allMovement;
        }
        return;
    }
    if (mover.ridesTransport) {
        entry.kind = Entry::allMovement;
        return;
    }
    if (mover.heedsZonesOfControl && occupancy >= TileManager::occupiedNeighborUnit && isInEnemyZoneOfControl(node)) {
        if (!occupied) {
            entry.kind = Entry::allMovement;
        }
        return;
    }
    if (flying) {
        entry.kind = Entry::one;
        return;
    }
    entry.kind = Entry::movementCost;
    if (wholeSteps && !isWholeTileCost(known)) {
        fractionalTile = node;
        fractionalStep = true;
    }
    if (known.shared && unitHalf.isShared()) {
        if (unitHalf.getEffectCount() == 0) {
            entry.cost = known.cost;
            return;
        }
        GenericAttribute<attribute::MovementCost> cost(1.0);
        halves[node].restore(cost);
        unitHalf.replay(cost);
        entry.cost = static_cast<float>(cost.getValue());
    } else {
        entry.cost = static_cast<float>(nodeTiles[node]->getMovementCost(unit));
    }
}

bool Pathfinder::canStartTurn(std::uint32_t node)
{
    // Unit::canEnter's answer for the tile, visibility respected and without boarding, from the
    // copies: no search reaches a tile on the map edge, and the viewer is the request's.
    if (mover.harvestsResources) {
        return unitCanEnter(*mover.unit, *nodeTiles[node], true, false, parameters->useControlledPlayerView);
    }
    const TileManager& tiles = tileManagerOf(world);
    const Unit* occupant =
        (tiles.getOccupancy()[node] & TileManager::occupiedBit) != 0 ? tiles.getOccupants()[node] : nullptr;
    if (occupant != nullptr && occupant != mover.unit && isUnitVisibleTo(*occupant, *viewer)) {
        return false;
    }
    if (tiles.getLevels()[node] < 2 && !mover.crossesLowTiles) {
        return false;
    }
    return !getKept(node).gravityWaves;
}

bool Pathfinder::isInEnemyZoneOfControl(std::uint32_t node) const
{
    // The links name the same neighbours as the tile's range of one, and the tile manager's copy
    // of the occupants spares reading six tiles.
    const std::vector<const Unit*>& occupants = tileManagerOf(world).getOccupants();
    for (const std::uint32_t next : links[node]) {
        const Unit* other = next != noTile ? occupants[next] : nullptr;
        if (other != nullptr && Tile::holdsZoneOfControl(*other, *mover.player, flying, viewer)) {
            return true;
        }
    }
    return false;
}

void Pathfinder::buildPath(std::uint32_t end)
{
    // The search's state of the path's tiles, copied to their nodes.
    const std::uint32_t goal = parameters->goal->getID();
    PathNode* child = nullptr;
    for (std::uint32_t index = end; index != noTile; index = visits[index].parent) {
        const Visit& visit = visits[index];
        PathNode& node = nodes[index];
        node.cost = visit.cost;
        node.estimate = getEstimate(index, goal);
        node.total = node.estimate + node.cost;
        node.movementLeft = visit.movementLeft;
        node.steps = visit.steps;
        node.turns = visit.turns;
        node.parent = nullptr;
        if (child != nullptr) {
            child->parent = &node;
        }
        child = &node;
        path.nodes.push_back(&node);
    }
    PathNode& last = *path.nodes.front();
    Unit* unit = parameters->unit;
    if (unit != nullptr && last.movementLeft > 0.0f) {
        const Unit* occupant = unitTileOf(*unit).getUnit();
        const Unit* transport = findUnitTransport(*unit);
        const bool keepsMovement = (occupant != nullptr && unitHasTrait(*occupant, trait::headquarters)) ||
                                   (transport != nullptr && unitHasTrait(*transport, trait::assaultVehicle) &&
                                    unitHasTrait(*transport, trait::ossurnsInvasionBeams));
        if (!keepsMovement) {
            last.movementLeft = 0.0f;
        }
    }
    std::reverse(path.nodes.begin(), path.nodes.end());
    if (unit != nullptr && parameters->stopAtZoneOfControl && path.nodes.size() >= 2) {
        for (std::size_t index = 1; index < path.nodes.size(); ++index) {
            PathNode* node = path.nodes[index];
            if (node->tile != parameters->goal &&
                node->tile->isInEnemyZoneOfControl(*unit, parameters->action, false, false)) {
                path.stopNode = node;
                break;
            }
        }
    }
}

// -- Attack-position search --

void Pathfinder::collectMostDamagingTiles(const PathParameters& request, const std::vector<Tile*>& candidates,
                                          std::atomic<std::uint32_t>& index, std::vector<Tile*>& bestTiles,
                                          double& bestDamage, std::mutex& mutex) const
{
    Unit& unit = *request.unit;
    const Tile& goal = request.getGoal();
    const Unit& target = *goal.getUnit();
    for (;;) {
        const std::uint32_t next = index.fetch_add(1);
        if (next >= candidates.size()) {
            return;
        }
        Tile* candidate = candidates[next];
        if (candidate == findUnitTile(target) || !unitCanEnter(unit, *candidate, true, false, true)) {
            continue;
        }
        const double damage = unitExpectedDamageOf(unit, *candidate, target, goal, request.useControlledPlayerView);
        const std::lock_guard<std::mutex> lock(mutex);
        if (damage > bestDamage) {
            bestDamage = damage;
            bestTiles.assign(1, candidate);
        } else if (damage > 0.0 && damage == bestDamage) {
            bestTiles.push_back(candidate);
        }
    }
}

void Pathfinder::findCheapestReachableTile(const PathParameters& request, const std::vector<Tile*>& candidates,
                                           std::atomic<std::uint32_t>& index, Tile*& bestTile, double& bestCost,
                                           std::mutex& mutex)
{
    for (;;) {
        const std::uint32_t next = index.fetch_add(1);
        if (next >= candidates.size()) {
            return;
        }
        Tile* candidate = candidates[next];
        PathParameters copy = request;
        copy.goal = candidate;
        const Path& found = findPath(copy);
        if (found.isEmpty() || found.getLastTile() != candidate) {
            continue;
        }
        const double cost = found.nodes.back()->total;
        const std::lock_guard<std::mutex> lock(mutex);
        // Equal costs go to the lower tile id, whichever job reports first.
        if (cost < bestCost || (cost == bestCost && bestTile != nullptr && candidate->getID() < bestTile->getID())) {
            bestCost = cost;
            bestTile = candidate;
        }
    }
}

const Path& Pathfinder::getMostDamagingAttackPath(const PathParameters& request)
{
    FERUN_ASSERT_MSG(request.unit, "unit");
    Unit& unit = *request.unit;
    Tile& goal = request.getGoal();
    emptyPath();
    path.parameters = request;
    Unit* target = goal.getUnit();
    if (target == nullptr || !isUnitAttackableBy(*target, unitPlayerOf(unit), request.useControlledPlayerView)) {
        return path;
    }
    const std::vector<Tile*> candidates = goal.getTilesInRangeWithSelf(
        static_cast<std::int32_t>(unitRangeMaxOf(unit)), static_cast<std::int32_t>(unitRangeMinOf(unit)) - 1);
    ferun::core::ThreadPool& pool = threadPoolOf(world);
    std::mutex mutex;
    std::atomic<std::uint32_t> index{0};
    std::vector<Tile*> bestTiles;
    double bestDamage = 0.0;
    const std::size_t jobs = std::min<std::size_t>(pool.getThreadCount(), candidates.size());
    for (std::size_t job = 0; job < jobs; ++job) {
        pool.enqueue(&Pathfinder::collectMostDamagingTiles, this, std::cref(request), std::cref(candidates),
                     std::ref(index), std::ref(bestTiles), std::ref(bestDamage), std::ref(mutex));
    }
    pool.wait();
    if (bestTiles.empty()) {
        return path;
    }
    // The jobs' timing decides the order of equals; the tiles' ids decide it again.
    std::sort(bestTiles.begin(), bestTiles.end(), [](const Tile* a, const Tile* b) { return a->getID() < b->getID(); });
    index = 0;
    Tile* bestTile = nullptr;
    double bestCost = std::numeric_limits<double>::max();
    for (const auto& pathfinder : pathfindersOf(world)) {
        pool.enqueue(&Pathfinder::findCheapestReachableTile, pathfinder.get(), std::cref(request),
                     std::cref(bestTiles), std::ref(index), std::ref(bestTile), std::ref(bestCost), std::ref(mutex));
    }
    pool.wait();
    if (bestTile == nullptr) {
        emptyPath();
        path.parameters = request;
        return path;
    }
    PathParameters copy = request;
    copy.goal = bestTile;
    findPath(copy);
    path.attackTarget = target;
    path.endsWithAction = true;
    return path;
}

} // namespace brennix::world
