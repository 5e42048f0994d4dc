#include "Brennix/World/Action/Unit/Move.h"

#include "Brennix/Constants.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Type/AttributeKind.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/AI/ModifiersScore.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/UnitType.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

Move::Move(World& world) : UnitAction(world)
{
    data->selectableTarget = true;
    data->durationInSeconds = 60.0;
    data->visible = false;
    getUnitData().consumedActionPoints = 0.0;
    getUnitData().requiredActionPoints = 0.0;
    getUnitData().requiredMovement = 1.0;
}

void Move::registerWith(Actions& actions) { actions.setMove(this); }

namespace {

constexpr double leastScore = 5e-7;
constexpr std::uint32_t restSearchRange = 8;
constexpr std::uint32_t landLevel = 2;
// Units this close to the anchor keep around it.
constexpr std::uint32_t anchorRange = 8;

// Units that cross water and wire weed as if it were not there.
bool isHovering(const Unit& unit)
{
    return unit.hasTrait(brennix::trait::flyer) || unit.hasTrait(brennix::trait::ossurnsImmuneToNaturalLaw) ||
           unit.hasTrait(brennix::trait::jetPack) || unit.hasTrait(brennix::trait::jetbike) ||
           unit.hasTrait(brennix::trait::skimmer) || unit.hasTrait(brennix::trait::ossurnsPhasedrifter);
}

bool isDamaged(const Unit& unit)
{
    const double maximum = unit.getHitpointsMax();
    return maximum > 0.0 && unit.getHitpoints() / maximum < 0.9;
}

// A unit bound to hunt one player (a quest's) goes where its prey is, not where there is land to
// see or outposts to take.
bool isHunting(const Unit& unit) { return unit.getQuestPlayer() != nullptr; }

double getRestValue(const ai::PlayerStrategy& strategy, const Unit& unit, const Tile& tile)
{
    const ai::TileData* record = strategy.findTileData(tile);
    return record != nullptr ? record->getHealingScore(unit) : 0.0;
}

// The strategy's record of the tile; a tile the strategy has no record of (a map made after its
// last pass) has the values of one nobody has looked at.
const ai::TileData& getRecord(const ai::PlayerStrategy& strategy, const Tile& tile)
{
    static const ai::TileData unseen;
    const ai::TileData* record = strategy.findTileData(tile);
    return record != nullptr ? *record : unseen;
}

// Units that keep close to the army's anchor, tending the others.
double getSupportValue(const Unit& unit)
{
    const UnitType* type = unit.findType();
    return type != nullptr ? ai::getModifiersValue(type->getStrategyModifiers(), AttributeKind::IncreaseSupportScore)
                           : 0.0;
}

} // namespace

void Move::addOrders(ai::OrderAgent& agent)
{
    Unit& unit = getUnit();
    Tile* own = unit.findTile();
    if (own == nullptr || getRoundedMovement() == 0.0) {
        return;
    }
    const Player& player = unit.getPlayer();
    const ai::PlayerStrategy& strategy = player.getStrategy();
    // A headquarters in danger is the strategy's focus: no unit rests while it lasts.
    const bool hasFocus = strategy.isThreatened();
    const bool damaged = isDamaged(unit);
    const double ownRest = getRestValue(strategy, unit, *own);
    // A damaged unit on a good resting place stays to recover.
    if (damaged && ownRest > 0.0 && !hasFocus) {
        return;
    }
    const auto isClaimed = [&](const Tile& tile) { return getRecord(strategy, tile).isClaimed(unit); };
    if (unit.getActions().getFoundCity() != nullptr && !player.isNeutral() && strategy.getCitiesWeight() > 0.0) {
        for (Tile* site : strategy.getCitySites()) {
            if (!isClaimed(*site)) {
                agent.addOrder(this, site);
            }
        }
    }
    if (damaged && ownRest == 0.0 && !hasFocus && !isHunting(unit)) {
        const bool crossesWater = isHovering(unit) || unit.hasTrait(brennix::trait::amphibious);
        for (Tile* tile : own->getTilesInRange(restSearchRange, 0)) {
            if (tile->getUnit() == nullptr && (tile->getLevel() >= landLevel || crossesWater) &&
                getRestValue(strategy, unit, *tile) > 0.0 && !isClaimed(*tile)) {
                agent.addOrder(this, tile);
            }
        }
    }
    const auto isFree = [&unit](const Tile& tile) { return tile.getUnit() == nullptr || tile.getUnit() == &unit; };
    if (player.isNeutral() && unit.getHomeTile() != nullptr) {
        const auto radius = static_cast<std::uint32_t>(unit.getRoamingRadius());
        for (Tile* tile : unit.getHomeTile()->getTilesInRange(radius, 0)) {
            if (tile->getFeatureByCategory(FeatureCategory::WireWeed) == nullptr && isFree(*tile)) {
                agent.addOrder(this, tile);
            }
        }
        return;
    }
    const bool hovering = isHovering(unit);
    for (Tile* tile : strategy.getInterestTiles()) {
        if ((tile->getLevel() >= landLevel || hovering) && isFree(*tile)) {
            agent.addOrder(this, tile);
        }
    }
}

double Move::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    // Scores run on the computer players' workers: a unit gone from the map is worth nothing.
    const Unit* unit = findUnit();
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    const Tile* own = unit != nullptr ? unit->findTile() : nullptr;
    if (player == nullptr || own == nullptr) {
        return 0.0;
    }
    if (targetTile == own) {
        return leastScore;
    }
    const ai::PlayerStrategy& strategy = player->getStrategy();
    const ai::TileData& record = getRecord(strategy, *targetTile);
    const bool hunting = isHunting(*unit);
    const bool hasFocus = strategy.isThreatened();

    double attack = 0.0;
    if (const auto* attackAction = dynamic_cast<const Attack*>(unit->getActions().getAttack())) {
        const std::uint32_t rangeMax = unit->getRangeMax();
        const std::uint32_t rangeMin = unit->getRangeMin();
        if (rangeMin <= rangeMax) {
            for (const Tile* tile : targetTile->getTilesInRangeWithSelf(static_cast<std::int32_t>(rangeMax),
                                                                         static_cast<std::int32_t>(rangeMin) - 1)) {
                attack = std::max(attack, 0.99 * attackAction->getTargetScore(*targetTile, *tile));
            }
        }
    }

    // An outpost to take on the tile, else a unit to capture beside it.
    double capture = !unit->hasTrait(brennix::trait::flyer) && !hunting ? 0.05 * record.outpostValue : 0.0;
    if (capture == 0.0) {
        for (const Tile* tile : targetTile->getTilesInRange(1, 0)) {
            const Unit* capturable = tile->getCapturableUnit(*player, false);
            if (capturable != nullptr && unit->canCaptureUnit(*targetTile, capturable, *tile)) {
                capture = capturable->findPlayer() != nullptr ? 0.05 * strategy.getTargetWeight(*unit, *capturable) : 0.0;
                break;
            }
        }
    }

    const Tile* anchor = strategy.getHomeTile();
    double score = 0.0;
    if (player->isNeutral() && unit->getHomeTile() != nullptr) {
        score = std::max(capture + (unit->getAlertTurns() != 0 ? attack : 0.0), leastScore);
    } else {
        const double exploration = hunting ? 0.0 : 0.005 * record.explorationValue;
        score = std::max(capture + attack + exploration, leastScore);
        // Behind a sight-blocking feature lies country the unit cannot see from here.
        if (!own->isBlockingSight() && targetTile->isBlockingSight()) {
            score *= 1.25;
        }
        // Units keep together: toward the focus while there is one, else around the anchor when
        // they are near it.
        const Tile* focus = strategy.getFocusTile();
        if (focus != nullptr && hasFocus) {
            score *= std::pow(0.95, static_cast<double>(focus->getDistance(*targetTile)));
        } else if (anchor != nullptr && own->getDistance(*anchor) <= anchorRange) {
            score *= std::pow(0.95, static_cast<double>(anchor->getDistance(*targetTile)));
        }
    }
    if (const Action* heal = unit->getActions().getHeal()) {
        score = std::max(score, heal->getScore(targetTile));
    }
    if (const Action* found = unit->getActions().getFoundCity()) {
        score = std::max(score, found->getScore(targetTile));
    }
    const double support = getSupportValue(*unit);
    if (support > 0.0 && anchor != nullptr) {
        score = std::max(score, 0.5 * std::pow(0.75, static_cast<double>(anchor->getDistance(*targetTile))));
    }
    // Into danger only with the strength to face it, unless the strategy has a focus; the units
    // that tend others always weigh the danger.
    if ((!hunting && (player->isNeutral() || !hasFocus) && strategy.getMoveStrengthRatio(*own, *targetTile) < 0.67) ||
        support > 0.0) {
        score *= record.safety;
    }
    if (targetTile->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr && !isHovering(*unit)) {
        score *= 0.1;
    }
    return score * record.markProximity;
}

Tile* Move::findFurthestTileThisTurn(const Tile& targetTile) const
{
    Unit& unit = getUnit();
    PathParameters parameters(&unit.getTile(), const_cast<Tile*>(&targetTile), &unit);
    parameters.action = this;
    parameters.maxTurns = 8;
    parameters.maxSteps = PathParameters::noLimit;
    const Path& path = getWorld().getPathfinder().findPath(parameters);
    Tile* furthest = nullptr;
    for (const PathNode* node : path.nodes) {
        if (node->turns != 0) {
            break;
        }
        furthest = node->tile;
    }
    return furthest;
}

bool Move::canBegin(const Tile* targetTile) const
{
    const Unit& unit = getUnit();
    if (getRoundedMovement() == 0.0 || unit.getTile().isBlocked(true)) {
        return false;
    }
    FERUN_ASSERT(targetTile);
    const Tile* furthest = findFurthestTileThisTurn(*targetTile);
    return furthest != nullptr && furthest != &unit.getTile() && UnitAction::canBegin(furthest);
}

void Move::begin()
{
    Unit& unit = getUnit();
    PathParameters parameters(&unit.getTile(), unit.getCurrentOrder().target, &unit);
    parameters.action = this;
    parameters.stopAtZoneOfControl = true;
    parameters.maxTurns = PathParameters::noLimit;
    parameters.maxSteps = PathParameters::noLimit;
    const Path& path = getWorld().getPathfinder().findPath(parameters);

    const PathNode* stop = path.stopNode;
    if (stop != nullptr && stop->tile->getUnit() != nullptr && stop->turns == 0) {
        // Idle first: the move is the current timed order until then, and a running timed order
        // cannot be cancelled, so it would stay queued and stop here again every frame.
        unit.setOrderByActionName(brennix::action::idle, nullptr);
        unit.cancelAllOrders();
        return;
    }

    std::vector<Tile*> lastPath;
    for (const PathNode* node : path.nodes) {
        if (node->turns != 0) {
            break;
        }
        lastPath.push_back(node->tile);
        if (node == stop) {
            unit.setMovement(0.0);
            break;
        }
        unit.setMovement(node->movementLeft);
    }
    FERUN_ASSERT(lastPath.size() >= 2);

    // Tiles the player could not see into may hold a blocker: the walk bounces back one tile for
    // each of them, and the player is shown the first one and the hostile units around it.
    bool revealed = false;
    for (std::size_t i = lastPath.size() - 1; i >= 1; --i) {
        if (unit.canEnter(*lastPath[i], false, true, false)) {
            break;
        }
        Tile* blocked = lastPath[i];
        lastPath.push_back(lastPath[i - 1]);
        if (!revealed) {
            revealed = true;
            Player& player = unit.getPlayer();
            player.revealTile(*blocked);
            for (Tile* around : blocked->getTilesInRange(1, 0)) {
                const Unit* other = around->getUnit();
                if (other != nullptr && other->findPlayer() != nullptr && player.isEnemy(*other->findPlayer())) {
                    player.revealTile(*around);
                }
            }
        }
    }

    unit.setPath(lastPath);
    Tile& destination = *lastPath.back();
    unit.setFacingTile(nullptr);

    if (Unit* transport = unit.getTransport()) {
        unit.disembark(*transport);
        unit.setTile(lastPath.front());
    } else if (unit.getTile().getUnit() == &unit) {
        unit.getTile().setUnit(nullptr);
    }

    Unit* occupant = destination.getUnit();
    if (occupant != nullptr && occupant != &unit && unit.canEmbark(*occupant)) {
        unit.embark(*occupant);
    } else {
        unit.setTile(&destination);
        destination.setUnit(&unit);
    }

    lastPath.front()->onUnitLeft(unit);
    unit.getPlayer().invalidateAllPlayersVisibility();
    unit.setUpdated();
}

void Move::end()
{
    Unit& unit = getUnit();
    if (&unit.getTile() == unit.getCurrentOrder().target) {
        unit.endOrder();
    } else {
        unit.setOrderByActionName(brennix::action::idle, nullptr);
    }
    unit.getTile().onUnitEntered(unit);
    if (unit.getTransport() != nullptr) {
        unit.setPath({});
    }
    unit.setUpdated();
}

bool Move::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    if (targetTile == &unit.getTile() || unit.isImmobile()) {
        return false;
    }
    if (unit.getTransport() != nullptr && getRoundedMovement() == 0.0) {
        return false;
    }
    return unit.canEnter(*targetTile, true, true, false);
}

} // namespace brennix::world::action
