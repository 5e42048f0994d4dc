#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/City/AcquireTile.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/City/Canticle.h"
#include "Brennix/World/Action/City/ClearTile.h"
#include "Brennix/World/Action/Unit/ClearTileUnitAbility.h"
#include "Brennix/World/Action/City/ConstructBuilding.h"
#include "Brennix/World/Action/City/ConstructFeature.h"
#include "Brennix/World/Action/Player/ConstructPlayerAction.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/Player/DeployUnit.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/City/IthmereiArrivals.h"
#include "Brennix/World/Action/Unit/LevelUp.h"
#include "Brennix/World/Action/City/Praxival.h"
#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Action/City/PurchaseEnergy.h"
#include "Brennix/World/Action/City/PurchaseFood.h"
#include "Brennix/World/Action/City/PurchaseOre.h"
#include "Brennix/World/Action/City/PurchaseResearch.h"
#include "Brennix/World/Action/City/ReclaimUnit.h"
#include "Brennix/World/Action/City/Rite.h"
#include "Brennix/World/Action/City/RiteOfBlood.h"
#include "Brennix/World/Action/City/RiteOfChange.h"
#include "Brennix/World/Action/City/RiteOfPestilence.h"
#include "Brennix/World/Action/City/RiteOfUnholyPleasure.h"
#include "Brennix/World/Action/City/RushProduction.h"
#include "Brennix/World/Action/Unit/SetRallyPoint.h"
#include "Brennix/World/Action/Unit/Shop.h"
#include "Brennix/World/Action/City/SoulHunger.h"
#include "Brennix/World/Action/Unit/SpawnUnits.h"
#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/Action/City/TranscendentBliss.h"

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
