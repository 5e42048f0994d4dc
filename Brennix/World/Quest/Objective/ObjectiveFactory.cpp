#include "Brennix/World/Quest/Objective/ObjectiveFactory.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/Objective/GenericObjective.h"
#include "Brennix/World/Quest/Objective/ObjectiveKinds.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Creator.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <string>
#include <unordered_map>

namespace brennix::world::quest::objective {

namespace {

using ObjectiveCreator = ferun::core::BasicCreator<Objective, Stage&>;

// The kinds by key. Built once (the first call may come from several loading threads at a
// time: a function-local static is made once) and only read afterwards.
class Registry {
public:
    Registry()
    {
        add<AccumulateBiomass>("accumulateBiomass");
        add<AccumulateInfluence>("accumulateInfluence");
        add<AccumulateKillExperience>("accumulateKillExperience");
        add<AccumulatePopulation>("accumulatePopulation");
        add<AccumulateResearch>("accumulateResearch");
        add<ActivateCanticle>("activateCanticle");
        add<ActivatePraxival>("activatePraxival");
        add<ActivateSacredRite>("activateSacredRite");
        add<ActivateTactic>("activateTactic");
        add<ActivateUnit>("activateUnit");
        add<CaptureUnit>("captureUnit");
        add<ConstructBuilding>("constructBuilding");
        add<ConstructBuildingOnSameTile>("constructBuildingOnSameTile");
        add<ConstructFeature>("constructFeature");
        add<ControlCity>("controlCity");
        add<ControlOutpost>("controlOutpost");
        add<ControlUnit>("controlUnit");
        add<ConvertWildlife>("convertWildlife");
        add<ExecuteBuildingGroupOrder>("executeBuildingGroupOrder");
        add<ExecuteCityOrder>("executeCityOrder");
        add<ExecutePlayerOrder>("executePlayerOrder");
        add<ExecuteUnitOrder>("executeUnitOrder");
        add<GenerateResearchFromExperience>("generateResearchFromExperience");
        add<InvokeRapidRiseOnWarrior>("invokeRapidRiseOnWarrior");
        add<KillUnitWithToken>("killUnitWithToken");
        add<MoveUnitIntoCity>("moveUnitIntoCity");
        add<ProduceLoyaltyFromUtopiaPerTurn>("produceLoyaltyFromUtopiaPerTurn");
        add<ProduceRequisitionsPerTurn>("produceRequisitionsPerTurn");
        add<ProduceUnit>("produceUnit");
        add<RaiseLoyalty>("raiseLoyalty");
        add<ReachLevel>("reachLevel");
        add<ResearchUpgrade>("researchUpgrade");
        add<ResearchUpgradeTier>("researchUpgradeTier");
        add<ScanTiles>("scanTiles");
        add<StartEdict>("startEdict");
        add<ClaimLumveyGateWithMiravelle>("claimLumveyGateWithMiravelle");
        add<ClearHolySite>("clearHolySite");
        add<ClearInfestation>("clearInfestation");
        add<DefendTileWithEntrance>("defendTileWithEntrance");
        add<DeployFortress>("deployFortress");
        add<DestroySpawnedCity>("destroySpawnedCity");
        add<ExploreDepths>("exploreDepths");
        add<InfiltrateCamp>("infiltrateCamp");
        add<FoundCity>("foundCity");
        add<FoundCityNearEntrance>("foundCityNearEntrance");
        add<FoundCityOnOssurnTomb>("foundCityOnOssurnTomb");
        add<KeepAvatarOfSarnekAlive>("keepAvatarOfSarnekAlive");
        add<KeepLumveyGateAlive>("keepLumveyGateAlive");
        add<KeepUnitAlive>("keepUnitAlive");
        add<KillBoneharrower>("killBoneharrower");
        add<KillCamp>("killCamp");
        add<KillCampWithCarvossitCrown>("killCampWithCarvossitCrown");
        add<KillCampWithCogmendant>("killCampWithCogmendant");
        add<KillCampWithDeceiver>("killCampWithDeceiver");
        add<KillCampWithLumveyGate>("killCampWithLumveyGate");
        add<KillCampWithMorthavelsir>("killCampWithMorthavelsir");
        add<KillCampWithRebelOssurnArmy>("killCampWithRebelOssurnArmy");
        add<KillCampWithStrongholdOfVantrels>("killCampWithStrongholdOfVantrels");
        add<KillSpawnedUnits>("killSpawnedUnits");
        add<KillUnit>("killUnit");
        add<RecoverUnit>("recoverUnit");
        add<RecoverVantecrine>("recoverVantecrine");
        add<SurviveAgainstAll>("surviveAgainstAll");
        add<SurviveInvasion>("surviveInvasion");
        add<VisitTile>("visitTile");
        add<VisitTileEclipseCultist>("visitTileEclipseCultist");
        add<VisitTileMorthavelsir>("visitTileMorthavelsir");
        add<VisitTileOstreli>("visitTileOstreli");
    }

    const ObjectiveCreator* find(const std::string& key) const
    {
        const auto creator = creators.find(key);
        return creator != creators.end() ? creator->second.get() : nullptr;
    }

private:
    template <typename T>
    void add(const std::string& key)
    {
        // A key registered twice keeps its first creator.
        creators.try_emplace(key, std::make_unique<ferun::core::Creator<GenericObjective<T>, Objective, Stage&>>());
    }

    std::unordered_map<std::string, std::unique_ptr<ObjectiveCreator>> creators;
};

} // namespace

std::unique_ptr<Objective> ObjectiveFactory::create(Stage& stage, const ferun::core::Serializable::Node& node)
{
    static const Registry registry;
    const ObjectiveCreator* creator = registry.find(node.first);
    if (creator == nullptr) {
        FERUN_THROW("Invalid objective \"" + node.first + "\".");
    }
    std::unique_ptr<Objective> objective = creator->create(stage);
    objective->deserialize(node);
    return objective;
}

} // namespace brennix::world::quest::objective
