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
#include "Brennix/World/Action/DeployUnit.h"
#include "Brennix/World/Action/Die.h"
#include "Brennix/World/Action/Fly.h"
#include "Brennix/World/Action/FoundCity.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/GenericPlayerAbility.h"
#include "Brennix/World/Action/GenericUnitAbility.h"
#include "Brennix/World/Action/Idle.h"
#include "Brennix/World/Action/IthmereiArrivals.h"
#include "Brennix/World/Action/Move.h"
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
#include "Brennix/World/Action/Tactic.h"
#include "Brennix/World/Action/Teleport.h"
#include "Brennix/World/Action/ToggleWeapon.h"
#include "Brennix/World/Action/TranscendentBliss.h"
#include "Brennix/World/Action/UseWeapon.h"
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
