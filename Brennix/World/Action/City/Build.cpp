#include "Brennix/World/Action/City/Build.h"

#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/BuildableResource.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

Build::Build(World& world) : BuildingGroupAction(world) { data->costScalesWithPace = true; }

void Build::advanceProduction() { addProgress(getProductionPerTurn()); }

double Build::getProductionPerTurn() const
{
    return resource::get<resource::ProductionPerTurn>(resource::block<resource::Resources>(getBuildingGroup().getResources()));
}

std::int32_t Build::getProductionTurns(const ModifierParameters& parameters) const
{
    const BuildingGroup& group = getBuildingGroup();
    double needed = getProductionCost(parameters);
    if (group.getOrders().empty()) {
        needed -= group.getProgress();
    }
    if (needed <= 0.0) {
        return 1;
    }
    const double perTurn = getProductionPerTurn();
    if (!(perTurn > 0.0)) {
        return 99;
    }
    return static_cast<std::int32_t>(std::clamp(std::ceil(needed / perTurn), 1.0, 99.0));
}

#define BRENNIX_BUILD_COST(Name)                                                                                   \
    double Build::get##Name##Cost(const ModifierParameters& parameters) const                                      \
    {                                                                                                              \
        const BuildableResource* type = findBuildableType();                                                       \
        return type != nullptr ? type->get##Name##Cost(parameters) : Action::get##Name##Cost(parameters);          \
    }

BRENNIX_BUILD_COST(Biomass)
BRENNIX_BUILD_COST(Energy)
BRENNIX_BUILD_COST(Food)
BRENNIX_BUILD_COST(Influence)
BRENNIX_BUILD_COST(Ore)
BRENNIX_BUILD_COST(Production)
BRENNIX_BUILD_COST(Requisitions)

#undef BRENNIX_BUILD_COST

std::string Build::getName() const
{
    const std::string& pattern = languageOf(getWorld()).get("Actions/" + data->baseName, true);
    const std::string argument = getBuildable().getName();
    try {
        boost::format format(pattern);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        format % argument;
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText("Actions/" + data->baseName, "\"Actions/" + data->baseName + "\": " + error.what());
        return pattern;
    }
}

std::string Build::getFlavor() const { return getBuildable().getFlavor(); }

void Build::end()
{
    const std::string name = getBuildable().getName();
    announceProductionCompleted(notificationManagerOf(getWorld()), getBuildingGroup(), name);
}

void Build::registerUnlock(const BuildableResource& type) const
{
    if (data->requiredUpgrade != nullptr) {
        // Types load on the pool's threads; the upgrade guards its list itself.
        const_cast<Upgrade*>(data->requiredUpgrade)->addUnlock(type);
    }
}

} // namespace brennix::world::action
