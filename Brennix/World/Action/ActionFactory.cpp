#include "Brennix/World/Action/ActionFactory.h"

#include "Brennix/World/Action/AcquireTile.h"
#include "Brennix/World/Action/Activate.h"
#include "Brennix/World/Action/Attack.h"
#include "Brennix/World/Action/Canticle.h"
#include "Brennix/World/Action/ClearTile.h"
#include "Brennix/World/Action/ClearTileUnitAbility.h"
#include "Brennix/World/Action/ConstructBuilding.h"
#include "Brennix/World/Action/ConstructFeature.h"
#include "Brennix/World/Action/ConstructPlayerAction.h"
#include "Brennix/World/Action/CycleWeapon.h"
#include "Brennix/World/Action/DeployCity.h"
#include "Brennix/World/Action/DeployDrone.h"
#include "Brennix/World/Action/DeployUnit.h"
#include "Brennix/World/Action/Die.h"
#include "Brennix/World/Action/Fly.h"
#include "Brennix/World/Action/FoundCity.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/GenericPlayerAbility.h"
#include "Brennix/World/Action/GenericUnitAbility.h"
#include "Brennix/World/Action/Idle.h"
#include "Brennix/World/Action/IthmereiArrivals.h"
#include "Brennix/World/Action/LevelUp.h"
#include "Brennix/World/Action/Move.h"
#include "Brennix/World/Action/OrbitalStrike.h"
#include "Brennix/World/Action/Praxival.h"
#include "Brennix/World/Action/PurchaseEnergy.h"
#include "Brennix/World/Action/PurchaseFood.h"
#include "Brennix/World/Action/PurchaseOre.h"
#include "Brennix/World/Action/PurchaseResearch.h"
#include "Brennix/World/Action/Rite.h"
#include "Brennix/World/Action/RiteOfBlood.h"
#include "Brennix/World/Action/RiteOfChange.h"
#include "Brennix/World/Action/RiteOfPestilence.h"
#include "Brennix/World/Action/RiteOfUnholyPleasure.h"
#include "Brennix/World/Action/Shop.h"
#include "Brennix/World/Action/ProduceUnit.h"
#include "Brennix/World/Action/ReclaimUnit.h"
#include "Brennix/World/Action/RushProduction.h"
#include "Brennix/World/Action/SetRallyPoint.h"
#include "Brennix/World/Action/Skip.h"
#include "Brennix/World/Action/SpawnUnits.h"
#include "Brennix/World/Action/Sleep.h"
#include "Brennix/World/Action/SoulHunger.h"
#include "Brennix/World/Action/SummonUnitAbility.h"
#include "Brennix/World/Action/Tactic.h"
#include "Brennix/World/Action/Teleport.h"
#include "Brennix/World/Action/ToggleWeapon.h"
#include "Brennix/World/Action/TranscendentBliss.h"
#include "Brennix/World/Action/UseWeapon.h"
#include "Brennix/World/Action/VorlenGaze.h"
#include "Brennix/World/Action/WarpIn.h"
#include "Brennix/World/Action/WarpOut.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

ActionFactory::ActionFactory(World& world) : world(world)
{
    add<GenericAction<Idle>>("idle");
    add<GenericAction<Skip>>("skip");
    add<GenericAction<Sleep>>("sleep");
    add<GenericAction<AuraOfDiscipline>>("auraOfDiscipline");
    add<GenericAction<GenericUnitAbility>>("genericUnitAbility");
    add<GenericAction<MediPack>>("mediPack");
    add<GenericAction<Shockwave>>("shockwave");
    add<GenericAction<AegisHarness>>("aegisHarness");
    add<GenericAction<AggressionOverride>>("aggressionOverride");
    add<GenericAction<Agile>>("agile");
    add<GenericAction<AmmoRunt>>("ammoRunt");
    add<GenericAction<AncientEvil>>("ancientEvil");
    add<GenericAction<AuraOfFear>>("auraOfFear");
    add<GenericAction<AwakenTheMachine>>("awakenTheMachine");
    add<GenericAction<BeaconOfFaith>>("beaconOfFaith");
    add<GenericAction<Belsha>>("belsha");
    add<GenericAction<BigBoss>>("bigBoss");
    add<GenericAction<BlessingsOfTheCorvandel>>("blessingsOfTheCorvandel");
    add<GenericAction<BlightGrenade>>("blightGrenade");
    add<GenericAction<BlindGrenade>>("blindGrenade");
    add<GenericAction<BloodDancer>>("bloodDancer");
    add<GenericAction<BloodyCrusade>>("bloodyCrusade");
    add<GenericAction<BolsterDefences>>("bolsterDefences");
    add<GenericAction<BondingKnifeRitual>>("bondingKnifeRitual");
    add<GenericAction<BoonOfMutation>>("boonOfMutation");
    add<GenericAction<BreakComposure>>("breakComposure");
    add<GenericAction<BrekkovaCherub>>("brekkovaCherub");
    add<GenericAction<BringItDown>>("bringItDown");
    add<GenericAction<BrisvaldWing>>("brisvaldWing");
    add<GenericAction<BustHeads>>("bustHeads");
    add<GenericAction<CalmOfTides>>("calmOfTides");
    add<GenericAction<CanticlesOfWrath>>("canticlesOfWrath");
    add<GenericAction<Catalyst>>("catalyst");
    add<GenericAction<CatechismOfRepugnance>>("catechismOfRepugnance");
    add<GenericAction<ChannelMentalEmissions>>("channelMentalEmissions");
    add<GenericAction<Cindermoult>>("cindermoult");
    add<GenericAction<ClusterMines>>("clusterMines");
    add<GenericAction<CombatDrugs>>("combatDrugs");
    add<GenericAction<CombatStimulant>>("combatStimulant");
    add<GenericAction<Command>>("command");
    add<GenericAction<ConstructArcspindle>>("constructArcspindle");
    add<GenericAction<ConstructCarvossitCrown>>("constructCarvossitCrown");
    add<GenericAction<ConstructCorlanskGunrig>>("constructCorlanskGunrig");
    add<GenericAction<ConstructHegemonStrongpoint>>("constructHegemonStrongpoint");
    add<GenericAction<ConstructVoidShieldGenerator>>("constructVoidShieldGenerator");
    add<GenericAction<ConsumeTile>>("consumeTile");
    add<GenericAction<ControlEdict>>("controlEdict");
    add<GenericAction<CreateSmokeScreen>>("createSmokeScreen");
    add<GenericAction<CrucibleOfMalediction>>("crucibleOfMalediction");
    add<GenericAction<CrystalTargetingMatrix>>("crystalTargetingMatrix");
    add<GenericAction<CultistSacrifice>>("cultistSacrifice");
    add<GenericAction<DataBlessedPreachwire>>("dataBlessedPreachwire");
    add<GenericAction<DeathBeforeDisgrace>>("deathBeforeDisgrace");
    add<GenericAction<DeedsOfGlory>>("deedsOfGlory");
    add<GenericAction<DefensiveProtocols>>("defensiveProtocols");
    add<GenericAction<DeployGravInhibitorDrone>>("deployGravInhibitorDrone");
    add<GenericAction<DeployGunDrone>>("deployGunDrone");
    add<GenericAction<DeployInterceptorDrone>>("deployInterceptorDrone");
    add<GenericAction<DeployMarkerDrone>>("deployMarkerDrone");
    add<GenericAction<DeployPulseAcceleratorDrone>>("deployPulseAcceleratorDrone");
    add<GenericAction<DeployReconDrone>>("deployReconDrone");
    add<GenericAction<DeployShieldDrone>>("deployShieldDrone");
    add<GenericAction<DeployShieldedMissileDrone>>("deployShieldedMissileDrone");
    add<GenericAction<DeployStealthDrone>>("deployStealthDrone");
    add<GenericAction<DestructionProtocols>>("destructionProtocols");
    add<GenericAction<DestructorRenewer>>("destructorRenewer");
    add<GenericAction<DiffusionField>>("diffusionField");
    add<GenericAction<DispenseChaff>>("dispenseChaff");
    add<GenericAction<DivineGuidance>>("divineGuidance");
    add<GenericAction<DogmaPravenos>>("dogmaPravenos");
    add<GenericAction<Dominate>>("dominate");
    add<GenericAction<Doom>>("doom");
    add<GenericAction<Dynasty>>("dynasty");
    add<GenericAction<ElectroShocked>>("electroShocked");
    add<GenericAction<EmboldenHorrify>>("emboldenHorrify");
    add<GenericAction<EndlessCrusade>>("endlessCrusade");
    add<GenericAction<Enfeeble>>("enfeeble");
    add<GenericAction<EnrichedRounds>>("enrichedRounds");
    add<GenericAction<Enslavement>>("enslavement");
    add<GenericAction<ExperimentalProcedure>>("experimentalProcedure");
    add<GenericAction<ExploitWeaknesses>>("exploitWeaknesses");
    add<GenericAction<ExtraTrox>>("extraTrox");
    add<GenericAction<FabricatorClawArray>>("fabricatorClawArray");
    add<GenericAction<FipsTools>>("fipsTools");
    add<GenericAction<FlankSpeed>>("flankSpeed");
    add<GenericAction<ForbiddenKnowledge>>("forbiddenKnowledge");
    add<GenericAction<ForceDomeGenerator>>("forceDomeGenerator");
    add<GenericAction<FullThrottle>>("fullThrottle");
    add<GenericAction<GalvanicField>>("galvanicField");
    add<GenericAction<GiftOfContagion>>("giftOfContagion");
    add<GenericAction<GorvixImplants>>("gorvixImplants");
    add<GenericAction<GraspingTail>>("graspingTail");
    add<GenericAction<GravityWaveProjector>>("gravityWaveProjector");
    add<GenericAction<GunnersKillOnSight>>("gunnersKillOnSight");
    add<GenericAction<Hallucination>>("hallucination");
    add<GenericAction<HammerOfJudgement>>("hammerOfJudgement");
    add<GenericAction<HealingSurge>>("healingSurge");
    add<GenericAction<HealingTears>>("healingTears");
    add<GenericAction<HiveCommander>>("hiveCommander");
    add<GenericAction<Hurrgan>>("hurrgan");
    add<GenericAction<IchorBlood>>("ichorBlood");
    add<GenericAction<Incursion>>("incursion");
    add<GenericAction<InfernalPower>>("infernalPower");
    add<GenericAction<InstinctiveBehaviourOverride>>("instinctiveBehaviourOverride");
    add<GenericAction<IronWill>>("ironWill");
    add<GenericAction<Jink>>("jink");
    add<GenericAction<LaurelsOfCommand>>("laurelsOfCommand");
    add<GenericAction<LeadTheRighteous>>("leadTheRighteous");
    add<GenericAction<LightOfTheHalcyre>>("lightOfTheHalcyre");
    add<GenericAction<LinkedFire>>("linkedFire");
    add<GenericAction<LivingIncubator>>("livingIncubator");
    add<GenericAction<LumaveilorCountermeasures>>("lumaveilorCountermeasures");
    add<GenericAction<Lumenvector>>("lumenvector");
    add<GenericAction<MabbrinDigitalWeapon>>("mabbrinDigitalWeapon");
    add<GenericAction<MassIncubation>>("massIncubation");
    add<GenericAction<MasterOfMachines>>("masterOfMachines");
    add<GenericAction<MasterOfMechanisms>>("masterOfMechanisms");
    add<GenericAction<Mendicorra>>("mendicorra");
    add<GenericAction<MindControl>>("mindControl");
    add<GenericAction<MindWar>>("mindWar");
    add<GenericAction<MiraculousIntervention>>("miraculousIntervention");
    add<GenericAction<Misfortune>>("misfortune");
    add<GenericAction<NoEscape>>("noEscape");
    add<GenericAction<NovaBoost>>("novaBoost");
    add<GenericAction<NovaElectromagneticShockwave>>("novaElectromagneticShockwave");
    add<GenericAction<NovaFire>>("novaFire");
    add<GenericAction<NovaShield>>("novaShield");
    add<GenericAction<NullmakerGauntlet>>("nullmakerGauntlet");
    add<GenericAction<ObjurationTorvasmith>>("objurationTorvasmith");
    add<GenericAction<Onslaught>>("onslaught");
    add<GenericAction<OrationOfRestoration>>("orationOfRestoration");
    add<GenericAction<OrbitalStrike>>("orbitalStrike");
    add<GenericAction<OrvastrelleScarabs>>("orvastrelleScarabs");
    add<GenericAction<Ossova>>("ossova");
    add<GenericAction<OssurnplateRepair>>("ossurnplateRepair");
    add<GenericAction<Paroxysm>>("paroxysm");
    add<GenericAction<PowerOfTheMachineSpirit>>("powerOfTheMachineSpirit");
    add<GenericAction<PoweredBolas>>("poweredBolas");
    add<GenericAction<ProjectShield>>("projectShield");
    add<GenericAction<ProphetOfTheSkrava>>("prophetOfTheSkrava");
    add<GenericAction<ProtectJinx>>("protectJinx");
    add<GenericAction<PsychicScream>>("psychicScream");
    add<GenericAction<PulseAccelerator>>("pulseAccelerator");
    add<GenericAction<QuakTools>>("quakTools");
    add<GenericAction<QuantumShielding>>("quantumShielding");
    add<GenericAction<Quarvenlathe>>("quarvenlathe");
    add<GenericAction<RapaciousHunger>>("rapaciousHunger");
    add<GenericAction<Reaper>>("reaper");
    add<GenericAction<Repair>>("repair");
    add<GenericAction<ReprogramDorvinakRobot>>("reprogramDorvinakRobot");
    add<GenericAction<ResurrectionOrb>>("resurrectionOrb");
    add<GenericAction<ReturnToTheShadows>>("returnToTheShadows");
    add<GenericAction<RighteousJudgement>>("righteousJudgement");
    add<GenericAction<RitesOfWar>>("ritesOfWar");
    add<GenericAction<RoyalGuard>>("royalGuard");
    add<GenericAction<Rudova>>("rudova");
    add<GenericAction<SacredHealing>>("sacredHealing");
    add<GenericAction<Sacrifice>>("sacrifice");
    add<GenericAction<SarneksMight>>("sarneksMight");
    add<GenericAction<ScarabHive>>("scarabHive");
    add<GenericAction<ScourgeOfTheBrood>>("scourgeOfTheBrood");
    add<GenericAction<Scout>>("scout");
    add<GenericAction<SenseOfStone>>("senseOfStone");
    add<GenericAction<ShatterDefences>>("shatterDefences");
    add<GenericAction<Shrouding>>("shrouding");
    add<GenericAction<SnatchHooka>>("snatchHooka");
    add<GenericAction<SolaceInAnguish>>("solaceInAnguish");
    add<GenericAction<SolarPulse>>("solarPulse");
    add<GenericAction<SoulHarvest>>("soulHarvest");
    add<GenericAction<SpaceSlip>>("spaceSlip");
    add<GenericAction<SplinteredGenius>>("splinteredGenius");
    add<GenericAction<SporeMine>>("sporeMine");
    add<GenericAction<StasimorDome>>("stasimorDome");
    add<GenericAction<StealthField>>("stealthField");
    add<GenericAction<StormOfFire>>("stormOfFire");
    add<GenericAction<StrikeAndShroud>>("strikeAndShroud");
    add<GenericAction<StunGrenade>>("stunGrenade");
    add<GenericAction<SummaryExecution>>("summaryExecution");
    add<GenericAction<Supersonic>>("supersonic");
    add<GenericAction<TaleOfTheFaithful>>("taleOfTheFaithful");
    add<GenericAction<TaleOfTheStoic>>("taleOfTheStoic");
    add<GenericAction<TaleOfTheWarrior>>("taleOfTheWarrior");
    add<GenericAction<Tallowsight>>("tallowsight");
    add<GenericAction<TechAdept>>("techAdept");
    add<GenericAction<TemporaryShield>>("temporaryShield");
    add<GenericAction<TheBoundCoalescent>>("theBoundCoalescent");
    add<GenericAction<TheHalcyresVengeance>>("theHalcyresVengeance");
    add<GenericAction<TheHorror>>("theHorror");
    add<GenericAction<ThePassion>>("thePassion");
    add<GenericAction<Tirrak>>("tirrak");
    add<GenericAction<TurboBoost>>("turboBoost");
    add<GenericAction<VectorDancer>>("vectorDancer");
    add<GenericAction<VectoredAfterburners>>("vectoredAfterburners");
    add<GenericAction<VectoredEngines>>("vectoredEngines");
    add<GenericAction<VerseOfHolyPiety>>("verseOfHolyPiety");
    add<GenericAction<VorlenGaze>>("vorlenGaze");
    add<GenericAction<WarHymn>>("warHymn");
    add<GenericAction<WarShout>>("warShout");
    add<GenericAction<Warpath>>("warpath");
    add<GenericAction<WhirlingDeath>>("whirlingDeath");
    add<GenericAction<WillOfIthmere>>("willOfIthmere");
    add<GenericAction<WrathOfMars>>("wrathOfMars");
    add<GenericAction<ZephyrsGrace>>("zephyrsGrace");
    add<GenericAction<Zivuduruve>>("zivuduruve");
    add<GenericAction<Activate>>("activate");
    add<GenericAction<Die>>("die");
    add<GenericAction<WarpIn>>("warpIn");
    add<GenericAction<WarpOut>>("warpOut");
    add<GenericAction<Attack>>("attack");
    add<GenericAction<AttackBlorp>>("attackBlorp");
    add<GenericAction<CycleWeapon>>("cycleWeapon");
    add<GenericAction<CycleWeaponOnUse>>("cycleWeaponOnUse");
    add<GenericAction<DestroyerBlades>>("destroyerBlades");
    add<GenericAction<EldritchStorm>>("eldritchStorm");
    add<GenericAction<ExaltedStrike>>("exaltedStrike");
    add<GenericAction<FlameBreath>>("flameBreath");
    add<GenericAction<Frazzle>>("frazzle");
    add<GenericAction<FrizzBomb>>("frizzBomb");
    add<GenericAction<HeavyBombClusters>>("heavyBombClusters");
    add<GenericAction<JetCharge>>("jetCharge");
    add<GenericAction<JumpPack>>("jumpPack");
    add<GenericAction<Levitate>>("levitate");
    add<GenericAction<LifeLeech>>("lifeLeech");
    add<GenericAction<MoltenBeam>>("moltenBeam");
    add<GenericAction<Move>>("move");
    add<GenericAction<PowerStrike>>("powerStrike");
    add<GenericAction<PreciseShot>>("preciseShot");
    add<GenericAction<PsychicMaelstrom>>("psychicMaelstrom");
    add<GenericAction<RollOverThem>>("rollOverThem");
    add<GenericAction<SeismicAssault>>("seismicAssault");
    add<GenericAction<SensoryOverload>>("sensoryOverload");
    add<GenericAction<SerpentShield>>("serpentShield");
    add<GenericAction<SkyOfFallingStars>>("skyOfFallingStars");
    add<GenericAction<Stomp>>("stomp");
    add<GenericAction<ThrowGrenade>>("throwGrenade");
    add<GenericAction<ToggleWeapon>>("toggleWeapon");
    add<GenericAction<TransdimensionalThunderbolt>>("transdimensionalThunderbolt");
    add<GenericAction<UseWeapon>>("useWeapon");
    add<GenericAction<VoidStrike>>("voidStrike");
    add<GenericAction<Wireappendage>>("wireappendage");
    add<GenericAction<FoundCity>>("foundCity");
    add<GenericAction<DeployCity>>("deployCity");
    add<GenericAction<AcquireTile>>("acquireTile");
    add<GenericAction<ClearTile>>("clearTile");
    add<GenericAction<ClearTileUnitAbility>>("clearTileUnitAbility");
    add<GenericAction<Shop>>("shop");
    add<GenericAction<LevelUp>>("levelUp");
    add<GenericAction<Tactic>>("tactic");
    add<GenericAction<PurchaseEnergy>>("purchaseEnergy");
    add<GenericAction<PurchaseFood>>("purchaseFood");
    add<GenericAction<PurchaseOre>>("purchaseOre");
    add<GenericAction<PurchaseResearch>>("purchaseResearch");
    add<GenericAction<SoulHunger>>("soulHunger");
    add<GenericAction<IthmereiArrivals>>("ithmereiArrivals");
    add<GenericAction<TranscendentBliss>>("transcendentBliss");
    add<GenericAction<Rite>>("rite");
    add<GenericAction<RiteOfBlood>>("riteOfBlood");
    add<GenericAction<RiteOfChange>>("riteOfChange");
    add<GenericAction<RiteOfPestilence>>("riteOfPestilence");
    add<GenericAction<RiteOfUnholyPleasure>>("riteOfUnholyPleasure");
    add<GenericAction<Canticle>>("canticle");
    add<GenericAction<Praxival>>("praxival");
    add<GenericAction<ConstructBuilding>>("constructBuilding");
    add<GenericAction<ConstructFeature>>("constructFeature");
    add<GenericAction<ConstructFortification>>("constructFortification");
    add<GenericAction<ConstructPlayerAction>>("constructPlayerAction");
    add<GenericAction<ProduceUnit>>("produceUnit");
    add<GenericAction<RapidRise>>("rapidRise");
    add<GenericAction<ReclaimUnit>>("reclaimUnit");
    add<GenericAction<RushProduction>>("rushProduction");
    add<GenericAction<SetRallyPoint>>("setRallyPoint");
    add<GenericAction<SpawnUnits>>("spawnUnits");
    add<GenericAction<DeployUnit>>("deployUnit");
    add<GenericAction<DeployFortress>>("deployFortress");
    add<GenericAction<DeployOstrigMacroCannon>>("deployOstrigMacroCannon");
    add<GenericAction<GenericPlayerAbility>>("genericPlayerAbility");
    add<GenericAction<OrbitalScan>>("orbitalScan");
    add<GenericAction<ActivateLumveyGate>>("activateLumveyGate");
    add<GenericAction<ZevurovInspection>>("zevurovInspection");
    add<GenericAction<PowerSurge>>("powerSurge");
    add<GenericAction<PurchasePopulation>>("purchasePopulation");
    add<GenericAction<LumveyRedoubt>>("lumveyRedoubt");
    add<GenericAction<LitanyOfTheDizivuzuvaviv>>("litanyOfTheDizivuzuvaviv");
    add<GenericAction<OrbitalBombardment>>("orbitalBombardment");
    add<GenericAction<LumveyArtillery>>("lumveyArtillery");
    add<GenericAction<ConvertWildlife>>("convertWildlife");
    add<GenericAction<ForTheKethravelon>>("forTheKethravelon");
    add<GenericAction<InstallSupportSystem>>("installSupportSystem");
    add<GenericAction<SubvertCity>>("subvertCity");
    add<GenericAction<IconOfDespair>>("iconOfDespair");
    add<GenericAction<IconOfExcess>>("iconOfExcess");
    add<GenericAction<IconOfFlame>>("iconOfFlame");
    add<GenericAction<IconOfVengeance>>("iconOfVengeance");
    add<GenericAction<IconOfWrath>>("iconOfWrath");
    add<GenericAction<MarkOfOskrel>>("markOfOskrel");
    add<GenericAction<MarkOfGlaust>>("markOfGlaust");
    add<GenericAction<MarkOfYsmereth>>("markOfYsmereth");
    add<GenericAction<MarkOfQuoravex>>("markOfQuoravex");
    add<GenericAction<Teleport>>("teleport");
    add<GenericAction<Skeddo>>("skeddo");
    add<GenericAction<DimensionalKey>>("dimensionalKey");
    add<GenericAction<GateOfInfinity>>("gateOfInfinity");
    add<GenericAction<HuntersFromHyperspace>>("huntersFromHyperspace");
    add<GenericAction<DimensionalCorridor>>("dimensionalCorridor");
    add<GenericAction<OrbitalDeployment>>("orbitalDeployment");
    add<GenericAction<SubterraneanAssault>>("subterraneanAssault");
    add<GenericAction<LumveyTravel>>("lumveyTravel");
}

ActionFactory::~ActionFactory() = default;

std::unique_ptr<Action> ActionFactory::create(const ferun::core::Serializable::Node& node) const
{
    std::unique_ptr<Action> action = creators.create(node.first, world);
    if (action == nullptr) {
        FERUN_THROW("Invalid action: \"" + node.first + "\".");
    }
    action->deserialize(node);
    return action;
}

} // namespace brennix::world::action
