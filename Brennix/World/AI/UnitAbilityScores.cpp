// The computer players' worth of the unit abilities that share one of a few simple rules, and of
// those that weigh threat, neighbours and healing. Every score only reads the world and the
// acting player's strategy records: the order agent asks for them on its workers. A unit that
// is no longer where a score expects one scores 0 rather than failing on a worker.

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Trait.h"
#include "Brennix/World/Unit/Traits.h"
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
#define BRENNIX_THREAT_SCORE(Name)                                                                                     \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getEnemyThreatScore(*targetTile);                                                                       \
    }
// Worth using only where no enemy is near.
#define BRENNIX_CALM_SCORE(Name)                                                                                       \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getEnemyThreatScore(*targetTile) == 0.0 ? 1.0 : 0.0;                                                   \
    }
// Worth more the more the unit on the tile lacks below the threshold.
#define BRENNIX_HEALING_SCORE(Name, threshold)                                                                         \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getHealingScore(*targetTile, threshold);                                                                \
    }
// Worth using when some enemy that may be attacked stands next to the tile.
#define BRENNIX_ADJACENT_ENEMIES_SCORE(Name)                                                                           \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getEnemyNeighborsScore(*targetTile) > 0.0 ? 1.0 : 0.0;                                                 \
    }
#define BRENNIX_CONSTANT_SCORE(Name, value)                                                                            \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return value;                                                                                                  \
    }

BRENNIX_THREAT_SCORE(AggressionOverride)
BRENNIX_THREAT_SCORE(AmmoRunt)
BRENNIX_THREAT_SCORE(AncientEvil)
BRENNIX_THREAT_SCORE(BustHeads)
BRENNIX_THREAT_SCORE(CatechismOfRepugnance)
BRENNIX_THREAT_SCORE(CombatDrugs)
BRENNIX_THREAT_SCORE(DispenseChaff)
BRENNIX_THREAT_SCORE(EmboldenHorrify)
BRENNIX_THREAT_SCORE(EnrichedRounds)
BRENNIX_THREAT_SCORE(GalvanicField)
BRENNIX_THREAT_SCORE(GunnersKillOnSight)
BRENNIX_THREAT_SCORE(Zivuduruve)
BRENNIX_THREAT_SCORE(HammerOfJudgement)
BRENNIX_THREAT_SCORE(Incursion)
BRENNIX_THREAT_SCORE(LeadTheRighteous)
BRENNIX_THREAT_SCORE(LightOfTheHalcyre)
BRENNIX_THREAT_SCORE(PowerOfTheMachineSpirit)
BRENNIX_THREAT_SCORE(ProphetOfTheSkrava)
BRENNIX_THREAT_SCORE(ProtectJinx)
BRENNIX_THREAT_SCORE(RapaciousHunger)
BRENNIX_THREAT_SCORE(Reaper)
BRENNIX_THREAT_SCORE(ReturnToTheShadows)
BRENNIX_THREAT_SCORE(RoyalGuard)
BRENNIX_THREAT_SCORE(Shrouding)
BRENNIX_THREAT_SCORE(Rudova)
BRENNIX_THREAT_SCORE(SolaceInAnguish)
BRENNIX_THREAT_SCORE(SoulHarvest)
BRENNIX_THREAT_SCORE(SpaceSlip)
BRENNIX_THREAT_SCORE(StrikeAndShroud)
BRENNIX_THREAT_SCORE(TemporaryShield)
BRENNIX_THREAT_SCORE(VectorDancer)
BRENNIX_THREAT_SCORE(VectoredAfterburners)
BRENNIX_THREAT_SCORE(VectoredEngines)
BRENNIX_THREAT_SCORE(WrathOfMars)

BRENNIX_CALM_SCORE(Agile)
BRENNIX_CALM_SCORE(FlankSpeed)
BRENNIX_CALM_SCORE(Supersonic)

BRENNIX_HEALING_SCORE(BlessingsOfTheCorvandel, 1.0)
BRENNIX_HEALING_SCORE(FabricatorClawArray, 1.0)
BRENNIX_HEALING_SCORE(FipsTools, 1.0)
BRENNIX_HEALING_SCORE(MasterOfMachines, 1.0)
BRENNIX_HEALING_SCORE(Mendicorra, 1.0)
BRENNIX_HEALING_SCORE(NullmakerGauntlet, 1.0)
BRENNIX_HEALING_SCORE(QuakTools, 1.0)
BRENNIX_HEALING_SCORE(Repair, 1.0)
BRENNIX_HEALING_SCORE(ResurrectionOrb, 1.0)
BRENNIX_HEALING_SCORE(TechAdept, 1.0)
BRENNIX_HEALING_SCORE(HealingSurge, 0.5)
BRENNIX_HEALING_SCORE(MediPack, 0.5)
BRENNIX_HEALING_SCORE(HealingTears, 0.7)

BRENNIX_ADJACENT_ENEMIES_SCORE(PsychicScream)
BRENNIX_ADJACENT_ENEMIES_SCORE(Shockwave)
BRENNIX_ADJACENT_ENEMIES_SCORE(SplinteredGenius)
BRENNIX_ADJACENT_ENEMIES_SCORE(WarShout)
BRENNIX_ADJACENT_ENEMIES_SCORE(WhirlingDeath)

BRENNIX_CONSTANT_SCORE(EndlessCrusade, 1.0)
BRENNIX_CONSTANT_SCORE(VerseOfHolyPiety, 0.75)

BRENNIX_THREAT_SCORE(BringItDown)
BRENNIX_THREAT_SCORE(Command)
BRENNIX_THREAT_SCORE(DefensiveProtocols)
BRENNIX_THREAT_SCORE(ProjectShield)
BRENNIX_THREAT_SCORE(PulseAccelerator)
BRENNIX_THREAT_SCORE(RitesOfWar)
BRENNIX_THREAT_SCORE(StealthField)

#undef BRENNIX_THREAT_SCORE
#undef BRENNIX_CALM_SCORE
#undef BRENNIX_HEALING_SCORE
#undef BRENNIX_ADJACENT_ENEMIES_SCORE
#undef BRENNIX_CONSTANT_SCORE

// -- Threat, with a condition on the acting unit or the tile --

// Only while the unit can still act.
#define BRENNIX_ACTING_THREAT_SCORE(Name)                                                                              \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return acts(getUnit()) ? getEnemyThreatScore(*targetTile) : 0.0;                                               \
    }
BRENNIX_ACTING_THREAT_SCORE(BloodDancer)
BRENNIX_ACTING_THREAT_SCORE(SarneksMight)
BRENNIX_ACTING_THREAT_SCORE(ScourgeOfTheBrood)
BRENNIX_ACTING_THREAT_SCORE(CrystalTargetingMatrix)
#undef BRENNIX_ACTING_THREAT_SCORE

// Only while the unit has more than a quarter of its hitpoints.
#define BRENNIX_HEALTHY_THREAT_SCORE(Name)                                                                             \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return share(getUnit()) > 0.25 ? getEnemyThreatScore(*targetTile) : 0.0;                                       \
    }
BRENNIX_HEALTHY_THREAT_SCORE(NovaFire)
BRENNIX_HEALTHY_THREAT_SCORE(NovaShield)
BRENNIX_HEALTHY_THREAT_SCORE(Cindermoult)
#undef BRENNIX_HEALTHY_THREAT_SCORE

// Only with an ally next to the tile.
#define BRENNIX_SUPPORTED_THREAT_SCORE(Name)                                                                           \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getAlliedNeighborsScore(*targetTile, false) > 0.0 ? getEnemyThreatScore(*targetTile) : 0.0;             \
    }
BRENNIX_SUPPORTED_THREAT_SCORE(BreakComposure)
BRENNIX_SUPPORTED_THREAT_SCORE(SenseOfStone)
BRENNIX_SUPPORTED_THREAT_SCORE(StormOfFire)
BRENNIX_SUPPORTED_THREAT_SCORE(ZephyrsGrace)
#undef BRENNIX_SUPPORTED_THREAT_SCORE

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

#define BRENNIX_THREATENED_ALLIES_SCORE(Name)                                                                          \
    double Name::getScore(const Tile* targetTile) const                                                                \
    {                                                                                                                  \
        FERUN_ASSERT(targetTile);                                                                                      \
        return getThreat(*targetTile) > 0.0 ? getAlliedNeighborsScore(*targetTile, false) : 0.0;                       \
    }
BRENNIX_THREATENED_ALLIES_SCORE(DiffusionField)
BRENNIX_THREATENED_ALLIES_SCORE(InfernalPower)
BRENNIX_THREATENED_ALLIES_SCORE(Belsha)
BRENNIX_THREATENED_ALLIES_SCORE(Onslaught)
#undef BRENNIX_THREATENED_ALLIES_SCORE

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
