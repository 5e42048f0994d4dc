// How the computer players weigh the unit actions: the targets each action offers the order agent
// and their scores, read from the acting player's strategy and its records of the tiles. Every
// score runs on the order agent's workers and only reads the world.

#include "Brennix/Constants.h"
#include "Brennix/World/AI/UnitScoreMemo.h"
#include "Brennix/World/AI/ModifiersScore.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/Die.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/Heal.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/Action/Unit/SpawnUnits.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"
#include "Brennix/World/Action/Unit/UnitAction.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace brennix::world::action {

namespace {

constexpr const char* enslaved = "Enslaved";

} // namespace

bool Heal::mayScore() const
{
    const Unit& unit = getUnit();
    ai::UnitScoreMemo* memo = ai::UnitScoreMemo::find();
    const double maximum = memo != nullptr ? memo->getHitpointsMax(unit) : unit.getHitpointsMax();
    // Computed in double: a unit without maximum hitpoints has nothing to recover.
    return !(maximum <= 0.0) && !(unit.getHitpoints() / maximum >= 0.9);
}

double Heal::getScore(const Tile* target) const
{
    FERUN_ASSERT(target);
    if (!mayScore()) {
        return 0.0;
    }
    const Unit& unit = getUnit();
    ai::UnitScoreMemo* memo = ai::UnitScoreMemo::find();
    const double maximum = memo != nullptr ? memo->getHitpointsMax(unit) : unit.getHitpointsMax();
    const double health = unit.getHitpoints() / maximum;
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    const double healing = strategy.getTileData(*target).getStagingValue(unit);
    if (healing == 0.0 || strategy.isThreatened()) {
        return 0.0;
    }
    const double score = healing * (1.0 - health);
    if (target == unit.findTile()) {
        return score;
    }
    const double movement = std::max(0.0, std::round(memo != nullptr ? memo->getMovementMax(unit) : unit.getMovementMax()));
    if (movement <= 0.0) {
        return 0.0;
    }
    const double distance = static_cast<double>(unit.getTile().getDistance(*target));
    return score * std::pow(0.75, std::ceil(distance / movement));
}

void Die::addOrders(ai::OrderAgent&) {}

void UnitAction::addOrders(ai::OrderAgent& agent)
{
    Tile* own = getUnit().findTile();
    if (own == nullptr) {
        return;
    }
    if (!data->selectableTarget) {
        if (isValid(own)) {
            agent.addOrder(this, own);
        }
        return;
    }
    for (Tile* tile : getTargetTiles()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

void FoundCity::addOrders(ai::OrderAgent& agent)
{
    Tile* own = getUnit().findTile();
    if (own != nullptr && isValid(own)) {
        agent.addOrder(this, own);
    }
}

bool FoundCity::mayScore() const
{
    const Player& player = getPlayer();
    return !(player.getStrategy().getCitiesWeight() <= 0.0) && !player.isNeutral() && isAffordable();
}

double FoundCity::getScore(const Tile* target) const
{
    FERUN_ASSERT(target);
    return mayScore() ? getSiteScore(*target) : 0.0;
}

double FoundCity::getSiteScore(const Tile& target) const
{
    Player& player = getPlayer();
    const ai::PlayerStrategy& strategy = player.getStrategy();
    const double site = DeployCity::getCitySiteScore(target, player);
    const Tile* focus = strategy.getFocusTile();
    if (focus == nullptr) {
        return site;
    }
    return site * std::pow(0.99, static_cast<double>(focus->getDistance(target)));
}

namespace {

// Attack::rateTarget with the two most hitpoints asked only where the rating needs them.
template <typename UnitMaximum, typename TargetMaximum>
double rate(const Unit& unit, const UnitMaximum& unitHitpointsMax, const Unit& target, const TargetMaximum& targetHitpointsMax,
            const Tile& targetTile, double expectedDamage)
{
    const Player* player = unit.findPlayer();
    if (player == nullptr || target.findPlayer() == nullptr || target.getHitpoints() <= 0.0 || targetHitpointsMax() <= 0.0) {
        return 0.0;
    }
    const ai::PlayerStrategy& strategy = player->getStrategy();
    // A tile the strategy has not looked at yet counts as one to attack.
    const ai::TileData* record = strategy.findTileData(targetTile);
    const double targetable = record != nullptr ? record->targetable : 1.0;
    const double ratio = std::min(expectedDamage / target.getHitpoints(), 1.0);
    double value = strategy.getTargetWeight(unit, target) *
                   (0.25 * ratio + 0.25 + 0.25 * (1.0 - target.getHitpoints() / targetHitpointsMax())) * targetable;
    if (target.hasTrait(enslaved)) {
        value *= 0.1;
    }
    if (player->isNeutral()) {
        return value;
    }
    const double hitpointsMax = unitHitpointsMax();
    return hitpointsMax > 0.0 ? value * unit.getHitpoints() / hitpointsMax : 0.0;
}

} // namespace

double Attack::rateTarget(const Unit& unit, const Unit& target, const Tile& targetTile, double expectedDamage)
{
    return rate(
        unit, [&unit] { return unit.getHitpointsMax(); }, target, [&target] { return target.getHitpointsMax(); }, targetTile,
        expectedDamage);
}

double Attack::rateTarget(const Unit& unit, double unitHitpointsMax, const Unit& target, double targetHitpointsMax,
                          const Tile& targetTile, double expectedDamage)
{
    return rate(
        unit, [unitHitpointsMax] { return unitHitpointsMax; }, target, [targetHitpointsMax] { return targetHitpointsMax; },
        targetTile, expectedDamage);
}

namespace {

constexpr double leastScore = 5e-7;
constexpr std::uint32_t restSearchRange = 8;
constexpr std::uint32_t landLevel = 2;
// Units this close to the anchor keep around it.
constexpr std::uint32_t anchorRange = 8;
// What unseen land loses for each turn of the way to it.
constexpr double explorationDecay = 0.8;
// The weight of unseen land while the player knows no rival's headquarters.
constexpr double seekingWeight = 0.1;
// What unseen land gains for each tile it lies further from home while no rival is found.
constexpr double outwardGain = 1.08;
// What the known headquarters of the main enemy is worth to a fighting unit at the tile, and
// what that worth loses for each tile of the way to it.
constexpr double marchWeight = 0.3;
constexpr double marchDecay = 0.95;

// A base's powers for whole exponents, each the number std::pow gives, worked out once: the move
// scores raise the same few bases to the distance of every tile they score, and std::pow costs
// more than the rest of such a step. Other exponents are left to std::pow.
class WholePowers {
public:
    explicit WholePowers(double base) : base(base)
    {
        for (std::size_t exponent = 0; exponent < kept; ++exponent) {
            values[exponent] = std::pow(base, static_cast<double>(exponent));
        }
    }

    double operator()(double exponent) const
    {
        if (exponent >= 0.0 && exponent < static_cast<double>(kept)) {
            const auto whole = static_cast<std::size_t>(exponent);
            if (static_cast<double>(whole) == exponent) {
                return values[whole];
            }
        }
        return std::pow(base, exponent);
    }

private:
    static constexpr std::size_t kept = 256;
    double base;
    std::array<double, kept> values{};
};

const WholePowers explorationDecayPowers(explorationDecay);
const WholePowers outwardGainPowers(outwardGain);
const WholePowers marchDecayPowers(marchDecay);
const WholePowers togetherDecayPowers(0.95);
const WholePowers supportDecayPowers(0.75);

// body(tile) for each tile getTilesInRangeWithSelf(range, exclusion) lists, in no set order, read
// off the tile's own range lists where it keeps one.
template <typename Body>
void forEachTileInRange(const Tile& centre, std::int32_t range, std::int32_t exclusion, const Body& body)
{
    if (range < 0 || static_cast<std::uint32_t>(range) >= Tile::cachedRanges) {
        for (const Tile* tile : centre.getTilesInRangeWithSelf(range, exclusion)) {
            body(*tile);
        }
        return;
    }
    for (const Tile* tile : centre.getNeighborsInRangeCached(static_cast<std::uint32_t>(range))) {
        if (exclusion <= 0 || (tile != &centre && centre.getDistance(*tile) > static_cast<std::uint32_t>(exclusion))) {
            body(*tile);
        }
    }
    if (exclusion < 0) {
        body(centre);
    }
}

// body(tile, id) for each tile within range of the centre that holds a unit, in the order of its
// range list, until body returns true; true then. The map's copy of the occupants by id tells
// which tiles hold one, so that no tile is read here: a move's score looks at the tiles around
// every one of thousands of candidate tiles, and the tiles themselves are not in the processor's
// cache where the ids and the occupants side by side are. Beyond the ids' reach, every tile of
// the range is read.
template <typename Body>
bool findOccupiedInRange(const TileManager& tiles, const Tile& centre, std::uint32_t range, const Body& body)
{
    const std::vector<Tile*>& around = centre.getNeighborsInRangeCached(range);
    const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(centre.getID(), range);
    const std::vector<const Unit*>& occupants = tiles.getOccupants();
    if (ids.size() != around.size()) {
        for (const Tile* tile : around) {
            if (tile->getUnit() != nullptr && body(*tile, tile->getID())) {
                return true;
            }
        }
        return false;
    }
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const std::uint32_t id = ids[index];
        if (id < occupants.size() ? occupants[id] != nullptr : around[index]->getUnit() != nullptr) {
            if (body(*around[index], id)) {
                return true;
            }
        }
    }
    return false;
}

// forEachTileInRange for the tiles that hold a unit, with their ids.
template <typename Body>
void forEachOccupiedTileInRange(const TileManager* tiles, const Tile& centre, std::int32_t range, std::int32_t exclusion,
                                const Body& body)
{
    if (tiles == nullptr || range < 0 || static_cast<std::uint32_t>(range) > TileManager::neighborIDReach) {
        forEachTileInRange(centre, range, exclusion, [&](const Tile& tile) {
            if (tile.getUnit() != nullptr) {
                body(tile, tile.getID());
            }
        });
        return;
    }
    findOccupiedInRange(*tiles, centre, static_cast<std::uint32_t>(range), [&](const Tile& tile, std::uint32_t id) {
        if (exclusion <= 0 || (&tile != &centre && centre.getDistance(tile) > static_cast<std::uint32_t>(exclusion))) {
            body(tile, id);
        }
        return false;
    });
    if (exclusion < 0 && centre.getUnit() != nullptr) {
        body(centre, centre.getID());
    }
}

// A target in range of a tile a move is scored for, with the bound of its rating.
struct AimedTarget {
    double bound;
    const Tile* tile;
    std::uint32_t id;
};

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

// A unit that marches on the main enemy's headquarters once one is known: one that fights, is
// neither a settler nor a unit tending others nor on a quest, while no headquarters of its own
// is in danger.
bool marches(const Unit& unit, bool threatened)
{
    return !threatened && !isHunting(unit) && unit.getActions().getAttack() != nullptr &&
           unit.getActions().getFoundCity() == nullptr && getSupportValue(unit) == 0.0;
}

} // namespace

void Move::addOrders(ai::OrderAgent& agent)
{
    offeredOwnDestination = nullptr;
    Unit& unit = getUnit();
    Tile* own = unit.findTile();
    if (own == nullptr || getRoundedMovement() == 0.0) {
        return;
    }
    // The first destination offered that the unit is on its way to already.
    const auto isOwnDestination = [&unit](const Tile& tile) {
        if (unit.getCurrentOrder().target == &tile) {
            return true;
        }
        return std::any_of(unit.getOrders().begin(), unit.getOrders().end(),
                           [&tile](const Order& order) { return order.target == &tile; });
    };
    const Player& player = unit.getPlayer();
    const ai::PlayerStrategy& strategy = player.getStrategy();
    const auto isClaimed = [&](const Tile& tile) { return getRecord(strategy, tile).isClaimed(unit); };
    // A tile another unit has claimed stays claimed through the pass (claims are only added), and
    // the order agent passes such a move over: it is offered as taken, and never scored.
    const auto offer = [&](Tile* tile) {
        if (offeredOwnDestination == nullptr && isOwnDestination(*tile)) {
            offeredOwnDestination = tile;
        }
        agent.addOrder(this, tile, isClaimed(*tile));
    };
    // A headquarters in danger is the strategy's focus: no unit rests while it lasts.
    const bool hasFocus = strategy.isThreatened();
    const bool damaged = isDamaged(unit);
    const double ownRest = getRestValue(strategy, unit, *own);
    // A damaged unit on a good resting place stays to recover.
    if (damaged && ownRest > 0.0 && !hasFocus) {
        return;
    }
    if (unit.getActions().getFoundCity() != nullptr && !player.isNeutral() && strategy.getCitiesWeight() > 0.0) {
        for (Tile* site : strategy.getCitySites()) {
            if (!isClaimed(*site)) {
                offer(site);
            }
        }
    }
    if (damaged && ownRest == 0.0 && !hasFocus && !isHunting(unit)) {
        const bool crossesWater = isHovering(unit) || unit.hasTrait(brennix::trait::amphibious);
        for (Tile* tile : own->getTilesInRange(restSearchRange, 0)) {
            if (tile->getUnit() == nullptr && (tile->getLevel() >= landLevel || crossesWater) &&
                getRestValue(strategy, unit, *tile) > 0.0 && !isClaimed(*tile)) {
                offer(tile);
            }
        }
    }
    const auto isFree = [&unit](const Tile& tile) { return tile.getUnit() == nullptr || tile.getUnit() == &unit; };
    if (player.isNeutral() && unit.getHomeTile() != nullptr) {
        const auto radius = static_cast<std::uint32_t>(unit.getRoamingRadius());
        for (Tile* tile : unit.getHomeTile()->getTilesInRange(radius, 0)) {
            if (tile->getFeatureByCategory(FeatureCategory::WireWeed) == nullptr && isFree(*tile)) {
                offer(tile);
            }
        }
        return;
    }
    const bool hovering = isHovering(unit);
    for (Tile* tile : strategy.getInterestTiles()) {
        if ((tile->getLevel() >= landLevel || hovering) && isFree(*tile)) {
            offer(tile);
        }
    }
    // The ring around the main enemy's headquarters, for the units that march on it (the tiles
    // of interest there are offered above already).
    if (Tile* enemyHome = strategy.getEnemyHeadquartersTile(); enemyHome != nullptr && marches(unit, hasFocus)) {
        for (Tile* tile : enemyHome->getTilesInRange(strategy.getMarchRange(), ai::PlayerStrategy::marchRingExclusion)) {
            if ((tile->getLevel() >= landLevel || hovering) && isFree(*tile) && !getRecord(strategy, *tile).needsAttention) {
                offer(tile);
            }
        }
    }
}

namespace {

// Move::getScore once the facts of the move's unit are known. A score below the given least (above
// 0 only with a memo) may come out as 0: no such candidate becomes the unit's order.
double scoreMove(ai::UnitScoreMemo* memo, const ai::UnitScoreMemo::MoveFacts& facts, const Tile* targetTile, double below)
{
    const Unit* unit = facts.unit;
    const Player* player = facts.player;
    const Tile* own = facts.own;
    if (player == nullptr || own == nullptr) {
        return 0.0;
    }
    if (targetTile == own) {
        return leastScore;
    }
    const ai::PlayerStrategy& strategy = player->getStrategy();
    const ai::TileData& record = getRecord(strategy, *targetTile);
    const bool hunting = facts.hunting;
    const bool hasFocus = strategy.isThreatened();

    double attack = 0.0;
    // The targets the memo weighs best bound first, once there are some to weigh.
    thread_local std::vector<AimedTarget> aimed;
    bool aiming = false;
    if (const Attack* attackAction = facts.attack) {
        const std::uint32_t rangeMax = memo != nullptr ? memo->getRangeMax(*unit) : unit->getRangeMax();
        const std::uint32_t rangeMin = memo != nullptr ? memo->getRangeMin(*unit) : unit->getRangeMin();
        // Nobody to attack around the tile, told by the memo's look once for the tile, makes
        // the look of every unit passing over it a waste: it would add nothing.
        const bool mayFind = memo == nullptr || facts.tiles == nullptr || (rangeMin == 0 && targetTile->getUnit() != nullptr) ||
                             memo->hasAttackableInRange(*facts.tiles, *targetTile, rangeMax, *player);
        if (rangeMin <= rangeMax && mayFind && memo == nullptr) {
            // The best of them, whatever their order.
            forEachOccupiedTileInRange(facts.tiles, *targetTile, static_cast<std::int32_t>(rangeMax),
                                       static_cast<std::int32_t>(rangeMin) - 1, [&](const Tile& tile, std::uint32_t) {
                                           attack = std::max(attack, 0.99 * attackAction->getTargetScore(*targetTile, tile));
                                       });
        } else if (rangeMin <= rangeMax && mayFind) {
            // The best of them, whatever their order: the targets are weighed best bound first, and
            // the first whose best rating cannot raise the best found ends the look, since none
            // after it can. A target's rating is at most its bound, so one passed over would have
            // added nothing; its forecasts, the bulk of a rating, are then never worked out. An
            // empty tile offers nothing to attack, and the memo knows the others by their ids.
            aimed.clear();
            forEachOccupiedTileInRange(facts.tiles, *targetTile, static_cast<std::int32_t>(rangeMax),
                                       static_cast<std::int32_t>(rangeMin) - 1, [&](const Tile& tile, std::uint32_t id) {
                                           // Neither a bound of 0 nor one that is no number could
                                           // raise the best found, which is never below 0.
                                           const double bound = memo->getTargetScoreBound(*attackAction, tile, id);
                                           if (bound > 0.0) {
                                               aimed.push_back(AimedTarget{bound, &tile, id});
                                           }
                                       });
            std::sort(aimed.begin(), aimed.end(),
                      [](const AimedTarget& left, const AimedTarget& right) { return left.bound > right.bound; });
            aiming = true;
        }
    }

    // An outpost to take on the tile, else a unit to capture beside it.
    double capture = !facts.flyer && !hunting ? 0.05 * record.outpostValue : 0.0;
    if (capture == 0.0) {
        const auto captures = [&](const Tile& tile, std::uint32_t id) {
            const Unit* capturable =
                memo != nullptr ? memo->getCapturableUnit(tile, id, *player) : tile.getCapturableUnit(*player, false);
            if (capturable != nullptr && unit->canCaptureUnit(*targetTile, capturable, tile)) {
                capture = capturable->findPlayer() != nullptr ? 0.05 * strategy.getTargetWeight(*unit, *capturable) : 0.0;
                return true;
            }
            return false;
        };
        if (facts.tiles != nullptr) {
            if (memo == nullptr || memo->hasCapturableInRange(*facts.tiles, *targetTile, 1, *player)) {
                findOccupiedInRange(*facts.tiles, *targetTile, 1, captures);
            }
        } else {
            for (const Tile* tile : targetTile->getNeighborsInRangeCached(1)) {
                if (captures(*tile, tile->getID())) {
                    break;
                }
            }
        }
    }

    // The rest of the score, from the best attack. Every step adds, takes the larger or
    // multiplies by a positive number or by one of the record's weights, so while the record
    // holds no negative weight, a larger attack never gives a lower score: bounding, the score of
    // an attack's bound is at least the score of the attack.
    const auto finish = [&](double attack, bool bounding) {
        if (bounding && !(record.safety >= 0.0 && record.markProximity >= 0.0)) {
            return std::numeric_limits<double>::infinity();
        }
        const Tile* anchor = strategy.getHomeTile();
        double score = 0.0;
        if (player->isNeutral() && unit->getHomeTile() != nullptr) {
            score = std::max(capture + (unit->getAlertTurns() != 0 ? attack : 0.0), leastScore);
        } else {
            // Until the player has found a rival's headquarters, finding one is worth as much to its
            // units as the wild creatures around home, which would otherwise keep every unit busy there; rivals
            // start away from home, so the far side of the known map is the side to look at. Unseen
            // land loses for each turn of the way to it: a scout pushes the nearest edge of the known
            // map outwards turn after turn instead of setting out anew each turn for one of many
            // equal edges.
            // Settlers keep to their sites.
            const bool seeking = facts.seeking;
            double exploration = hunting ? 0.0 : (seeking ? seekingWeight : 0.005) * record.explorationValue;
            if (exploration > 0.0) {
                const double movement =
                    std::max(1.0, std::round(memo != nullptr ? memo->getMovementMax(*unit) : unit->getMovementMax()));
                exploration *= explorationDecayPowers(std::ceil(static_cast<double>(own->getDistance(*targetTile)) / movement));
                if (seeking && anchor != nullptr) {
                    exploration *= outwardGainPowers(static_cast<double>(anchor->getDistance(*targetTile)));
                }
            }
            // Once a rival's headquarters is known, home is safe and the army the stronger, the units
            // that fight march on it; without this, nothing drew them further from home than one
            // turn's reach, and the last empires of a game sat facing each other until its end. They
            // gather in the ring around it, and the attacks from there are the attack scores' to take.
            const Tile* enemyHome = strategy.getEnemyHeadquartersTile();
            double march = 0.0;
            if (enemyHome != nullptr && facts.marches) {
                march = marchWeight * marchDecayPowers(static_cast<double>(enemyHome->getDistance(*targetTile)));
            }
            double found = capture + attack;
            // Behind a sight-blocking feature lies country the unit cannot see from here.
            if (!own->isBlockingSight() && targetTile->isBlockingSight()) {
                found *= 1.25;
                exploration *= 1.25;
            }
            // Units keep together: toward the focus while there is one, else around the anchor when
            // they are near it; only exploring draws them away from the anchor.
            const Tile* focus = strategy.getFocusTile();
            if (focus != nullptr && hasFocus) {
                score = std::max(found + exploration, leastScore) *
                        togetherDecayPowers(static_cast<double>(focus->getDistance(*targetTile)));
            } else {
                if (anchor != nullptr && own->getDistance(*anchor) <= anchorRange) {
                    found *= togetherDecayPowers(static_cast<double>(anchor->getDistance(*targetTile)));
                }
                score = std::max(found + exploration + march, leastScore);
            }
        }
        if (const Action* heal = facts.heal) {
            score = std::max(score, heal->getScore(targetTile));
        }
        if (const FoundCity* found = facts.siteFounding) {
            score = std::max(score, found->getSiteScore(*targetTile));
        } else if (const Action* found = facts.founding) {
            score = std::max(score, found->getScore(targetTile));
        }
        const double support = facts.support;
        if (support > 0.0 && anchor != nullptr) {
            score = std::max(score, 0.5 * supportDecayPowers(static_cast<double>(anchor->getDistance(*targetTile))));
        }
        // Into danger only with the strength to face it, unless the strategy has a focus; the units
        // that tend others always weigh the danger.
        if ((!hunting && (player->isNeutral() || !hasFocus) && strategy.getMoveStrengthRatio(*own, *targetTile) < 0.67) ||
            support > 0.0) {
            score *= record.safety;
        }
        if (targetTile->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr && !facts.hovering) {
            score *= 0.1;
        }
        return score * record.markProximity;
    };
    // A unit's candidate is its order only if it scores more than the least its own destination
    // scores (below, when it has one offered). The best attack from here is at most the best of
    // the targets' bounds: a score that stays below that least even with it spares the look at
    // the targets, and scores 0, like every other one below it, so it is not sorted either.
    if (!aiming || aimed.empty()) {
        const double score = finish(attack, false);
        return below > 0.0 && score < below ? 0.0 : score;
    }
    if (below > 0.0 && finish(std::max(attack, 0.99 * aimed.front().bound), true) < below) {
        return 0.0;
    }
    for (const AimedTarget& target : aimed) {
        if (!(0.99 * target.bound > attack)) {
            break;
        }
        attack = std::max(attack, 0.99 * memo->getTargetScore(*facts.attack, *targetTile, *target.tile, target.id));
    }
    return finish(attack, false);
}

} // namespace

double Move::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    // The order agent's workers keep what the unit's candidates ask again and again, among it
    // what this score asks of the unit whatever the tile: the world stands still while they score.
    ai::UnitScoreMemo* memo = ai::UnitScoreMemo::find();
    ai::UnitScoreMemo::MoveFacts asked;
    ai::UnitScoreMemo::MoveFacts& facts = memo != nullptr ? memo->getMoveFacts(*this) : asked;
    if (!facts.known) {
        // Scores run on the computer players' workers: a unit gone from the map is worth nothing.
        facts.unit = findUnit();
        facts.player = facts.unit != nullptr ? facts.unit->findPlayer() : nullptr;
        facts.own = facts.unit != nullptr ? facts.unit->findTile() : nullptr;
        if (facts.player != nullptr && facts.own != nullptr) {
            const Unit& mover = *facts.unit;
            const ai::PlayerStrategy& strategy = facts.player->getStrategy();
            facts.attack = dynamic_cast<const Attack*>(mover.getActions().getAttack());
            // A unit too healthy to rest is never scored for it (its score would be 0 at every
            // tile).
            const auto* heal = dynamic_cast<const Heal*>(mover.getActions().getHeal());
            facts.heal = heal != nullptr && heal->mayScore() ? heal : nullptr;
            facts.foundCity = mover.getActions().getFoundCity();
            // Whether the founding may score is asked once (its cost is asked of the player), not
            // for every tile.
            const auto* founding = dynamic_cast<const FoundCity*>(facts.foundCity);
            facts.founding = founding == nullptr ? facts.foundCity : nullptr;
            facts.siteFounding = founding != nullptr && founding->mayScore() ? founding : nullptr;
            facts.hunting = isHunting(mover);
            facts.flyer = mover.hasTrait(brennix::trait::flyer);
            facts.hovering = isHovering(mover);
            facts.marches = marches(mover, strategy.isThreatened());
            facts.seeking = strategy.getMainEnemy() == nullptr && facts.foundCity == nullptr;
            facts.support = getSupportValue(mover);
            facts.tiles = &mover.getWorld().getTileManager();
        }
        facts.known = true;
        // The candidate of the destination the unit has claimed is never passed over for a
        // claim in the pass: unless the unit has a better one, it becomes the unit's order. Only
        // the order agent scores with a memo, and only the destinations of its pass's offering.
        const Tile* claimed = offeredOwnDestination;
        if (memo != nullptr && claimed != nullptr && facts.unit != nullptr && facts.player != nullptr && facts.own != nullptr) {
            const ai::TileData* record = facts.player->getStrategy().findTileData(*claimed);
            if (record != nullptr && record->claimant == facts.unit->getID()) {
                const double score = scoreMove(memo, facts, claimed, 0.0);
                if (std::isfinite(score) && score > 0.0) {
                    facts.ownDestination = claimed;
                    facts.ownDestinationScore = score;
                }
            }
        }
    }
    // The destination's own candidate was scored just above, with the world as it stands now.
    if (targetTile == facts.ownDestination) {
        return facts.ownDestinationScore;
    }
    return scoreMove(memo, facts, targetTile, ai::OrderAgent::leastTieFactor * facts.ownDestinationScore);
}

void GenericUnitAbility::addOrders(ai::OrderAgent& agent)
{
    if (!data->selectableTarget) {
        Tile& own = getUnit().getTile();
        if (isValid(&own)) {
            agent.addOrder(this, &own);
        }
        return;
    }
    for (Tile* tile : getTargetTiles()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

// -- Scoring measures --

const ai::PlayerStrategy& GenericUnitAbility::getStrategy() const { return getPlayer().getStrategy(); }

const ai::TileData& GenericUnitAbility::getTileData(const Tile& tile) const { return getStrategy().getTileData(tile); }

double GenericUnitAbility::getThreat(const Tile& tile) const { return getTileData(tile).enemyStrengthNearby; }

double GenericUnitAbility::getEnemyThreatScore(const Tile& tile) const { return getThreat(tile) > 0.0 ? 1.0 : 0.0; }

double GenericUnitAbility::getEnemyNeighborsScore(const Tile& tile) const
{
    const Player& player = getPlayer();
    double score = 0.0;
    for (const Tile* near : tile.getNeighborsInRangeCached(1)) {
        const Unit* other = near->getUnit();
        if (other == nullptr || other->getTraits().find("Artefact") != nullptr) {
            continue;
        }
        // A weight the strategy never computed (NaN) does not rule the tile out.
        if (getTileData(*near).targetable == 0.0) {
            continue;
        }
        const Player* owner = other->findOwner();
        if (owner != nullptr && owner->isEnemy(player)) {
            score += 1.0 / 6.0;
        }
    }
    return score;
}

double GenericUnitAbility::getAlliedNeighborsScore(const Tile& tile, bool damagedOnly) const
{
    const Player& player = getPlayer();
    double score = 0.0;
    for (const Tile* near : tile.getNeighborsInRangeCached(1)) {
        const Unit* other = near->getUnit();
        if (other == nullptr) {
            continue;
        }
        const Player* owner = other->findOwner();
        if (owner == nullptr || !owner->isAlly(player)) {
            continue;
        }
        if (damagedOnly && other->getHitpoints() >= other->getHitpointsMax()) {
            continue;
        }
        score += 1.0 / 6.0;
    }
    return score;
}

double GenericUnitAbility::getHealingScore(const Tile& tile, double hitpointsNormalizedThreshold) const
{
    FERUN_ASSERT(hitpointsNormalizedThreshold > 0);
    const Unit* unit = tile.getUnit();
    // Scores run on the computer players' workers: a unit that left the tile scores nothing.
    if (unit == nullptr || !(unit->getHitpointsMax() > 0.0)) {
        return 0.0;
    }
    const double share = unit->getHitpoints() / unit->getHitpointsMax();
    return hitpointsNormalizedThreshold > share ? 1.0 - share / hitpointsNormalizedThreshold : 0.0;
}

double SummonUnitAbility::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    if (unitType == nullptr) {
        return 0.0;
    }
    const ai::PlayerStrategy& strategy = getStrategy();
    const double value = ai::scoreModifiers(strategy, unitType->getStrategyModifiers()).score;
    const double score = value * strategy.getUnitTypeFactor(unitType->getName());
    return score < 0.5 ? 0.0 : score;
}

void SpawnUnits::addOrders(ai::OrderAgent& agent)
{
    if (wantsMoreUnits()) {
        agent.addOrder(this, &getUnit().getTile());
    }
}

void Capture::addOrders(ai::OrderAgent& agent)
{
    const Unit& unit = getUnit();
    if (unit.findTile() == nullptr || !unit.canCapture()) {
        return;
    }
    for (Tile* tile : getTargetTiles()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

} // namespace brennix::world::action
