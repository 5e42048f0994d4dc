#pragma once

// The unit abilities, one line each: KIND(Class, "factoryKey", Form[, argument]), in the order the
// factory registers them (a key keeps its place). The forward declarations, the listener's
// handler, the factory's key and, for the forms below, the class and its score come from here.
//
// The forms:
//   Data                  a GenericUnitAbility whose behaviour is all its data; a computer player
//                         never picks it
//   Threat, Calm, Healing (threshold), AdjacentEnemies, Constant (value), ActingThreat,
//   HealthyThreat, SupportedThreat, ThreatenedAllies
//                         a GenericUnitAbility scored by that shared rule of the computer players
//   Scored                a GenericUnitAbility whose score the computer players write for it alone
//   Drone                 a DeployDrone
//   Summon (unit type)    a SummonUnitAbility of that unit type
//   Own                   a class in a header of its own, which the registering source includes
//
// The list comes in three runs so that three sources (ActionFamiliesUnitAbilities<Run>.cpp)
// share the registration.

#define BRENNIX_UNIT_ABILITY_KINDS_0(KIND)                                                                             \
    KIND(AuraOfDiscipline, "auraOfDiscipline", Data)                                                                   \
    KIND(GenericUnitAbility, "genericUnitAbility", Own)                                                                \
    KIND(MediPack, "mediPack", Healing, 0.5)                                                                           \
    KIND(Shockwave, "shockwave", AdjacentEnemies)                                                                      \
    KIND(AegisHarness, "aegisHarness", Data)                                                                           \
    KIND(AggressionOverride, "aggressionOverride", Threat)                                                             \
    KIND(Agile, "agile", Calm)                                                                                         \
    KIND(AmmoRunt, "ammoRunt", Threat)                                                                                 \
    KIND(AncientEvil, "ancientEvil", Threat)                                                                           \
    KIND(AuraOfFear, "auraOfFear", Data)                                                                               \
    KIND(AwakenTheMachine, "awakenTheMachine", Scored)                                                                 \
    KIND(BeaconOfFaith, "beaconOfFaith", Scored)                                                                       \
    KIND(Belsha, "belsha", ThreatenedAllies)                                                                           \
    KIND(BigBoss, "bigBoss", Data)                                                                                     \
    KIND(BlessingsOfTheCorvandel, "blessingsOfTheCorvandel", Healing, 1.0)                                             \
    KIND(BlightGrenade, "blightGrenade", Data)                                                                         \
    KIND(BlindGrenade, "blindGrenade", Data)                                                                           \
    KIND(BloodDancer, "bloodDancer", ActingThreat)                                                                     \
    KIND(BloodyCrusade, "bloodyCrusade", Data)                                                                         \
    KIND(BolsterDefences, "bolsterDefences", Data)                                                                     \
    KIND(BondingKnifeRitual, "bondingKnifeRitual", Scored)                                                             \
    KIND(BoonOfMutation, "boonOfMutation", Scored)                                                                     \
    KIND(BreakComposure, "breakComposure", SupportedThreat)                                                            \
    KIND(BrekkovaCherub, "brekkovaCherub", Data)                                                                       \
    KIND(BringItDown, "bringItDown", Threat)                                                                           \
    KIND(BrisvaldWing, "brisvaldWing", Data)                                                                           \
    KIND(BustHeads, "bustHeads", Threat)                                                                               \
    KIND(CalmOfTides, "calmOfTides", Scored)                                                                           \
    KIND(CanticlesOfWrath, "canticlesOfWrath", Scored)                                                                 \
    KIND(Catalyst, "catalyst", Scored)                                                                                 \
    KIND(CatechismOfRepugnance, "catechismOfRepugnance", Threat)                                                       \
    KIND(ChannelMentalEmissions, "channelMentalEmissions", Data)                                                       \
    KIND(Cindermoult, "cindermoult", HealthyThreat)                                                                    \
    KIND(ClusterMines, "clusterMines", Data)                                                                           \
    KIND(CombatDrugs, "combatDrugs", Threat)                                                                           \
    KIND(CombatStimulant, "combatStimulant", Data)                                                                     \
    KIND(Command, "command", Threat)                                                                                   \
    KIND(ConstructArcspindle, "constructArcspindle", Summon, "Ossurns/Arcspindle")                                     \
    KIND(ConstructCarvossitCrown, "constructCarvossitCrown", Summon, "EclipseHalvorenites/CarvossitCrown")             \
    KIND(ConstructCorlanskGunrig, "constructCorlanskGunrig", Summon, "Qir/CorlanskGunrig")                             \
    KIND(ConstructHegemonStrongpoint, "constructHegemonStrongpoint", Summon, "Brannockhelder/HegemonStrongpoint")      \
    KIND(ConstructVoidShieldGenerator, "constructVoidShieldGenerator", Summon, "Brannockhelder/VoidShieldGenerator")   \
    KIND(ConsumeTile, "consumeTile", Own)                                                                              \
    KIND(ControlEdict, "controlEdict", Scored)                                                                         \
    KIND(CreateSmokeScreen, "createSmokeScreen", Scored)                                                               \
    KIND(CrucibleOfMalediction, "crucibleOfMalediction", Data)                                                         \
    KIND(CrystalTargetingMatrix, "crystalTargetingMatrix", ActingThreat)                                               \
    KIND(CultistSacrifice, "cultistSacrifice", Data)                                                                   \
    KIND(DataBlessedPreachwire, "dataBlessedPreachwire", Scored)                                                       \
    KIND(DeathBeforeDisgrace, "deathBeforeDisgrace", Scored)                                                           \
    KIND(DeedsOfGlory, "deedsOfGlory", Data)                                                                           \
    KIND(DefensiveProtocols, "defensiveProtocols", Threat)                                                             \
    KIND(DeployGravInhibitorDrone, "deployGravInhibitorDrone", Drone)                                                  \
    KIND(DeployGunDrone, "deployGunDrone", Drone)                                                                      \
    KIND(DeployInterceptorDrone, "deployInterceptorDrone", Drone)                                                      \
    KIND(DeployMarkerDrone, "deployMarkerDrone", Drone)                                                                \
    KIND(DeployPulseAcceleratorDrone, "deployPulseAcceleratorDrone", Drone)                                            \
    KIND(DeployReconDrone, "deployReconDrone", Drone)                                                                  \
    KIND(DeployShieldDrone, "deployShieldDrone", Drone)                                                                \
    KIND(DeployShieldedMissileDrone, "deployShieldedMissileDrone", Drone)                                              \
    KIND(DeployStealthDrone, "deployStealthDrone", Drone)                                                              \
    KIND(DestructionProtocols, "destructionProtocols", Data)                                                           \
    KIND(DestructorRenewer, "destructorRenewer", Scored)                                                               \
    KIND(DiffusionField, "diffusionField", ThreatenedAllies)                                                           \
    KIND(DispenseChaff, "dispenseChaff", Threat)                                                                       \
    KIND(DivineGuidance, "divineGuidance", Data)                                                                       \
    KIND(DogmaPravenos, "dogmaPravenos", Data)

#define BRENNIX_UNIT_ABILITY_KINDS_1(KIND)                                                                             \
    KIND(Dominate, "dominate", Scored)                                                                                 \
    KIND(Doom, "doom", Scored)                                                                                         \
    KIND(Dynasty, "dynasty", Data)                                                                                     \
    KIND(ElectroShocked, "electroShocked", Data)                                                                       \
    KIND(EmboldenHorrify, "emboldenHorrify", Threat)                                                                   \
    KIND(EndlessCrusade, "endlessCrusade", Constant, 1.0)                                                              \
    KIND(Enfeeble, "enfeeble", Scored)                                                                                 \
    KIND(EnrichedRounds, "enrichedRounds", Threat)                                                                     \
    KIND(Enslavement, "enslavement", Data)                                                                             \
    KIND(ExperimentalProcedure, "experimentalProcedure", Scored)                                                       \
    KIND(ExploitWeaknesses, "exploitWeaknesses", Scored)                                                               \
    KIND(ExtraTrox, "extraTrox", Data)                                                                                 \
    KIND(FabricatorClawArray, "fabricatorClawArray", Healing, 1.0)                                                     \
    KIND(FipsTools, "fipsTools", Healing, 1.0)                                                                         \
    KIND(FlankSpeed, "flankSpeed", Calm)                                                                               \
    KIND(ForbiddenKnowledge, "forbiddenKnowledge", Data)                                                               \
    KIND(ForceDomeGenerator, "forceDomeGenerator", Data)                                                               \
    KIND(FullThrottle, "fullThrottle", Data)                                                                           \
    KIND(GalvanicField, "galvanicField", Threat)                                                                       \
    KIND(GiftOfContagion, "giftOfContagion", Data)                                                                     \
    KIND(GorvixImplants, "gorvixImplants", Data)                                                                       \
    KIND(GraspingTail, "graspingTail", Data)                                                                           \
    KIND(GravityWaveProjector, "gravityWaveProjector", Scored)                                                         \
    KIND(GunnersKillOnSight, "gunnersKillOnSight", Threat)                                                             \
    KIND(Hallucination, "hallucination", Scored)                                                                       \
    KIND(HammerOfJudgement, "hammerOfJudgement", Threat)                                                               \
    KIND(HealingSurge, "healingSurge", Healing, 0.5)                                                                   \
    KIND(HealingTears, "healingTears", Healing, 0.7)                                                                   \
    KIND(HiveCommander, "hiveCommander", Scored)                                                                       \
    KIND(Hurrgan, "hurrgan", Scored)                                                                                   \
    KIND(IchorBlood, "ichorBlood", Scored)                                                                             \
    KIND(Incursion, "incursion", Threat)                                                                               \
    KIND(InfernalPower, "infernalPower", ThreatenedAllies)                                                             \
    KIND(InstinctiveBehaviourOverride, "instinctiveBehaviourOverride", Own)                                            \
    KIND(IronWill, "ironWill", Data)                                                                                   \
    KIND(Jink, "jink", Scored)                                                                                         \
    KIND(LaurelsOfCommand, "laurelsOfCommand", Data)                                                                   \
    KIND(LeadTheRighteous, "leadTheRighteous", Threat)                                                                 \
    KIND(LightOfTheHalcyre, "lightOfTheHalcyre", Threat)                                                               \
    KIND(LinkedFire, "linkedFire", Own)                                                                                \
    KIND(LivingIncubator, "livingIncubator", Summon, "Morvrins/Chitterin")                                             \
    KIND(LumaveilorCountermeasures, "lumaveilorCountermeasures", Scored)                                               \
    KIND(Lumenvector, "lumenvector", Scored)                                                                           \
    KIND(MabbrinDigitalWeapon, "mabbrinDigitalWeapon", Data)                                                           \
    KIND(MassIncubation, "massIncubation", Scored)                                                                     \
    KIND(MasterOfMachines, "masterOfMachines", Healing, 1.0)                                                           \
    KIND(MasterOfMechanisms, "masterOfMechanisms", Data)                                                               \
    KIND(Mendicorra, "mendicorra", Healing, 1.0)                                                                       \
    KIND(MindControl, "mindControl", Data)                                                                             \
    KIND(MindWar, "mindWar", Scored)                                                                                   \
    KIND(MiraculousIntervention, "miraculousIntervention", Data)                                                       \
    KIND(Misfortune, "misfortune", Scored)                                                                             \
    KIND(NoEscape, "noEscape", Scored)                                                                                 \
    KIND(NovaBoost, "novaBoost", Scored)                                                                               \
    KIND(NovaElectromagneticShockwave, "novaElectromagneticShockwave", Scored)                                         \
    KIND(NovaFire, "novaFire", HealthyThreat)                                                                          \
    KIND(NovaShield, "novaShield", HealthyThreat)                                                                      \
    KIND(NullmakerGauntlet, "nullmakerGauntlet", Healing, 1.0)                                                         \
    KIND(ObjurationTorvasmith, "objurationTorvasmith", Scored)                                                         \
    KIND(Onslaught, "onslaught", ThreatenedAllies)                                                                     \
    KIND(OrationOfRestoration, "orationOfRestoration", Scored)                                                         \
    KIND(OrbitalStrike, "orbitalStrike", Own)                                                                          \
    KIND(OrvastrelleScarabs, "orvastrelleScarabs", Scored)                                                             \
    KIND(Ossova, "ossova", Scored)                                                                                     \
    KIND(OssurnplateRepair, "ossurnplateRepair", Scored)                                                               \
    KIND(Paroxysm, "paroxysm", Data)                                                                                   \
    KIND(PowerOfTheMachineSpirit, "powerOfTheMachineSpirit", Threat)

#define BRENNIX_UNIT_ABILITY_KINDS_2(KIND)                                                                             \
    KIND(PoweredBolas, "poweredBolas", Data)                                                                           \
    KIND(ProjectShield, "projectShield", Threat)                                                                       \
    KIND(ProphetOfTheSkrava, "prophetOfTheSkrava", Threat)                                                             \
    KIND(ProtectJinx, "protectJinx", Threat)                                                                           \
    KIND(PsychicScream, "psychicScream", AdjacentEnemies)                                                              \
    KIND(PulseAccelerator, "pulseAccelerator", Threat)                                                                 \
    KIND(QuakTools, "quakTools", Healing, 1.0)                                                                         \
    KIND(QuantumShielding, "quantumShielding", Data)                                                                   \
    KIND(Quarvenlathe, "quarvenlathe", Scored)                                                                         \
    KIND(RapaciousHunger, "rapaciousHunger", Threat)                                                                   \
    KIND(Reaper, "reaper", Threat)                                                                                     \
    KIND(Repair, "repair", Healing, 1.0)                                                                               \
    KIND(ReprogramDorvinakRobot, "reprogramDorvinakRobot", Data)                                                       \
    KIND(ResurrectionOrb, "resurrectionOrb", Healing, 1.0)                                                             \
    KIND(ReturnToTheShadows, "returnToTheShadows", Threat)                                                             \
    KIND(RighteousJudgement, "righteousJudgement", Scored)                                                             \
    KIND(RitesOfWar, "ritesOfWar", Threat)                                                                             \
    KIND(RoyalGuard, "royalGuard", Threat)                                                                             \
    KIND(Rudova, "rudova", Threat)                                                                                     \
    KIND(SacredHealing, "sacredHealing", Data)                                                                         \
    KIND(Sacrifice, "sacrifice", Scored)                                                                               \
    KIND(SarneksMight, "sarneksMight", ActingThreat)                                                                   \
    KIND(ScarabHive, "scarabHive", Summon, "Ossurns/GulvarenScarab")                                                   \
    KIND(ScourgeOfTheBrood, "scourgeOfTheBrood", ActingThreat)                                                         \
    KIND(Scout, "scout", Scored)                                                                                       \
    KIND(SenseOfStone, "senseOfStone", SupportedThreat)                                                                \
    KIND(ShatterDefences, "shatterDefences", Data)                                                                     \
    KIND(Shrouding, "shrouding", Threat)                                                                               \
    KIND(SnatchHooka, "snatchHooka", Data)                                                                             \
    KIND(SolaceInAnguish, "solaceInAnguish", Threat)                                                                   \
    KIND(SolarPulse, "solarPulse", Scored)                                                                             \
    KIND(SoulHarvest, "soulHarvest", Threat)                                                                           \
    KIND(SpaceSlip, "spaceSlip", Threat)                                                                               \
    KIND(SplinteredGenius, "splinteredGenius", AdjacentEnemies)                                                        \
    KIND(SporeMine, "sporeMine", Own)                                                                                  \
    KIND(StasimorDome, "stasimorDome", Scored)                                                                         \
    KIND(StealthField, "stealthField", Threat)                                                                         \
    KIND(StormOfFire, "stormOfFire", SupportedThreat)                                                                  \
    KIND(StrikeAndShroud, "strikeAndShroud", Threat)                                                                   \
    KIND(StunGrenade, "stunGrenade", Data)                                                                             \
    KIND(SummaryExecution, "summaryExecution", Own)                                                                    \
    KIND(Supersonic, "supersonic", Calm)                                                                               \
    KIND(TaleOfTheFaithful, "taleOfTheFaithful", Scored)                                                               \
    KIND(TaleOfTheStoic, "taleOfTheStoic", Scored)                                                                     \
    KIND(TaleOfTheWarrior, "taleOfTheWarrior", Scored)                                                                 \
    KIND(Tallowsight, "tallowsight", Own)                                                                              \
    KIND(TechAdept, "techAdept", Healing, 1.0)                                                                         \
    KIND(TemporaryShield, "temporaryShield", Threat)                                                                   \
    KIND(TheBoundCoalescent, "theBoundCoalescent", Data)                                                               \
    KIND(TheHalcyresVengeance, "theHalcyresVengeance", Own)                                                            \
    KIND(TheHorror, "theHorror", Data)                                                                                 \
    KIND(ThePassion, "thePassion", Scored)                                                                             \
    KIND(Tirrak, "tirrak", Scored)                                                                                     \
    KIND(TurboBoost, "turboBoost", Data)                                                                               \
    KIND(VectorDancer, "vectorDancer", Threat)                                                                         \
    KIND(VectoredAfterburners, "vectoredAfterburners", Threat)                                                         \
    KIND(VectoredEngines, "vectoredEngines", Threat)                                                                   \
    KIND(VerseOfHolyPiety, "verseOfHolyPiety", Constant, 0.75)                                                         \
    KIND(VorlenGaze, "vorlenGaze", Own)                                                                                \
    KIND(WarHymn, "warHymn", Scored)                                                                                   \
    KIND(WarShout, "warShout", AdjacentEnemies)                                                                        \
    KIND(Warpath, "warpath", Scored)                                                                                   \
    KIND(WhirlingDeath, "whirlingDeath", AdjacentEnemies)                                                              \
    KIND(WillOfIthmere, "willOfIthmere", Scored)                                                                       \
    KIND(WrathOfMars, "wrathOfMars", Threat)                                                                           \
    KIND(ZephyrsGrace, "zephyrsGrace", SupportedThreat)                                                                \
    KIND(Zivuduruve, "zivuduruve", Threat)

#define BRENNIX_UNIT_ABILITY_KINDS(KIND)                                                                               \
    BRENNIX_UNIT_ABILITY_KINDS_0(KIND) BRENNIX_UNIT_ABILITY_KINDS_1(KIND) BRENNIX_UNIT_ABILITY_KINDS_2(KIND)

// BRENNIX_UNIT_ABILITY_CLASS(Form, data, scored, drone, summon) is the one of the four class makers
// that makes a kind of the form, or BRENNIX_NO_ACTION_KIND_CLASS for a class of its own: each header
// that makes classes passes its own maker and BRENNIX_NO_ACTION_KIND_CLASS for the others.
#define BRENNIX_UNIT_ABILITY_CLASS(Form, data, scored, drone, summon)                                                  \
    BRENNIX_UNIT_ABILITY_CLASS_##Form(data, scored, drone, summon)
#define BRENNIX_UNIT_ABILITY_CLASS_Data(data, scored, drone, summon) data
#define BRENNIX_UNIT_ABILITY_CLASS_Threat(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_Calm(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_Healing(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_AdjacentEnemies(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_Constant(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_ActingThreat(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_HealthyThreat(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_SupportedThreat(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_ThreatenedAllies(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_Scored(data, scored, drone, summon) scored
#define BRENNIX_UNIT_ABILITY_CLASS_Drone(data, scored, drone, summon) drone
#define BRENNIX_UNIT_ABILITY_CLASS_Summon(data, scored, drone, summon) summon
#define BRENNIX_UNIT_ABILITY_CLASS_Own(data, scored, drone, summon) BRENNIX_NO_ACTION_KIND_CLASS

#define BRENNIX_NO_ACTION_KIND_CLASS(...)
