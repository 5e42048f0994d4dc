#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Player/GenericPlayerAbility.h"
#include "Brennix/World/Action/Unit/Teleport.h"

namespace brennix::world::action::action_families {

void addPlayerAbilities(ActionFactory& factory)
{
    factory.add<GenericAction<GenericPlayerAbility>>("genericPlayerAbility");
    factory.add<GenericAction<OrbitalScan>>("orbitalScan");
    factory.add<GenericAction<ActivateLumveyGate>>("activateLumveyGate");
    factory.add<GenericAction<ZevurovInspection>>("zevurovInspection");
    factory.add<GenericAction<PowerSurge>>("powerSurge");
    factory.add<GenericAction<PurchasePopulation>>("purchasePopulation");
    factory.add<GenericAction<LumveyRedoubt>>("lumveyRedoubt");
    factory.add<GenericAction<LitanyOfTheDizivuzuvaviv>>("litanyOfTheDizivuzuvaviv");
    factory.add<GenericAction<OrbitalBombardment>>("orbitalBombardment");
    factory.add<GenericAction<LumveyArtillery>>("lumveyArtillery");
    factory.add<GenericAction<ConvertWildlife>>("convertWildlife");
    factory.add<GenericAction<ForTheKethravelon>>("forTheKethravelon");
    factory.add<GenericAction<InstallSupportSystem>>("installSupportSystem");
    factory.add<GenericAction<SubvertCity>>("subvertCity");
    factory.add<GenericAction<IconOfDespair>>("iconOfDespair");
    factory.add<GenericAction<IconOfExcess>>("iconOfExcess");
    factory.add<GenericAction<IconOfFlame>>("iconOfFlame");
    factory.add<GenericAction<IconOfVengeance>>("iconOfVengeance");
    factory.add<GenericAction<IconOfWrath>>("iconOfWrath");
    factory.add<GenericAction<MarkOfOskrel>>("markOfOskrel");
    factory.add<GenericAction<MarkOfGlaust>>("markOfGlaust");
    factory.add<GenericAction<MarkOfYsmereth>>("markOfYsmereth");
    factory.add<GenericAction<MarkOfQuoravex>>("markOfQuoravex");
    factory.add<GenericAction<Teleport>>("teleport");
    factory.add<GenericAction<Skeddo>>("skeddo");
    factory.add<GenericAction<DimensionalKey>>("dimensionalKey");
    factory.add<GenericAction<GateOfInfinity>>("gateOfInfinity");
    factory.add<GenericAction<HuntersFromHyperspace>>("huntersFromHyperspace");
    factory.add<GenericAction<DimensionalCorridor>>("dimensionalCorridor");
    factory.add<GenericAction<OrbitalDeployment>>("orbitalDeployment");
    factory.add<GenericAction<SubterraneanAssault>>("subterraneanAssault");
    factory.add<GenericAction<LumveyTravel>>("lumveyTravel");
}

} // namespace brennix::world::action::action_families
