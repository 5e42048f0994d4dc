#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/OrbitalStrike.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"

namespace brennix::world::action::action_families {

void addUnitAbilities1(ActionFactory& factory)
{
    factory.add<GenericAction<Dominate>>("dominate");
    factory.add<GenericAction<Doom>>("doom");
    factory.add<GenericAction<Dynasty>>("dynasty");
    factory.add<GenericAction<ElectroShocked>>("electroShocked");
    factory.add<GenericAction<EmboldenHorrify>>("emboldenHorrify");
    factory.add<GenericAction<EndlessCrusade>>("endlessCrusade");
    factory.add<GenericAction<Enfeeble>>("enfeeble");
    factory.add<GenericAction<EnrichedRounds>>("enrichedRounds");
    factory.add<GenericAction<Enslavement>>("enslavement");
    factory.add<GenericAction<ExperimentalProcedure>>("experimentalProcedure");
    factory.add<GenericAction<ExploitWeaknesses>>("exploitWeaknesses");
    factory.add<GenericAction<ExtraTrox>>("extraTrox");
    factory.add<GenericAction<FabricatorClawArray>>("fabricatorClawArray");
    factory.add<GenericAction<FipsTools>>("fipsTools");
    factory.add<GenericAction<FlankSpeed>>("flankSpeed");
    factory.add<GenericAction<ForbiddenKnowledge>>("forbiddenKnowledge");
    factory.add<GenericAction<ForceDomeGenerator>>("forceDomeGenerator");
    factory.add<GenericAction<FullThrottle>>("fullThrottle");
    factory.add<GenericAction<GalvanicField>>("galvanicField");
    factory.add<GenericAction<GiftOfContagion>>("giftOfContagion");
    factory.add<GenericAction<GorvixImplants>>("gorvixImplants");
    factory.add<GenericAction<GraspingTail>>("graspingTail");
    factory.add<GenericAction<GravityWaveProjector>>("gravityWaveProjector");
    factory.add<GenericAction<GunnersKillOnSight>>("gunnersKillOnSight");
    factory.add<GenericAction<Hallucination>>("hallucination");
    factory.add<GenericAction<HammerOfJudgement>>("hammerOfJudgement");
    factory.add<GenericAction<HealingSurge>>("healingSurge");
    factory.add<GenericAction<HealingTears>>("healingTears");
    factory.add<GenericAction<HiveCommander>>("hiveCommander");
    factory.add<GenericAction<Hurrgan>>("hurrgan");
    factory.add<GenericAction<IchorBlood>>("ichorBlood");
    factory.add<GenericAction<Incursion>>("incursion");
    factory.add<GenericAction<InfernalPower>>("infernalPower");
    factory.add<GenericAction<InstinctiveBehaviourOverride>>("instinctiveBehaviourOverride");
    factory.add<GenericAction<IronWill>>("ironWill");
    factory.add<GenericAction<Jink>>("jink");
    factory.add<GenericAction<LaurelsOfCommand>>("laurelsOfCommand");
    factory.add<GenericAction<LeadTheRighteous>>("leadTheRighteous");
    factory.add<GenericAction<LightOfTheHalcyre>>("lightOfTheHalcyre");
    factory.add<GenericAction<LinkedFire>>("linkedFire");
    factory.add<GenericAction<LivingIncubator>>("livingIncubator");
    factory.add<GenericAction<LumaveilorCountermeasures>>("lumaveilorCountermeasures");
    factory.add<GenericAction<Lumenvector>>("lumenvector");
    factory.add<GenericAction<MabbrinDigitalWeapon>>("mabbrinDigitalWeapon");
    factory.add<GenericAction<MassIncubation>>("massIncubation");
    factory.add<GenericAction<MasterOfMachines>>("masterOfMachines");
    factory.add<GenericAction<MasterOfMechanisms>>("masterOfMechanisms");
    factory.add<GenericAction<Mendicorra>>("mendicorra");
    factory.add<GenericAction<MindControl>>("mindControl");
    factory.add<GenericAction<MindWar>>("mindWar");
    factory.add<GenericAction<MiraculousIntervention>>("miraculousIntervention");
    factory.add<GenericAction<Misfortune>>("misfortune");
    factory.add<GenericAction<NoEscape>>("noEscape");
    factory.add<GenericAction<NovaBoost>>("novaBoost");
    factory.add<GenericAction<NovaElectromagneticShockwave>>("novaElectromagneticShockwave");
    factory.add<GenericAction<NovaFire>>("novaFire");
    factory.add<GenericAction<NovaShield>>("novaShield");
    factory.add<GenericAction<NullmakerGauntlet>>("nullmakerGauntlet");
    factory.add<GenericAction<ObjurationTorvasmith>>("objurationTorvasmith");
    factory.add<GenericAction<Onslaught>>("onslaught");
    factory.add<GenericAction<OrationOfRestoration>>("orationOfRestoration");
    factory.add<GenericAction<OrbitalStrike>>("orbitalStrike");
    factory.add<GenericAction<OrvastrelleScarabs>>("orvastrelleScarabs");
    factory.add<GenericAction<Ossova>>("ossova");
    factory.add<GenericAction<OssurnplateRepair>>("ossurnplateRepair");
    factory.add<GenericAction<Paroxysm>>("paroxysm");
    factory.add<GenericAction<PowerOfTheMachineSpirit>>("powerOfTheMachineSpirit");
}

} // namespace brennix::world::action::action_families
