#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::ai {
class PlayerStrategy;
struct TileData;
} // namespace brennix::world::ai

namespace brennix::world::action {

// The base of the data-driven unit abilities. A passive ability keeps an aura: the areas of its
// first begin target act around its unit, renewed by taking off every trait the ability made and
// applying them again. An active one applies its begin targets' areas when it begins and its end
// targets' areas when it ends, and every actor an area reaches hears of it.
class GenericUnitAbility : public UnitAction {
public:
    explicit GenericUnitAbility(World& world);

    void applyUnitModifiers() override;
    void applyTileModifiers() override;
    void removeUnitModifiers() override;
    void removeTileModifiers() override;
    // The begin targets' areas act, then the unit pays.
    void begin() override;
    // The unit's own tile when none is given.
    bool canBegin(const Tile* target) const override;
    // The end targets' areas; a fight the ability caused is finished; the order ends unless the
    // unit is already disappearing.
    void end() override;
    // Only an artefact waits for orders because of an ability.
    bool isAvailable() const override;
    // Range, sight, melee reach, line of sight and conditions of the first begin target.
    bool isValid(const Tile* target) const override;
    // The affected actor's player is told (UnitUsedActionOnNotification).
    void onAffected(Actor& actor) override;
    // Switching the ability renews its aura at once.
    void setEnabled(bool next) override;

    void applyTargetAreas(const std::vector<std::unique_ptr<Target>>& targets);

    // The unit's own tile, or, for an ability with a chosen target, every valid tile of its
    // range, nearest first.
    void addOrders(ai::OrderAgent& agent) override;

    // The measures the computer players' scores of the abilities are made of. They read the
    // acting player's strategy records and the world only, so workers may call them at once.
    // 1 when the strategy sees enemy strength on or around the tile, else 0.
    double getEnemyThreatScore(const Tile& tile) const;
    // 1/6 for each neighbour with an enemy unit that is no artefact, on a tile the strategy does
    // not rule out for attacks.
    double getEnemyNeighborsScore(const Tile& tile) const;
    // 1/6 for each neighbour with an allied unit; with damagedOnly, only those below their
    // maximum hitpoints.
    double getAlliedNeighborsScore(const Tile& tile, bool damagedOnly) const;
    // 1 - h / threshold below the threshold, with h the share of hitpoints the unit on the tile
    // has left; 0 at or above it and for a tile without a unit. Asserts a positive threshold.
    double getHealingScore(const Tile& tile, double hitpointsNormalizedThreshold) const;

protected:
    const ai::PlayerStrategy& getStrategy() const;
    // The acting player's record of the tile; asserts "tile.getID() < tileData.size()".
    const ai::TileData& getTileData(const Tile& tile) const;
    // The enemy strength the strategy sees on and around the tile.
    double getThreat(const Tile& tile) const;
    // The unit's current attack becomes its weapon of the type alone (none when it has none).
    static void attackWithOnly(Unit& unit, const std::string& weaponType);

private:
    // The aura acts on an authoritative world outside previews, for a passive ability only.
    bool keepsAura() const;
};

// Abilities whose whole behaviour is their data; a computer player never picks them.
#define BRENNIX_UNIT_ABILITY_KIND(Name)                                                                                \
    class Name : public GenericUnitAbility {                                                                           \
    public:                                                                                                            \
        using GenericUnitAbility::GenericUnitAbility;                                                                  \
    };
BRENNIX_UNIT_ABILITY_KIND(AegisHarness)
BRENNIX_UNIT_ABILITY_KIND(AuraOfDiscipline)
BRENNIX_UNIT_ABILITY_KIND(AuraOfFear)
BRENNIX_UNIT_ABILITY_KIND(BigBoss)
BRENNIX_UNIT_ABILITY_KIND(BlightGrenade)
BRENNIX_UNIT_ABILITY_KIND(BlindGrenade)
BRENNIX_UNIT_ABILITY_KIND(BloodyCrusade)
BRENNIX_UNIT_ABILITY_KIND(BolsterDefences)
BRENNIX_UNIT_ABILITY_KIND(BrekkovaCherub)
BRENNIX_UNIT_ABILITY_KIND(BrisvaldWing)
BRENNIX_UNIT_ABILITY_KIND(ChannelMentalEmissions)
BRENNIX_UNIT_ABILITY_KIND(ClusterMines)
BRENNIX_UNIT_ABILITY_KIND(CombatStimulant)
BRENNIX_UNIT_ABILITY_KIND(CrucibleOfMalediction)
BRENNIX_UNIT_ABILITY_KIND(CultistSacrifice)
BRENNIX_UNIT_ABILITY_KIND(DeedsOfGlory)
BRENNIX_UNIT_ABILITY_KIND(DestructionProtocols)
BRENNIX_UNIT_ABILITY_KIND(DivineGuidance)
BRENNIX_UNIT_ABILITY_KIND(DogmaPravenos)
BRENNIX_UNIT_ABILITY_KIND(Dynasty)
BRENNIX_UNIT_ABILITY_KIND(ElectroShocked)
BRENNIX_UNIT_ABILITY_KIND(Enslavement)
BRENNIX_UNIT_ABILITY_KIND(ExtraTrox)
BRENNIX_UNIT_ABILITY_KIND(ForbiddenKnowledge)
BRENNIX_UNIT_ABILITY_KIND(ForceDomeGenerator)
BRENNIX_UNIT_ABILITY_KIND(FullThrottle)
BRENNIX_UNIT_ABILITY_KIND(GiftOfContagion)
BRENNIX_UNIT_ABILITY_KIND(GorvixImplants)
BRENNIX_UNIT_ABILITY_KIND(GraspingTail)
BRENNIX_UNIT_ABILITY_KIND(IronWill)
BRENNIX_UNIT_ABILITY_KIND(LaurelsOfCommand)
BRENNIX_UNIT_ABILITY_KIND(MabbrinDigitalWeapon)
BRENNIX_UNIT_ABILITY_KIND(MasterOfMechanisms)
BRENNIX_UNIT_ABILITY_KIND(MindControl)
BRENNIX_UNIT_ABILITY_KIND(MiraculousIntervention)
BRENNIX_UNIT_ABILITY_KIND(Paroxysm)
BRENNIX_UNIT_ABILITY_KIND(PoweredBolas)
BRENNIX_UNIT_ABILITY_KIND(QuantumShielding)
BRENNIX_UNIT_ABILITY_KIND(ReprogramDorvinakRobot)
BRENNIX_UNIT_ABILITY_KIND(SacredHealing)
BRENNIX_UNIT_ABILITY_KIND(ShatterDefences)
BRENNIX_UNIT_ABILITY_KIND(SnatchHooka)
BRENNIX_UNIT_ABILITY_KIND(StunGrenade)
BRENNIX_UNIT_ABILITY_KIND(TheBoundCoalescent)
BRENNIX_UNIT_ABILITY_KIND(TheHorror)
BRENNIX_UNIT_ABILITY_KIND(TurboBoost)
#undef BRENNIX_UNIT_ABILITY_KIND

// Abilities whose behaviour is their data and whose worth to a computer player is their own.
#define BRENNIX_SCORED_UNIT_ABILITY_KIND(Name)                                                                         \
    class Name : public GenericUnitAbility {                                                                           \
    public:                                                                                                            \
        using GenericUnitAbility::GenericUnitAbility;                                                                  \
        double getScore(const Tile* targetTile) const override;                                                        \
    };
BRENNIX_SCORED_UNIT_ABILITY_KIND(AggressionOverride)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Agile)
BRENNIX_SCORED_UNIT_ABILITY_KIND(AmmoRunt)
BRENNIX_SCORED_UNIT_ABILITY_KIND(AncientEvil)
BRENNIX_SCORED_UNIT_ABILITY_KIND(AwakenTheMachine)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BeaconOfFaith)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Belsha)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BlessingsOfTheCorvandel)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BloodDancer)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BondingKnifeRitual)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BoonOfMutation)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BreakComposure)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BringItDown)
BRENNIX_SCORED_UNIT_ABILITY_KIND(BustHeads)
BRENNIX_SCORED_UNIT_ABILITY_KIND(CalmOfTides)
BRENNIX_SCORED_UNIT_ABILITY_KIND(CanticlesOfWrath)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Catalyst)
BRENNIX_SCORED_UNIT_ABILITY_KIND(CatechismOfRepugnance)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Cindermoult)
BRENNIX_SCORED_UNIT_ABILITY_KIND(CombatDrugs)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Command)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ControlEdict)
BRENNIX_SCORED_UNIT_ABILITY_KIND(CreateSmokeScreen)
BRENNIX_SCORED_UNIT_ABILITY_KIND(CrystalTargetingMatrix)
BRENNIX_SCORED_UNIT_ABILITY_KIND(DataBlessedPreachwire)
BRENNIX_SCORED_UNIT_ABILITY_KIND(DeathBeforeDisgrace)
BRENNIX_SCORED_UNIT_ABILITY_KIND(DefensiveProtocols)
BRENNIX_SCORED_UNIT_ABILITY_KIND(DestructorRenewer)
BRENNIX_SCORED_UNIT_ABILITY_KIND(DiffusionField)
BRENNIX_SCORED_UNIT_ABILITY_KIND(DispenseChaff)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Dominate)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Doom)
BRENNIX_SCORED_UNIT_ABILITY_KIND(EmboldenHorrify)
BRENNIX_SCORED_UNIT_ABILITY_KIND(EndlessCrusade)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Enfeeble)
BRENNIX_SCORED_UNIT_ABILITY_KIND(EnrichedRounds)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ExperimentalProcedure)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ExploitWeaknesses)
BRENNIX_SCORED_UNIT_ABILITY_KIND(FabricatorClawArray)
BRENNIX_SCORED_UNIT_ABILITY_KIND(FipsTools)
BRENNIX_SCORED_UNIT_ABILITY_KIND(FlankSpeed)
BRENNIX_SCORED_UNIT_ABILITY_KIND(GalvanicField)
BRENNIX_SCORED_UNIT_ABILITY_KIND(GravityWaveProjector)
BRENNIX_SCORED_UNIT_ABILITY_KIND(GunnersKillOnSight)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Hallucination)
BRENNIX_SCORED_UNIT_ABILITY_KIND(HammerOfJudgement)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Zivuduruve)
BRENNIX_SCORED_UNIT_ABILITY_KIND(HealingSurge)
BRENNIX_SCORED_UNIT_ABILITY_KIND(HealingTears)
BRENNIX_SCORED_UNIT_ABILITY_KIND(HiveCommander)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Hurrgan)
BRENNIX_SCORED_UNIT_ABILITY_KIND(IchorBlood)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Incursion)
BRENNIX_SCORED_UNIT_ABILITY_KIND(InfernalPower)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Jink)
BRENNIX_SCORED_UNIT_ABILITY_KIND(LeadTheRighteous)
BRENNIX_SCORED_UNIT_ABILITY_KIND(LightOfTheHalcyre)
BRENNIX_SCORED_UNIT_ABILITY_KIND(LumaveilorCountermeasures)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Lumenvector)
BRENNIX_SCORED_UNIT_ABILITY_KIND(MassIncubation)
BRENNIX_SCORED_UNIT_ABILITY_KIND(MasterOfMachines)
BRENNIX_SCORED_UNIT_ABILITY_KIND(MediPack)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Mendicorra)
BRENNIX_SCORED_UNIT_ABILITY_KIND(MindWar)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Misfortune)
BRENNIX_SCORED_UNIT_ABILITY_KIND(NoEscape)
BRENNIX_SCORED_UNIT_ABILITY_KIND(NovaBoost)
BRENNIX_SCORED_UNIT_ABILITY_KIND(NovaElectromagneticShockwave)
BRENNIX_SCORED_UNIT_ABILITY_KIND(NovaFire)
BRENNIX_SCORED_UNIT_ABILITY_KIND(NovaShield)
BRENNIX_SCORED_UNIT_ABILITY_KIND(NullmakerGauntlet)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ObjurationTorvasmith)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Onslaught)
BRENNIX_SCORED_UNIT_ABILITY_KIND(OrationOfRestoration)
BRENNIX_SCORED_UNIT_ABILITY_KIND(OrvastrelleScarabs)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Ossova)
BRENNIX_SCORED_UNIT_ABILITY_KIND(OssurnplateRepair)
BRENNIX_SCORED_UNIT_ABILITY_KIND(PowerOfTheMachineSpirit)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ProjectShield)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ProphetOfTheSkrava)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ProtectJinx)
BRENNIX_SCORED_UNIT_ABILITY_KIND(PsychicScream)
BRENNIX_SCORED_UNIT_ABILITY_KIND(PulseAccelerator)
BRENNIX_SCORED_UNIT_ABILITY_KIND(QuakTools)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Quarvenlathe)
BRENNIX_SCORED_UNIT_ABILITY_KIND(RapaciousHunger)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Reaper)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Repair)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ResurrectionOrb)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ReturnToTheShadows)
BRENNIX_SCORED_UNIT_ABILITY_KIND(RighteousJudgement)
BRENNIX_SCORED_UNIT_ABILITY_KIND(RitesOfWar)
BRENNIX_SCORED_UNIT_ABILITY_KIND(RoyalGuard)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Sacrifice)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SarneksMight)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ScourgeOfTheBrood)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Scout)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SenseOfStone)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Shockwave)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Shrouding)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Rudova)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SolaceInAnguish)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SolarPulse)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SoulHarvest)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SpaceSlip)
BRENNIX_SCORED_UNIT_ABILITY_KIND(SplinteredGenius)
BRENNIX_SCORED_UNIT_ABILITY_KIND(StasimorDome)
BRENNIX_SCORED_UNIT_ABILITY_KIND(StealthField)
BRENNIX_SCORED_UNIT_ABILITY_KIND(StormOfFire)
BRENNIX_SCORED_UNIT_ABILITY_KIND(StrikeAndShroud)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Supersonic)
BRENNIX_SCORED_UNIT_ABILITY_KIND(TaleOfTheFaithful)
BRENNIX_SCORED_UNIT_ABILITY_KIND(TaleOfTheStoic)
BRENNIX_SCORED_UNIT_ABILITY_KIND(TaleOfTheWarrior)
BRENNIX_SCORED_UNIT_ABILITY_KIND(TechAdept)
BRENNIX_SCORED_UNIT_ABILITY_KIND(TemporaryShield)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ThePassion)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Tirrak)
BRENNIX_SCORED_UNIT_ABILITY_KIND(VectorDancer)
BRENNIX_SCORED_UNIT_ABILITY_KIND(VectoredAfterburners)
BRENNIX_SCORED_UNIT_ABILITY_KIND(VectoredEngines)
BRENNIX_SCORED_UNIT_ABILITY_KIND(VerseOfHolyPiety)
BRENNIX_SCORED_UNIT_ABILITY_KIND(WarHymn)
BRENNIX_SCORED_UNIT_ABILITY_KIND(WarShout)
BRENNIX_SCORED_UNIT_ABILITY_KIND(Warpath)
BRENNIX_SCORED_UNIT_ABILITY_KIND(WhirlingDeath)
BRENNIX_SCORED_UNIT_ABILITY_KIND(WillOfIthmere)
BRENNIX_SCORED_UNIT_ABILITY_KIND(WrathOfMars)
BRENNIX_SCORED_UNIT_ABILITY_KIND(ZephyrsGrace)
#undef BRENNIX_SCORED_UNIT_ABILITY_KIND

// Takes the biomass a tile gives up for influence: any tile in range, seen or not, whatever
// stands on it, but never an edge tile.
class ConsumeTile : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    // Asserts "targetTile"; the range and conditions of the first begin target decide.
    bool isValid(const Tile* targetTile) const override;
    double getScore(const Tile* targetTile) const override;
};

// Overrides a creature's instinct; its influence cost follows the creature's worth, whatever the
// game's pace or the player's cities.
class InstinctiveBehaviourOverride : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    // 12 times the worth of the unit's type, changed by the ability's own modifiers.
    double getInfluenceCost(const ModifierParameters& parameters) const override;
    double getScore(const Tile* targetTile) const override;
};

// Fires the unit's "LumenboreLance" alone while the order runs.
class LinkedFire : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    void begin() override;
    void end() override;
};

// Fires the unit's "Varnlock" alone while the order runs.
class SummaryExecution : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    void begin() override;
    void end() override;
};

} // namespace brennix::world::action
