#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/AcquireTile.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/Canticle.h"
#include "Brennix/World/Action/ClearTile.h"
#include "Brennix/World/Action/ClearTileUnitAbility.h"
#include "Brennix/World/Action/ConstructBuilding.h"
#include "Brennix/World/Action/ConstructFeature.h"
#include "Brennix/World/Action/ConstructPlayerAction.h"
#include "Brennix/World/Action/DeployCity.h"
#include "Brennix/World/Action/DeployUnit.h"
#include "Brennix/World/Action/FoundCity.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/IthmereiArrivals.h"
#include "Brennix/World/Action/LevelUp.h"
#include "Brennix/World/Action/Praxival.h"
#include "Brennix/World/Action/ProduceUnit.h"
#include "Brennix/World/Action/PurchaseEnergy.h"
#include "Brennix/World/Action/PurchaseFood.h"
#include "Brennix/World/Action/PurchaseOre.h"
#include "Brennix/World/Action/PurchaseResearch.h"
#include "Brennix/World/Action/ReclaimUnit.h"
#include "Brennix/World/Action/Rite.h"
#include "Brennix/World/Action/RiteOfBlood.h"
#include "Brennix/World/Action/RiteOfChange.h"
#include "Brennix/World/Action/RiteOfPestilence.h"
#include "Brennix/World/Action/RiteOfUnholyPleasure.h"
#include "Brennix/World/Action/RushProduction.h"
#include "Brennix/World/Action/SetRallyPoint.h"
#include "Brennix/World/Action/Shop.h"
#include "Brennix/World/Action/SoulHunger.h"
#include "Brennix/World/Action/SpawnUnits.h"
#include "Brennix/World/Action/Tactic.h"
#include "Brennix/World/Action/TranscendentBliss.h"

namespace brennix::world::action::action_families {

void addCityActions(ActionFactory& factory)
{
    factory.add<GenericAction<FoundCity>>("foundCity");
    factory.add<GenericAction<DeployCity>>("deployCity");
    factory.add<GenericAction<AcquireTile>>("acquireTile");
    factory.add<GenericAction<ClearTile>>("clearTile");
    factory.add<GenericAction<ClearTileUnitAbility>>("clearTileUnitAbility");
    factory.add<GenericAction<Shop>>("shop");
    factory.add<GenericAction<LevelUp>>("levelUp");
    factory.add<GenericAction<Tactic>>("tactic");
    factory.add<GenericAction<PurchaseEnergy>>("purchaseEnergy");
    factory.add<GenericAction<PurchaseFood>>("purchaseFood");
    factory.add<GenericAction<PurchaseOre>>("purchaseOre");
    factory.add<GenericAction<PurchaseResearch>>("purchaseResearch");
    factory.add<GenericAction<SoulHunger>>("soulHunger");
    factory.add<GenericAction<IthmereiArrivals>>("ithmereiArrivals");
    factory.add<GenericAction<TranscendentBliss>>("transcendentBliss");
    factory.add<GenericAction<Rite>>("rite");
    factory.add<GenericAction<RiteOfBlood>>("riteOfBlood");
    factory.add<GenericAction<RiteOfChange>>("riteOfChange");
    factory.add<GenericAction<RiteOfPestilence>>("riteOfPestilence");
    factory.add<GenericAction<RiteOfUnholyPleasure>>("riteOfUnholyPleasure");
    factory.add<GenericAction<Canticle>>("canticle");
    factory.add<GenericAction<Praxival>>("praxival");
    factory.add<GenericAction<ConstructBuilding>>("constructBuilding");
    factory.add<GenericAction<ConstructFeature>>("constructFeature");
    factory.add<GenericAction<ConstructFortification>>("constructFortification");
    factory.add<GenericAction<ConstructPlayerAction>>("constructPlayerAction");
    factory.add<GenericAction<ProduceUnit>>("produceUnit");
    factory.add<GenericAction<RapidRise>>("rapidRise");
    factory.add<GenericAction<ReclaimUnit>>("reclaimUnit");
    factory.add<GenericAction<RushProduction>>("rushProduction");
    factory.add<GenericAction<SetRallyPoint>>("setRallyPoint");
    factory.add<GenericAction<SpawnUnits>>("spawnUnits");
    factory.add<GenericAction<DeployUnit>>("deployUnit");
    factory.add<GenericAction<DeployFortress>>("deployFortress");
    factory.add<GenericAction<DeployOstrigMacroCannon>>("deployOstrigMacroCannon");
}

} // namespace brennix::world::action::action_families
