#pragma once

// The unit abilities whose visual is a state of a shared kind, one line each; the state machine
// declares and defines one handler per line from here.

// Casts on the affected tiles, ROW(Class, effect blueprint, emitter blueprint): a turn first when
// the player picks the ability's target, then the cast.
#define BRENNIX_CAST_HANDLERS(ROW)                                                                                     \
    ROW(AggressionOverride, "Effects/AggressionOverride", "Effects/HammerOfJudgementEmitter")                          \
    ROW(AmmoRunt, "Effects/Sights", "Effects/SightsEmitter")                                                           \
    ROW(AncientEvil, "Effects/AncientEvil", "Effects/AncientEvilEmitter")                                              \
    ROW(BeaconOfFaith, "Effects/BeaconOfFaith", "Effects/BeaconOfFaithEmitter")                                        \
    ROW(Belsha, "Effects/Belsha", "Effects/MarkEmitter")                                                               \
    ROW(BloodDancer, "Effects/BloodDancer", "Effects/BloodDancerEmitter")                                              \
    ROW(BondingKnifeRitual, "Effects/BondingKnifeRitual", "Effects/BondingKnifeRitualEmitter")                         \
    ROW(BoonOfMutation, "Effects/BoonOfMutation", "Effects/BoonOfMutationEmitter")                                     \
    ROW(BreakComposure, "Effects/BreakComposure", "Effects/BreakComposureEmitter")                                     \
    ROW(BrisvaldWing, "Effects/BrisvaldWing", "Effects/HurrganEmitter")                                                \
    ROW(BustHeads, "Effects/BustHeads", "Effects/BustHeadsEmitter")                                                    \
    ROW(CalmOfTides, "Effects/CalmOfTides", "Effects/CalmOfTidesEmitter")                                              \
    ROW(CatechismOfRepugnance, "Effects/CatechismOfRepugnance", "Effects/CatechismOfRepugnanceEmitter")                \
    ROW(Cindermoult, "Effects/Cindermoult", "Effects/CindermoultEmitter")                                              \
    ROW(CombatDrugs, "Effects/CombatDrugs", "Effects/CombatDrugsEmitter")                                              \
    ROW(CombatStimulant, "Effects/ExperimentalProcedure", "Effects/ExperimentalProcedureEmitter")                      \
    ROW(Command, "Effects/Command", "Effects/CommandEmitter")                                                          \
    ROW(ControlEdict, "Effects/ControlEdict", "Effects/ControlEdictEmitter")                                           \
    ROW(CrystalTargetingMatrix, "Effects/Sights", "Effects/SightsEmitter")                                             \
    ROW(DataBlessedPreachwire, "Effects/DataBlessedPreachwire", "Effects/HammerOfJudgementEmitter")                    \
    ROW(DeathBeforeDisgrace, "Effects/DeathBeforeDisgrace", "Effects/DeathBeforeDisgraceEmitter")                      \
    ROW(DiffusionField, "Effects/DiffusionField", "Effects/DiffusionFieldEmitter")                                     \
    ROW(DivineGuidance, "Effects/DivineGuidance", "Effects/DivineGuidanceEmitter")                                     \
    ROW(Dominate, "Effects/Dominate", "Effects/DominateEmitter")                                                       \
    ROW(ElectroShocked, "Effects/ElectroShocked", "Effects/ElectroShockedEmitter")                                     \
    ROW(EndlessCrusade, "Effects/EndlessCrusade", "Effects/EndlessCrusadeEmitter")                                     \
    ROW(EnrichedRounds, "Effects/EnrichedRounds", "Effects/HammerOfJudgementEmitter")                                  \
    ROW(ExploitWeaknesses, "Effects/ExploitWeaknesses", "Effects/ScourgeOfTheBroodEmitter")                            \
    ROW(GalvanicField, "Effects/GalvanicField", "Effects/GalvanicFieldEmitter")                                        \
    ROW(GraspingTail, "Effects/GraspingTail", "Effects/ResurrectionOrbEmitter")                                        \
    ROW(Hallucination, "Effects/Hallucination", "Effects/HallucinationEmitter")                                        \
    ROW(Zivuduruve, "Effects/Zivuduruve", "Effects/ZivuduruveEmitter")                                                 \
    ROW(HammerOfJudgement, "Effects/HammerOfJudgement", "Effects/HammerOfJudgementEmitter")                            \
    ROW(HealingTears, "Effects/HealingTears", "Effects/HealingTearsEmitter")                                           \
    ROW(HiveCommander, "Effects/HiveCommander", "Effects/HiveCommanderEmitter")                                        \
    ROW(IchorBlood, "Effects/IchorBlood", "Effects/IchorBloodEmitter")                                                 \
    ROW(InfernalPower, "Effects/InfernalPower", "Effects/InfernalPowerEmitter")                                        \
    ROW(InstinctiveBehaviourOverride, "Effects/InstinctiveBehaviourOverride",                                          \
        "Effects/InstinctiveBehaviourOverrideEmitter")                                                                 \
    ROW(LaurelsOfCommand, "Effects/LaurelsOfCommand", "Effects/LaurelsOfCommandEmitter")                               \
    ROW(LeadTheRighteous, "Effects/LeadTheRighteous", "Effects/LeadTheRighteousEmitter")                               \
    ROW(LightOfTheHalcyre, "Effects/LightOfTheHalcyre", "Effects/LightOfTheHalcyreEmitter")                            \
    ROW(LumaveilorCountermeasures, "Effects/LumaveilorCountermeasures", "Effects/LumaveilorCountermeasuresEmitter")    \
    ROW(Lumenvector, "Effects/Lumenvector", "Effects/LumenvectorEmitter")                                              \
    ROW(MabbrinDigitalWeapon, "Effects/DigitalWeapon", "Effects/DigitalWeaponEmitter")                                 \
    ROW(MassIncubation, "Effects/MassIncubation", "Effects/MassIncubationEmitter")                                     \
    ROW(MindWar, "Effects/MindWar", "Effects/MindWarEmitter")                                                          \
    ROW(NoEscape, "Effects/NoEscape", "Effects/NoEscapeEmitter")                                                       \
    ROW(NovaBoost, "Effects/Nova", "Effects/NovaEmitter")                                                              \
    ROW(NovaElectromagneticShockwave, "Effects/Nova", "Effects/NovaEmitter")                                           \
    ROW(NovaFire, "Effects/Nova", "Effects/NovaEmitter")                                                               \
    ROW(NovaShield, "Effects/Nova", "Effects/NovaEmitter")                                                             \
    ROW(Onslaught, "Effects/Onslaught", "Effects/HurrganEmitter")                                                      \
    ROW(Ossova, "Effects/Ossova", "Effects/MarkEmitter")                                                               \
    ROW(Paroxysm, "Effects/Paroxysm", "Effects/ParoxysmEmitter")                                                       \
    ROW(ProjectShield, "Effects/TemporaryShield", "Effects/QuarvenlatheEmitter")                                       \
    ROW(PulseAccelerator, "Effects/PulseAccelerator", "Effects/PulseAcceleratorEmitter")                               \
    ROW(Quarvenlathe, "Effects/Quarvenlathe", "Effects/QuarvenlatheEmitter")                                           \
    ROW(RapaciousHunger, "Effects/RapaciousHunger", "Effects/RapaciousHungerEmitter")                                  \
    ROW(ReprogramDorvinakRobot, "Effects/ReprogramDorvinakRobot", "Effects/HammerOfJudgementEmitter")                  \
    ROW(ReturnToTheShadows, "Effects/ReturnToTheShadows", "Effects/ReturnToTheShadowsEmitter")                         \
    ROW(RighteousJudgement, "Effects/RighteousJudgement", "Effects/SightsEmitter")                                     \
    ROW(SarneksMight, "Effects/SarneksMight", "Effects/SarneksMightEmitter")                                           \
    ROW(ScourgeOfTheBrood, "Effects/ScourgeOfTheBrood", "Effects/ScourgeOfTheBroodEmitter")                            \
    ROW(SenseOfStone, "Effects/SenseOfStone", "Effects/SenseOfStoneEmitter")                                           \
    ROW(Shrouding, "Effects/ReturnToTheShadows", "Effects/ReturnToTheShadowsEmitter")                                  \
    ROW(Rudova, "Effects/Sights", "Effects/SightsEmitter")                                                             \
    ROW(SolaceInAnguish, "Effects/SolaceInAnguish", "Effects/SolaceInAnguishEmitter")                                  \
    ROW(SoulHarvest, "Effects/SoulHarvest", "Effects/SoulHarvestEmitter")                                              \
    ROW(SplinteredGenius, "Effects/SplinteredGenius", "Effects/SplinteredGeniusEmitter")                               \
    ROW(StealthField, "Effects/StealthField", "Effects/ReturnToTheShadowsEmitter")                                     \
    ROW(StormOfFire, "Effects/StormOfFire", "Effects/StormOfFireEmitter")                                              \
    ROW(TaleOfTheFaithful, "Effects/TaleOfTheFaithful", "Effects/TaleOfTheFaithfulEmitter")                            \
    ROW(TaleOfTheStoic, "Effects/TaleOfTheStoic", "Effects/TaleOfTheStoicEmitter")                                     \
    ROW(TaleOfTheWarrior, "Effects/TaleOfTheWarrior", "Effects/TaleOfTheWarriorEmitter")                               \
    ROW(TechAdept, "Effects/TechAdept", "Effects/TechAdeptEmitter")                                                    \
    ROW(TemporaryShield, "Effects/TemporaryShield", "Effects/QuarvenlatheEmitter")                                     \
    ROW(TheHorror, "Effects/TheHorror", "Effects/TheHorrorEmitter")                                                    \
    ROW(ThePassion, "Effects/ThePassion", "Effects/ThePassionEmitter")                                                 \
    ROW(Tirrak, "Effects/Tirrak", "Effects/MarkEmitter")                                                               \
    ROW(VerseOfHolyPiety, "Effects/VerseOfHolyPiety", "Effects/VerseOfHolyPietyEmitter")                               \
    ROW(WarHymn, "Effects/WarHymn", "Effects/WarHymnEmitter")                                                          \
    ROW(WillOfIthmere, "Effects/WillOfIthmere", "Effects/WillOfIthmereEmitter")                                        \
    ROW(WrathOfMars, "Effects/WrathOfMars", "Effects/HammerOfJudgementEmitter")                                        \
    ROW(ZephyrsGrace, "Effects/ZephyrsGrace", "Effects/ZephyrsGraceEmitter")

// Casts whose sound tells friend from foe, ROW(Class, effect, emitter, friend sound, enemy sound):
// always after a turn.
#define BRENNIX_VALMISTREL_CAST_HANDLERS(ROW)                                                                          \
    ROW(DestructorRenewer, "Effects/DestructorRenewer", "Effects/DestructorRenewerEmitter", "Actions/Renewer",         \
        "Actions/Destructor")                                                                                          \
    ROW(EmboldenHorrify, "Effects/EmboldenHorrify", "Effects/EmboldenHorrifyEmitter", "Actions/Embolden",              \
        "Actions/Horrify")                                                                                             \
    ROW(ProtectJinx, "Effects/ProtectJinx", "Effects/ProtectJinxEmitter", "Actions/Protect", "Actions/Jinx")

// Shouts and speed boosts carried by each member, ROW(Class, state, blueprint name), without a turn.
#define BRENNIX_MEMBER_EFFECT_HANDLERS(ROW)                                                                            \
    ROW(BringItDown, Shout, "Effects/ShoutWaves")                                                                      \
    ROW(FullThrottle, Shout, "Effects/ShoutWaves")                                                                     \
    ROW(GunnersKillOnSight, Shout, "Effects/ShoutWaves")                                                               \
    ROW(StrikeAndShroud, Shout, "Effects/ShoutWaves")                                                                  \
    ROW(WarShout, Shout, "Effects/WarShout")                                                                           \
    ROW(WhirlingDeath, Shout, "Effects/WhirlingDeath")                                                                 \
    ROW(Agile, Supersonic, "Effects/Supersonic")                                                                       \
    ROW(Supersonic, Supersonic, "Effects/Supersonic")                                                                  \
    ROW(TurboBoost, Supersonic, "Effects/Supersonic")                                                                  \
    ROW(VectoredAfterburners, Supersonic, "Effects/Supersonic")                                                        \
    ROW(FlankSpeed, Supersonic, "Effects/FlankSpeed")

// Abilities shown by one state built from the member and the action, ROW(Class, turn first,
// state): the plain state plays the action's animation and sounds.
#define BRENNIX_ABILITY_STATE_HANDLERS(ROW)                                                                            \
    ROW(BlessingsOfTheCorvandel, true, HealOther)                                                                      \
    ROW(Catalyst, true, HealOther)                                                                                     \
    ROW(FabricatorClawArray, true, HealOther)                                                                          \
    ROW(FipsTools, true, HealOther)                                                                                    \
    ROW(MasterOfMachines, true, HealOther)                                                                             \
    ROW(MasterOfMechanisms, true, HealOther)                                                                           \
    ROW(Mendicorra, true, HealOther)                                                                                   \
    ROW(NullmakerGauntlet, true, HealOther)                                                                            \
    ROW(QuakTools, true, HealOther)                                                                                    \
    ROW(Repair, true, HealOther)                                                                                       \
    ROW(SacredHealing, true, HealOther)                                                                                \
    ROW(HealingSurge, false, Heal)                                                                                     \
    ROW(MediPack, false, Heal)                                                                                         \
    ROW(OssurnplateRepair, false, Heal)                                                                                \
    ROW(ConstructArcspindle, false, ConstructHegemonStrongpoint)                                                       \
    ROW(ConstructCarvossitCrown, true, ConstructHegemonStrongpoint)                                                    \
    ROW(ConstructHegemonStrongpoint, true, ConstructHegemonStrongpoint)                                                \
    ROW(ConstructVoidShieldGenerator, true, ConstructHegemonStrongpoint)                                               \
    ROW(DispenseChaff, false, DispenseChaff)                                                                           \
    ROW(FoundCity, false, FoundCity)                                                                                   \
    ROW(Hurrgan, false, Hurrgan)                                                                                       \
    ROW(Incursion, true, Incursion)                                                                                    \
    ROW(IronWill, false, IronWill)                                                                                     \
    ROW(Jink, false, Jink)                                                                                             \
    ROW(SpaceSlip, false, Jink)                                                                                        \
    ROW(Activate, false, Activate)                                                                                     \
    ROW(AwakenTheMachine, true, AwakenTheMachine)                                                                      \
    ROW(PowerOfTheMachineSpirit, false, AwakenTheMachine)                                                              \
    ROW(CanticlesOfWrath, false, CanticlesOfWrath)                                                                     \
    ROW(RitesOfWar, false, CanticlesOfWrath)                                                                           \
    ROW(Capture, false, Capture)                                                                                       \
    ROW(DefensiveProtocols, false, DefensiveProtocols)                                                                 \
    ROW(VectorDancer, false, DefensiveProtocols)                                                                       \
    ROW(VectoredEngines, false, DefensiveProtocols)                                                                    \
    ROW(Enfeeble, true, Enfeeble)                                                                                      \
    ROW(Enslavement, true, Enfeeble)                                                                                   \
    ROW(ExperimentalProcedure, true, ExperimentalProcedure)                                                            \
    ROW(GorvixImplants, true, GorvixImplants)                                                                          \
    ROW(CrucibleOfMalediction, true, CrucibleOfMalediction)                                                            \
    ROW(EldritchStorm, true, EldritchStorm)                                                                            \
    ROW(PsychicMaelstrom, true, PsychicMaelstrom)                                                                      \
    ROW(OrbitalStrike, true, OrbitalStrike)                                                                            \
    ROW(TheHalcyresVengeance, true, TheHalcyresVengeance)                                                              \
    ROW(Scout, false, Scout)                                                                                           \
    ROW(VorlenGaze, false, VorlenGaze)                                                                                 \
    ROW(Tallowsight, false, VorlenGaze)                                                                                \
    ROW(Doom, true, Misfortune)                                                                                        \
    ROW(Misfortune, true, Misfortune)                                                                                  \
    ROW(BlightGrenade, true, ObjurationTorvasmith)                                                                     \
    ROW(BlindGrenade, true, ObjurationTorvasmith)                                                                      \
    ROW(ObjurationTorvasmith, true, ObjurationTorvasmith)                                                              \
    ROW(PoweredBolas, true, ObjurationTorvasmith)                                                                      \
    ROW(StunGrenade, true, ObjurationTorvasmith)                                                                       \
    ROW(ForbiddenKnowledge, false, OrationOfRestoration)                                                               \
    ROW(OrationOfRestoration, false, OrationOfRestoration)                                                             \
    ROW(OrvastrelleScarabs, true, OrvastrelleScarabs)                                                                  \
    ROW(ProphetOfTheSkrava, false, ProphetOfTheSkrava)                                                                 \
    ROW(ResurrectionOrb, true, ResurrectionOrb)                                                                        \
    ROW(Warpath, false, Warpath)                                                                                       \
    ROW(MiraculousIntervention, false, MiraculousIntervention)                                                         \
    ROW(Reaper, false, Reaper)                                                                                         \
    ROW(SolarPulse, false, SolarPulse)                                                                                 \
    ROW(DestroyerBlades, true, DestroyerBlades)                                                                        \
    ROW(Stomp, true, DestroyerBlades)                                                                                  \
    ROW(WarpIn, false, WarpIn)                                                                                         \
    ROW(WarpOut, false, WarpOut)                                                                                       \
    ROW(HeavyBombClusters, true, HeavyBombClusters)                                                                    \
    ROW(FrizzBomb, true, HeavyBombClusters)                                                                            \
    ROW(DimensionalCorridor, false, DimensionalCorridor)                                                               \
    ROW(HuntersFromHyperspace, false, DimensionalCorridor)                                                             \
    ROW(DimensionalKey, false, DimensionalKey)                                                                         \
    ROW(GateOfInfinity, false, GateOfInfinity)                                                                         \
    ROW(Skeddo, false, Skeddo)                                                                                         \
    ROW(Sacrifice, true, Sacrifice)                                                                                    \
    ROW(BolsterDefences, true, State)                                                                                  \
    ROW(ClearTileUnitAbility, true, State)                                                                             \
    ROW(LivingIncubator, true, State)                                                                                  \
    ROW(ShatterDefences, true, State)                                                                                  \
    ROW(StasimorDome, false, State)                                                                                    \
    ROW(PsychicScream, false, Shockwave)                                                                               \
    ROW(RoyalGuard, false, RoyalGuard)                                                                                 \
    ROW(Shockwave, false, Shockwave)
