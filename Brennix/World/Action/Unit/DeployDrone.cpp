#include "Brennix/World/Action/Unit/DeployDrone.h"

#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

DeployDrone::DeployDrone(World& world) : GenericUnitAbility(world), droneData(std::make_shared<Data>()) {}

DeployDrone::DeployDrone(const DeployDrone& other) = default;

DeployDrone::~DeployDrone() = default;

void DeployDrone::deserializeNode(const Node& node)
{
    if (node.first == "unitType") {
        droneData->unitType = &unitTypeManagerOf(getWorld()).get(node.second.data(), true);
        data->variantName = droneData->unitType->getName();
        updateTypeName();
        return;
    }
    GenericUnitAbility::deserializeNode(node);
}

const UnitType& DeployDrone::getUnitType() const
{
    if (droneData->unitType == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->unitType"));
    }
    return *droneData->unitType;
}

std::string DeployDrone::getDefaultIcon() const { return getUnitType().getIcon(); }

std::string DeployDrone::format(const std::string& key, bool withDescription) const
{
    const std::string& pattern = languageOf(getWorld()).get(key, true);
    const UnitType& type = getUnitType();
    // A pattern from a mod's texts may be malformed: it is shown as written.
    try {
        boost::format text(pattern);
        text.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        text % type.getLocalizedName();
        if (withDescription) {
            text % type.getDescription();
        }
        return text.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "\"" + key + "\": " + error.what());
        return pattern;
    }
}

std::string DeployDrone::getName() const { return decorateName(format("Actions/" + data->baseName, false)); }

std::string DeployDrone::getDescription() const
{
    return format("Actions/" + data->baseName + "Description", true);
}

std::string DeployDrone::getFlavor() const { return getUnitType().getFlavor(); }

double DeployDrone::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return getEnemyThreatScore(*targetTile);
}

} // namespace brennix::world::action
