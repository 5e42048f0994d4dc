#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/City/AcquireTile.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/City/Canticle.h"
#include "Brennix/World/Action/City/CityActionKinds.h"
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
#define BRENNIX_REGISTER_ACTION_KIND(Class, key, ...) factory.add<GenericAction<Class>>(key);
    BRENNIX_CITY_ACTION_KINDS(BRENNIX_REGISTER_ACTION_KIND)
#undef BRENNIX_REGISTER_ACTION_KIND
}

} // namespace brennix::world::action::action_families
