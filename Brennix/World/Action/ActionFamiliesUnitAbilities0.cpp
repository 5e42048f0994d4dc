#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/Unit/DeployDrone.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"

namespace brennix::world::action::action_families {

void addUnitAbilities0(ActionFactory& factory)
{
    factory.add<GenericAction<AuraOfDiscipline>>("auraOfDiscipline");
    factory.add<GenericAction<GenericUnitAbility>>("genericUnitAbility");
    factory.add<GenericAction<MediPack>>("mediPack");
    factory.add<GenericAction<Shockwave>>("shockwave");
    factory.add<GenericAction<AegisHarness>>("aegisHarness");
    factory.add<GenericAction<AggressionOverride>>("aggressionOverride");
    factory.add<GenericAction<Agile>>("agile");
    factory.add<GenericAction<AmmoRunt>>("ammoRunt");
    factory.add<GenericAction<AncientEvil>>("ancientEvil");
    factory.add<GenericAction<AuraOfFear>>("auraOfFear");
    factory.add<GenericAction<AwakenTheMachine>>("awakenTheMachine");
    factory.add<GenericAction<BeaconOfFaith>>("beaconOfFaith");
    factory.add<GenericAction<Belsha>>("belsha");
    factory.add<GenericAction<BigBoss>>("bigBoss");
    factory.add<GenericAction<BlessingsOfTheCorvandel>>("blessingsOfTheCorvandel");
    factory.add<GenericAction<BlightGrenade>>("blightGrenade");
    factory.add<GenericAction<BlindGrenade>>("blindGrenade");
    factory.add<GenericAction<BloodDancer>>("bloodDancer");
    factory.add<GenericAction<BloodyCrusade>>("bloodyCrusade");
    factory.add<GenericAction<BolsterDefences>>("bolsterDefences");
    factory.add<GenericAction<BondingKnifeRitual>>("bondingKnifeRitual");
    factory.add<GenericAction<BoonOfMutation>>("boonOfMutation");
    factory.add<GenericAction<BreakComposure>>("breakComposure");
    factory.add<GenericAction<BrekkovaCherub>>("brekkovaCherub");
    factory.add<GenericAction<BringItDown>>("bringItDown");
    factory.add<GenericAction<BrisvaldWing>>("brisvaldWing");
    factory.add<GenericAction<BustHeads>>("bustHeads");
    factory.add<GenericAction<CalmOfTides>>("calmOfTides");
    factory.add<GenericAction<CanticlesOfWrath>>("canticlesOfWrath");
    factory.add<GenericAction<Catalyst>>("catalyst");
    factory.add<GenericAction<CatechismOfRepugnance>>("catechismOfRepugnance");
    factory.add<GenericAction<ChannelMentalEmissions>>("channelMentalEmissions");
    factory.add<GenericAction<Cindermoult>>("cindermoult");
    factory.add<GenericAction<ClusterMines>>("clusterMines");
    factory.add<GenericAction<CombatDrugs>>("combatDrugs");
    factory.add<GenericAction<CombatStimulant>>("combatStimulant");
    factory.add<GenericAction<Command>>("command");
    factory.add<GenericAction<ConstructArcspindle>>("constructArcspindle");
    factory.add<GenericAction<ConstructCarvossitCrown>>("constructCarvossitCrown");
    factory.add<GenericAction<ConstructCorlanskGunrig>>("constructCorlanskGunrig");
    factory.add<GenericAction<ConstructHegemonStrongpoint>>("constructHegemonStrongpoint");
    factory.add<GenericAction<ConstructVoidShieldGenerator>>("constructVoidShieldGenerator");
    factory.add<GenericAction<ConsumeTile>>("consumeTile");
    factory.add<GenericAction<ControlEdict>>("controlEdict");
    factory.add<GenericAction<CreateSmokeScreen>>("createSmokeScreen");
    factory.add<GenericAction<CrucibleOfMalediction>>("crucibleOfMalediction");
    factory.add<GenericAction<CrystalTargetingMatrix>>("crystalTargetingMatrix");
    factory.add<GenericAction<CultistSacrifice>>("cultistSacrifice");
    factory.add<GenericAction<DataBlessedPreachwire>>("dataBlessedPreachwire");
    factory.add<GenericAction<DeathBeforeDisgrace>>("deathBeforeDisgrace");
    factory.add<GenericAction<DeedsOfGlory>>("deedsOfGlory");
    factory.add<GenericAction<DefensiveProtocols>>("defensiveProtocols");
    factory.add<GenericAction<DeployGravInhibitorDrone>>("deployGravInhibitorDrone");
    factory.add<GenericAction<DeployGunDrone>>("deployGunDrone");
    factory.add<GenericAction<DeployInterceptorDrone>>("deployInterceptorDrone");
    factory.add<GenericAction<DeployMarkerDrone>>("deployMarkerDrone");
    factory.add<GenericAction<DeployPulseAcceleratorDrone>>("deployPulseAcceleratorDrone");
    factory.add<GenericAction<DeployReconDrone>>("deployReconDrone");
    factory.add<GenericAction<DeployShieldDrone>>("deployShieldDrone");
    factory.add<GenericAction<DeployShieldedMissileDrone>>("deployShieldedMissileDrone");
    factory.add<GenericAction<DeployStealthDrone>>("deployStealthDrone");
    factory.add<GenericAction<DestructionProtocols>>("destructionProtocols");
    factory.add<GenericAction<DestructorRenewer>>("destructorRenewer");
    factory.add<GenericAction<DiffusionField>>("diffusionField");
    factory.add<GenericAction<DispenseChaff>>("dispenseChaff");
    factory.add<GenericAction<DivineGuidance>>("divineGuidance");
    factory.add<GenericAction<DogmaPravenos>>("dogmaPravenos");
}

} // namespace brennix::world::action::action_families
