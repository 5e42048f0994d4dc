// The computer players' worth of the unit abilities aimed at one unit, at the balance of
// strength around a tile, at the units of the ability's area and at tiles to consume, strike or
// look at again. Like every score, they only read the world and the strategy's records, on the
// order agent's workers; a unit that is not where a score expects one scores 0.

#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/OrbitalStrike.h"
#include "Brennix/World/Action/Unit/VorlenGaze.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <string>

namespace brennix::world::action {

namespace {

double healthShare(const Unit& unit)
{
    const double maximum = unit.getHitpointsMax();
    return maximum > 0.0 ? unit.getHitpoints() / maximum : 0.0;
}

bool stillMoves(const Unit& unit) { return unit.getMovement() > 0.0; }

bool stillActs(const Unit& unit) { return unit.getActionPoints() > 0.0; }

double strength(const Unit& unit) { return unit.getValueScore(); }

double missingMorale(const Unit& unit) { return unit.getMoraleMax() - unit.getMorale(); }

// The morale the allies in the ability's area miss, six points at most.
double alliedMissingMoraleScore(const GenericUnitAbility& ability)
{
    const Player& player = ability.getPlayer();
    double sum = 0.0;
    for (const Tile* tile : ability.getTargetTiles()) {
        if (const Unit* ally = tile->getAlliedUnit(player)) {
            sum += missingMorale(*ally);
        }
    }
    return std::min(sum / 6.0, 1.0);
}

// Carries the trait, switched on or not.
bool carries(const Unit& unit, const std::string& trait) { return unit.getTraits().find(trait) != nullptr; }

bool isOfFaction(const Unit& unit, const std::string& faction)
{
    const Player* player = unit.findPlayer();
    return player != nullptr && player->getFaction().getName() == faction;
}

} // namespace

// -- The unit on the target tile --

double Dominate::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    return target != nullptr ? 0.5 + 0.5 * strength(*target) : 0.0;
}

double Enfeeble::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || target->hasTrait("Weakened")) {
        return 0.0;
    }
    return 0.5 + 0.5 * strength(*target);
}

double AwakenTheMachine::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || !(getThreat(*targetTile) > 0.0) || target->hasTrait("AwakenTheMachine")) {
        return 0.0;
    }
    return 0.5 + 0.5 * strength(*target);
}

double ExperimentalProcedure::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || getThreat(*targetTile) == 0.0) {
        return 0.0;
    }
    return 0.5 + 0.5 * strength(*target);
}

double BoonOfMutation::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || getThreat(*targetTile) > 0.0) {
        return 0.0;
    }
    return strength(*target);
}

double Hallucination::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || target->hasTrait("Hallucination") || getTileData(*targetTile).targetable == 0.0) {
        return 0.0;
    }
    return 0.5 + 0.5 * strength(*target);
}

double OrvastrelleScarabs::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || target->hasTrait("Fear") || stillMoves(getUnit()) ||
        getTileData(*targetTile).targetable == 0.0) {
        return 0.0;
    }
    return 0.5 + 0.5 * strength(*target);
}

double LumaveilorCountermeasures::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || !target->hasRangedWeapon() || target->hasTrait("Qir/LumaveilorCountermeasures") ||
        getTileData(*targetTile).targetable == 0.0) {
        return 0.0;
    }
    return 0.5 + 0.5 * strength(*target);
}

double ObjurationTorvasmith::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || target->hasTrait("GetsHot") || getTileData(*targetTile).targetable == 0.0) {
        return 0.0;
    }
    return target->hasTrait("Vehicle") ? 1.0 : 0.5;
}

namespace {

// A melee unit other than the acting one, not yet under the ability's trait, while the acting
// unit stands still.
double scoreChant(const GenericUnitAbility& ability, const Tile& targetTile, const std::string& trait)
{
    const Unit* target = targetTile.getUnit();
    const Unit& unit = ability.getUnit();
    if (target == nullptr || target->hasTrait(trait) || stillMoves(unit) || &targetTile == &unit.getTile() ||
        !target->hasMeleeWeapon()) {
        return 0.0;
    }
    return 0.25 + 0.5 * strength(*target);
}

} // namespace

double WarHymn::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return scoreChant(*this, *targetTile, "VowsOfValsennet/WarHymn");
}

double Warpath::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return scoreChant(*this, *targetTile, "Zubs/Warpath");
}

double ExploitWeaknesses::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || target->hasTrait("Morvrins/ExploitWeaknesses")) {
        return 0.0;
    }
    const double armor = target->getAttributeValue<attribute::Armor>(0.0);
    return 0.25 + 0.75 * std::min(armor / 10.0, 1.0);
}

double MindWar::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr || !(getTileData(*targetTile).targetable > 0.0) || !(target->getHitpoints() > 0.0)) {
        return 0.0;
    }
    return (getUnit().getMorale() - target->getMorale()) / target->getHitpoints();
}

// -- The balance of strength --

namespace {

double scoreCurse(const GenericUnitAbility& ability, const Tile& targetTile, const std::string& trait,
                  bool needsAttackWeight)
{
    const Unit* target = targetTile.getUnit();
    if (target == nullptr || target->hasTrait(trait)) {
        return 0.0;
    }
    const ai::PlayerStrategy& strategy = ability.getPlayer().getStrategy();
    if (needsAttackWeight && strategy.getTileData(targetTile).targetable == 0.0) {
        return 0.0;
    }
    return std::min(1.0, 0.25 + 0.75 * strategy.getStrengthRatio(targetTile));
}

} // namespace

double Doom::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return scoreCurse(*this, *targetTile, "Oravi/Doom", false);
}

double RighteousJudgement::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return scoreCurse(*this, *targetTile, "VowsOfValsennet/RighteousJudgement", false);
}

double Misfortune::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return scoreCurse(*this, *targetTile, "Misfortune", true);
}

double GravityWaveProjector::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (!(getThreat(*targetTile) > 0.0)) {
        return 0.0;
    }
    return 1.0 - getStrategy().getStrengthRatio(*targetTile);
}

double Jink::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return 1.0 - getStrategy().getStrengthRatio(*targetTile);
}

double CreateSmokeScreen::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return 1.0 - getStrategy().getStrengthRatio(getUnit().getTile());
}

double Lumenvector::getScore(const Tile* targetTile) const
{
    if (targetTile == nullptr) {
        return 0.0;
    }
    const Unit& unit = getUnit();
    if (getStrategy().getStrengthRatio(*targetTile) < 0.75 && !unit.getWeapons().empty()) {
        return 0.0;
    }
    return 0.25 - 0.25 * strength(unit);
}

double VorlenGaze::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    double value = std::max(getTileData(*targetTile).explorationValue, 0.0);
    if (getThreat(*targetTile) > 0.0) {
        value = std::max(getStrategy().getStrengthRatio(*targetTile), value);
    }
    return 0.25 * value;
}

void VorlenGaze::addOrders(ai::OrderAgent& agent)
{
    const Player& player = getPlayer();
    getWorld().getTileManager().forEach([&](Tile& tile) {
        if (player.hasExplored(tile) && !player.isVisible(tile) && isValid(&tile)) {
            agent.addOrder(this, &tile);
        }
    });
}

// -- The units of the ability's area --

double BeaconOfFaith::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return alliedMissingMoraleScore(*this);
}

double WillOfIthmere::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return alliedMissingMoraleScore(*this);
}

double DeathBeforeDisgrace::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    const Unit* target = targetTile->getAlliedUnit(player);
    if (target == nullptr) {
        return 0.0;
    }
    // The unit on the tile counts again when the tile lies in the area: it gains twice.
    double sum = missingMorale(*target);
    for (const Tile* tile : getTargetTiles()) {
        if (const Unit* ally = tile->getAlliedUnit(player)) {
            sum += missingMorale(*ally);
        }
    }
    return std::min(sum / 6.0, 1.0);
}

double ThePassion::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    const Player& player = getPlayer();
    double count = 0.0;
    for (const Tile* tile : getTargetTiles()) {
        const Unit* ally = tile->getAlliedUnit(player);
        if (ally != nullptr && ally->hasMeleeWeapon()) {
            count += 1.0;
        }
    }
    return std::min(count / 3.0, 1.0);
}

namespace {

enum class Tale { Faithful, Stoic, Warrior };

// Half a point for each fitting unit of the order's own faction in the area.
double scoreTale(const GenericUnitAbility& ability, Tale tale)
{
    const Player& player = ability.getPlayer();
    double count = 0.0;
    for (const Tile* tile : ability.getTargetTiles()) {
        const Unit* ally = tile->getAlliedUnit(player);
        if (ally == nullptr || !isOfFaction(*ally, "VowsOfValsennet") || carries(*ally, "Vehicle")) {
            continue;
        }
        if (tale != Tale::Stoic && !(stillMoves(*ally) && stillActs(*ally))) {
            continue;
        }
        if (tale == Tale::Warrior && !ally->hasMeleeWeapon()) {
            continue;
        }
        count += 1.0;
    }
    return std::min(0.5 * count, 1.0);
}

} // namespace

double TaleOfTheFaithful::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return scoreTale(*this, Tale::Faithful);
}

double TaleOfTheStoic::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return getThreat(getUnit().getTile()) > 0.0 ? scoreTale(*this, Tale::Stoic) : 0.0;
}

double TaleOfTheWarrior::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return getThreat(getUnit().getTile()) > 0.0 ? scoreTale(*this, Tale::Warrior) : 0.0;
}

namespace {

// 0.75 and an eighth more for each unit counted; 0 without any.
double scoreCount(int count) { return count > 0 ? 0.75 + 0.125 * count : 0.0; }

} // namespace

double DataBlessedPreachwire::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (!(getThreat(*targetTile) > 0.0)) {
        return 0.0;
    }
    const Player& player = getPlayer();
    int count = 0;
    for (const Tile* near : targetTile->getNeighborsInRangeCached(3)) {
        const Unit* ally = near->getAlliedUnit(player);
        if (ally != nullptr && carries(*ally, "Torvaskelandrites/CanticlesOfTheCorvandel")) {
            ++count;
        }
    }
    return scoreCount(count);
}

double Tirrak::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    int count = 0;
    for (const Tile* near : targetTile->getNeighborsInRangeCached(4)) {
        const Unit* other = near->getUnit();
        if (other != nullptr && near->hasEnemyUnit(player) && healthShare(*other) < 0.5) {
            ++count;
        }
    }
    return scoreCount(count);
}

double Ossova::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    const Faction& faction = player.getFaction();
    int count = 0;
    for (const Tile* near : targetTile->getNeighborsInRangeCached(3)) {
        const Unit* ally = near->getAlliedUnit(player);
        if (ally == nullptr || ally->findPlayer() == nullptr || &ally->findPlayer()->getFaction() != &faction) {
            continue;
        }
        const auto& around = near->getNeighborsInRangeCached(1);
        if (std::any_of(around.begin(), around.end(), [&](const Tile* next) { return next->hasEnemyUnit(player); })) {
            ++count;
        }
    }
    return scoreCount(count);
}

double Scout::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    const Player& player = getPlayer();
    double count = 0.0;
    for (const Tile* near : getUnit().getTile().getTilesInRange(3, 0)) {
        if (!player.isVisible(*near)) {
            count += 1.0;
        }
    }
    return std::min(count / 6.0, 1.0);
}

double SolarPulse::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    const Unit& unit = getUnit();
    if (stillMoves(unit)) {
        return 0.0;
    }
    const Player& player = getPlayer();
    double count = 0.0;
    for (const Tile* near : unit.getTile().getTilesInRange(3, 0)) {
        if (player.isVisible(*near) && near->hasEnemyUnit(player)) {
            count += 1.0;
        }
    }
    return count > 0.0 ? count / 36.0 + 0.5 : 0.0;
}

// -- Tiles to consume and units to strike --

double ConsumeTile::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const ai::PlayerStrategy& strategy = getStrategy();
    if (getThreat(*targetTile) > 0.0 || strategy.getCitiesWeight() != 0.0) {
        return 0.0;
    }
    // The strategy's weight of biomass (its fourth) against that of influence.
    if (!(strategy.getWeight(4) > strategy.getInfluenceWeight())) {
        return 0.0;
    }
    const ModifierParameters parameters = getModifierParameters();
    const double biomass = targetTile->getAttributeValue<attribute::BiomassOnConsume>(0.0, parameters);
    const double cost = getInfluenceCost(parameters);
    // A free consumption has no ratio to weigh.
    if (cost == 0.0) {
        return 0.0;
    }
    return 0.25 + 0.25 * biomass / cost;
}

double OrbitalStrike::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr) {
        return 0.0;
    }
    const Unit& unit = getUnit();
    const double members = std::min(static_cast<double>(target->getCurrentGroupSize()), 3.5);
    double score = 0.25 + 0.5 * std::min(members / 3.5, 1.0);
    const Player* owner = target->findPlayer();
    if (owner != nullptr && owner->isNeutral()) {
        score *= 0.5;
    }
    score *= healthShare(unit);
    const Tile& own = unit.getTile();
    if (targetTile != &own && own.getDistance(*targetTile) > 3) {
        score *= 0.5;
    }
    return score;
}

void OrbitalStrike::addOrders(ai::OrderAgent& agent)
{
    const Player& player = getPlayer();
    const ai::PlayerStrategy& strategy = player.getStrategy();
    getWorld().getTileManager().forEach([&](Tile& tile) {
        if (player.isVisible(tile) && tile.getAttackableUnit(player, false) != nullptr &&
            strategy.getTileData(tile).targetable > 0.0) {
            agent.addOrder(this, &tile);
        }
    });
}

} // namespace brennix::world::action
