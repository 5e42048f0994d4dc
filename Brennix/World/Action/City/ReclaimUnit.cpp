#include "Brennix/World/Action/City/ReclaimUnit.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"

#include <cmath>

namespace brennix::world::action {

namespace {

// Only units of this faction can be taken back.
const std::string reclaimingFaction = "Morvrins";

std::string wholeNumber(double value)
{
    const double rounded = std::round(value);
    return std::to_string(static_cast<long long>(rounded == 0.0 ? 0.0 : rounded));
}

} // namespace

ReclaimUnit::ReclaimUnit(World& world) : BuildingGroupAction(world)
{
    data->costScalesWithPace = true;
    data->executeImmediately = true;
    data->selectableTarget = true;
}

void ReclaimUnit::registerWith(Actions& actions) { actions.setReclaimUnit(this); }

double ReclaimUnit::getBiomassRegained(const Unit& unit) const
{
    return unit.getType().getBiomassCost(getModifierParameters()) * (1.0 + 0.1 * unit.getLevel());
}

double ReclaimUnit::getProductionRegained(const Unit& unit) const
{
    const ModifierParameters parameters(const_cast<Unit&>(unit));
    return unit.getType().getProductionCost(parameters) * 0.5 * (1.0 + 0.1 * unit.getLevel());
}

bool ReclaimUnit::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const City* city = getBuildingGroup().findCity();
    FERUN_ASSERT(city);
    if (targetTile->getCity() != city) {
        return false;
    }
    const Unit* unit = targetTile->getUnit();
    if (unit == nullptr || !(getBiomassRegained(*unit) > 0.0)) {
        return false;
    }
    const Player* player = unit->findPlayer();
    FERUN_ASSERT(player);
    if (player != &getPlayer()) {
        return false;
    }
    const Faction* faction = &unit->getType().getFaction();
    FERUN_ASSERT(faction);
    if (faction != factionManagerOf(getWorld()).find(reclaimingFaction) || unit->isHeadquarters()) {
        return false;
    }
    return getInfluenceCost(getModifierParameters()) <= resourcesOf(getPlayer()).getInfluence();
}

void ReclaimUnit::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    Unit* unit = target.getUnit();
    FERUN_ASSERT(unit);
    Player& player = getPlayer();
    resource::PlayerResources& stock = resourcesOf(player);
    stock.setBiomass(stock.getBiomass() + getBiomassRegained(*unit), true);
    stock.setInfluence(stock.getInfluence() - getInfluenceCost(getModifierParameters()), true);
    markResourcesChanged(player);
    BuildingGroup& group = getBuildingGroup();
    group.setProgress(group.getProgress() + getProductionRegained(*unit));
    group.setUpdated();
    Action* disappear = unit->getActions().getDisappear();
    FERUN_ASSERT(disappear);
    unit->setOrder(Order(*disappear, nullptr));
    processUse();
}

std::string ReclaimUnit::getTileHint(const Tile* tile) const
{
    return tile != nullptr ? getTargetLabel(*tile) : std::string();
}

std::string ReclaimUnit::getTargetLabel(const Tile& tile) const
{
    const Unit* unit = tile.getUnit();
    const double biomass = unit != nullptr ? getBiomassRegained(*unit) : 0.0;
    const double production = unit != nullptr ? getProductionRegained(*unit) : 0.0;
    const ferun::core::Language& language = languageOf(getWorld());
    return language.get("Attributes/BiomassIcon", true) + " " + wholeNumber(biomass) + "<br/>" +
           language.get("Attributes/ProductionIcon", true) + " " + wholeNumber(production);
}

} // namespace brennix::world::action
