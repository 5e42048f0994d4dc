// The computer players' worth of the unit abilities that share one of a few simple rules, and of
// those that weigh threat, neighbours and healing. Every score only reads the world and the
// acting player's strategy records: the order agent asks for them on its workers. A unit that
// is no longer where a score expects one scores 0 rather than failing on a worker.

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/UnitAbilityKinds.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <array>
#include <string>

namespace brennix::world::action {

namespace {

double share(const Unit& unit)
{
    const double maximum = unit.getHitpointsMax();
    return maximum > 0.0 ? unit.getHitpoints() / maximum : 0.0;
}

bool moves(const Unit& unit) { return unit.getMovement() > 0.0; }

bool acts(const Unit& unit) { return unit.getActionPoints() > 0.0; }

} // namespace

// -- The shared rules --

// Worth using where the strategy sees enemies near.
#define BRENNIX_SCORE_Threat(Name)                                                                                     \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getEnemyThreatScore(*targetTile);                                                                       \
    }
// Worth using only where no enemy is near.
#define BRENNIX_SCORE_Calm(Name)                                                                                       \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getEnemyThreatScore(*targetTile) == 0.0 ? 1.0 : 0.0;                                                    \
    }
// Worth more the more the unit on the tile lacks below the threshold.
#define BRENNIX_SCORE_Healing(Name, threshold)                                                                         \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getHealingScore(*targetTile, threshold);                                                                \
    }
// Worth using when some enemy that may be attacked stands next to the tile.
#define BRENNIX_SCORE_AdjacentEnemies(Name)                                                                            \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getEnemyNeighborsScore(*targetTile) > 0.0 ? 1.0 : 0.0;                                                  \
    }
#define BRENNIX_SCORE_Constant(Name, value)                                                                            \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return value;                                                                                                  \
    }

// -- Threat, with a condition on the acting unit or the tile --

// Only while the unit can still act.
#define BRENNIX_SCORE_ActingThreat(Name)                                                                               \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return acts(getUnit()) ? getEnemyThreatScore(*targetTile) : 0.0;                                               \
    }

// Only while the unit has more than a quarter of its hitpoints.
#define BRENNIX_SCORE_HealthyThreat(Name)                                                                              \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return share(getUnit()) > 0.25 ? getEnemyThreatScore(*targetTile) : 0.0;                                       \
    }

// Only with an ally next to the tile.
#define BRENNIX_SCORE_SupportedThreat(Name)                                                                            \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getAlliedNeighborsScore(*targetTile, false) > 0.0 ? getEnemyThreatScore(*targetTile) : 0.0;             \
    }

// Worth the share of allied neighbours where the strategy sees enemy strength on or around the tile.
#define BRENNIX_SCORE_ThreatenedAllies(Name)                                                                           \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getThreat(*targetTile) > 0.0 ? getAlliedNeighborsScore(*targetTile, false) : 0.0;                       \
    }

// The forms whose score the rules above do not make: none (Data), a score of its own below
// (Scored), or the class's own (Drone, Summon, Own).
#define BRENNIX_SCORE_Data(...)
#define BRENNIX_SCORE_Scored(...)
#define BRENNIX_SCORE_Drone(...)
#define BRENNIX_SCORE_Summon(...)
#define BRENNIX_SCORE_Own(...)

// Every ability of the table whose form is a shared rule scores by it.
#define BRENNIX_UNIT_ABILITY_SCORE(Class, key, Form, ...) BRENNIX_SCORE_##Form(Class __VA_OPT__(, ) __VA_ARGS__)
BRENNIX_UNIT_ABILITY_KINDS(BRENNIX_UNIT_ABILITY_SCORE)
#undef BRENNIX_UNIT_ABILITY_SCORE
#undef BRENNIX_SCORE_Threat
#undef BRENNIX_SCORE_Calm
#undef BRENNIX_SCORE_Healing
#undef BRENNIX_SCORE_AdjacentEnemies
#undef BRENNIX_SCORE_Constant
#undef BRENNIX_SCORE_ActingThreat
#undef BRENNIX_SCORE_HealthyThreat
#undef BRENNIX_SCORE_SupportedThreat
#undef BRENNIX_SCORE_ThreatenedAllies
#undef BRENNIX_SCORE_Data
#undef BRENNIX_SCORE_Scored
#undef BRENNIX_SCORE_Drone
#undef BRENNIX_SCORE_Summon
#undef BRENNIX_SCORE_Own

// -- Scores of their own --

double Hurrgan::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return moves(getUnit()) && getThreat(*targetTile) > 0.0 ? 1.0 : 0.0;
}

double BondingKnifeRitual::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getThreat(*targetTile) > 0.0 && getUnit().isShaken() ? 1.0 : 0.0;
}

double HiveCommander::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getThreat(*targetTile) > 0.0 ? 1.0 / 6.0 : 0.0;
}

double NovaBoost::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    return moves(unit) && share(unit) == 1.0 && !(getThreat(*targetTile) > 0.0) ? 0.75 : 0.0;
}

double InstinctiveBehaviourOverride::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    if (getTileData(*targetTile).synapseLinked || getStrategy().getInfluenceWeight() > 0.0) {
        return 0.0;
    }
    return unit.isShaken() || unit.isBroken() ? 0.0 : 1.0;
}

double OrationOfRestoration::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getAlliedNeighborsScore(*targetTile, true) > 0.0 ? 1.0 : 0.0;
}

double CanticlesOfWrath::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return getEnemyNeighborsScore(getUnit().getTile()) > 0.0 ? 1.0 : 0.0;
}

double NoEscape::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return acts(getUnit()) ? 0.0 : 1.0;
}

double IchorBlood::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    for (const Tile* near : targetTile->getNeighborsInRangeCached(4)) {
        const Unit* enemy = near->getAttackableUnit(player, false);
        if (enemy != nullptr && enemy->hasMeleeWeapon()) {
            return 1.0;
        }
    }
    return 0.0;
}

double ControlEdict::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    static const std::array<std::string, 4> imperatives{
        "Torvaskelandrites/AggressorImperative", "Torvaskelandrites/BulwarkImperative",
        "Torvaskelandrites/ConquerorImperative", "Torvaskelandrites/ProtectorImperative"};
    const Unit& unit = getUnit();
    // The unit's own traits and those it stands among: its player's, its tile's and the tile's
    // features'.
    std::vector<const Traits*> sources{&unit.getTraits()};
    if (const Player* player = unit.findPlayer()) {
        sources.push_back(&player->getTraits());
    }
    if (const Tile* tile = unit.findTile()) {
        sources.push_back(&tile->getTraits());
        for (const Feature* feature : tile->getFeatures()) {
            sources.push_back(&feature->getTraits());
        }
    }
    for (const Traits* traits : sources) {
        for (const std::string& name : imperatives) {
            if (traits->find(name) != nullptr) {
                return getEnemyThreatScore(*targetTile);
            }
        }
    }
    return 0.0;
}

double MassIncubation::getScore(const Tile* targetTile) const
{
    const Unit& unit = getUnit();
    if (!acts(unit)) {
        return 0.0;
    }
    const Action* incubator = unit.getActions().find("Morvrins/LivingIncubator");
    return incubator != nullptr && incubator->getScore(targetTile) > 0.5 ? 1.0 : 0.0;
}

// -- Neighbours --

double StasimorDome::getScore(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    const Unit& unit = getUnit();
    if (moves(unit)) {
        return 0.0;
    }
    const Tile& own = unit.getTile();
    return getThreat(own) > 0.0 ? getAlliedNeighborsScore(own, false) : 0.0;
}

double NovaElectromagneticShockwave::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return share(getUnit()) > 0.25 ? getEnemyNeighborsScore(*targetTile) : 0.0;
}

// -- Healing --

double Catalyst::getScore(const Tile* targetTile) const
{
    if (targetTile == nullptr) {
        return 0.0;
    }
    return 0.5 * getHealingScore(getUnit().getTile(), 1.0) + 0.5 * getHealingScore(*targetTile, 1.0);
}

double CalmOfTides::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Player& player = getPlayer();
    double sum = 0.0;
    int count = 0;
    for (const Tile* near : targetTile->getNeighborsInRangeCached(1)) {
        if (near->getAlliedUnit(player) == nullptr) {
            continue;
        }
        const double healing = getHealingScore(*near, 1.0);
        if (healing > 0.0) {
            sum += healing;
            ++count;
        }
    }
    return count > 0 ? 0.75 + 0.5 * (sum / 3.0) : 0.0;
}

double DestructorRenewer::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* target = targetTile->getUnit();
    if (target == nullptr) {
        return 0.0;
    }
    if (targetTile->getAlliedUnit(getPlayer()) != nullptr) {
        return getHealingScore(*targetTile, 1.0);
    }
    return 0.75 - 0.5 * share(*target);
}

double OssurnplateRepair::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return moves(getUnit()) ? 0.0 : getHealingScore(*targetTile, 0.5);
}

double Sacrifice::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getUnit().getHitpoints() > 4.0 ? getHealingScore(*targetTile, 1.0) : 0.0;
}

double Quarvenlathe::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (moves(getUnit())) {
        return 0.0;
    }
    const Unit* target = targetTile->getUnit();
    if (target == nullptr) {
        return 0.0;
    }
    return 0.25 * getEnemyThreatScore(*targetTile) * std::max(1.0 - share(*target), 0.25);
}

} // namespace brennix::world::action
