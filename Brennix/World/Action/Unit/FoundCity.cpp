#include "Brennix/World/Action/Unit/FoundCity.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world::action {

FoundCity::FoundCity(World& world) : UnitAction(world), foundData(std::make_shared<Data>())
{
    data->costScalesWithCities = true;
    data->durationInSeconds = 60.0;
    data->selectableTarget = true;
}

FoundCity::FoundCity(const FoundCity& other) = default;

FoundCity::~FoundCity() = default;

void FoundCity::deserializeNode(const Node& node)
{
    if (node.first == "minCityDistance") {
        foundData->minCityDistance = DeployCity::readMinCityDistance(node);
    } else {
        UnitAction::deserializeNode(node);
    }
}

std::string FoundCity::getDescription() const
{
    return DeployCity::formatDescription(*this, foundData->minCityDistance, getUnit().getType().getFaction());
}

void FoundCity::registerWith(Actions& actions) { actions.setFoundCity(this); }

bool FoundCity::isUsable() const
{
    if (getUnit().getTransport() != nullptr) {
        return false;
    }
    return Action::isUsable();
}

bool FoundCity::isExhausted() const
{
    const Unit* unit = findUnit();
    if (unit != nullptr && unit->findPlayer() != nullptr && hasPlayerLost(*unit->findPlayer())) {
        return true;
    }
    return Action::isExhausted();
}

bool FoundCity::canBegin(const Tile* target) const
{
    return UnitAction::canBegin(target) && (target == nullptr || !target->isBlocked(true));
}

bool FoundCity::isValid(const Tile* target) const
{
    const Unit& unit = getUnit();
    if (unit.getTransport() != nullptr) {
        return false;
    }
    FERUN_ASSERT(target);
    Player& player = getPlayer();
    // A tile another city already owns cannot take a second one: founding there would fail
    // half-way, with the unit already off the map.
    if (!hasExploredTile(player, *target) || target->getCity() != nullptr ||
        !DeployCity::hasFreeSlotsForCity(*target, player)) {
        return false;
    }
    const Unit* other = target->getUnit();
    if (other != nullptr && other != &unit) {
        // A mobile unit hidden in the fog does not give itself away by blocking the site.
        if (other->isImmobile() || seesTile(unit.getPlayer(), *target)) {
            return false;
        }
    }
    if (!DeployCity::isFarFromCityCentres(*target, foundData->minCityDistance)) {
        return false;
    }
    if (unit.isImmobile() && target != unit.findTile()) {
        return false;
    }
    if (!getBeginTargets().empty()) {
        if (const Conditions* conditions = getBeginTargets().front()->getConditions()) {
            if (!conditions->matchesTile(TileConditionParameters(*target), nullptr)) {
                return false;
            }
        }
    }
    return true;
}

std::string FoundCity::getTileRefusal(const Tile& target) const
{
    const Unit& unit = getUnit();
    Player& player = getPlayer();
    const char* key = nullptr;
    const Unit* other = target.getUnit();
    if (unit.getTransport() != nullptr) {
        key = "GUI/FoundFromTransport";
    } else if (!hasExploredTile(player, target)) {
        key = "GUI/TileUnexplored";
    } else if (target.getCity() != nullptr) {
        key = "GUI/TileHasCity";
    } else if (!DeployCity::hasFreeSlotsForCity(target, player)) {
        key = "GUI/NoRoomForCity";
    } else if (other != nullptr && other != &unit && (other->isImmobile() || seesTile(unit.getPlayer(), target))) {
        key = "GUI/TileOccupied";
    } else if (!DeployCity::isFarFromCityCentres(target, foundData->minCityDistance)) {
        return formatText("GUI/TooCloseToCity", std::to_string(foundData->minCityDistance - 1));
    } else {
        return {};
    }
    return languageOf(getWorld()).get(key, true);
}

void FoundCity::begin()
{
    Unit& unit = getUnit();
    Tile& tile = unit.getTile();
    // Another city may have taken the tile since the order was given: the unit stays.
    if (tile.getCity() != nullptr) {
        unit.endOrder();
        return;
    }
    tile.setUnit(nullptr);
    DeployCity::foundCity(getPlayer(), tile);
    invalidateVisibilityOfAllPlayers(unit.getPlayer());
    unit.payActionCost(*this);
    unit.setUpdated();
}

void FoundCity::end()
{
    Unit& unit = getUnit();
    unit.endOrder();
    unit.setOrderByActionName("Disappear", nullptr);
    unit.setUpdated();
}

std::vector<Tile*> FoundCity::getSuggestedTargets() const
{
    const Unit& unit = getUnit();
    Player& player = getPlayer();
    Tile& own = unit.getTile();
    std::vector<std::pair<double, Tile*>> scored;
    const auto consider = [&](Tile& tile) {
        const double score = getScore(&tile);
        if (score > 0.0) {
            scored.emplace_back(score, &tile);
        }
    };
    consider(own);
    for (Tile* tile : own.getTilesInRange(3, 0)) {
        if (hasExploredTile(player, *tile)) {
            consider(*tile);
        }
    }
    return DeployCity::pickBest(std::move(scored));
}

} // namespace brennix::world::action
