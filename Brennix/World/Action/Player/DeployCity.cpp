#include "Brennix/World/Action/Player/DeployCity.h"

#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brennix::world::action {

DeployCity::DeployCity(World& world) : Action(world), deployData(std::make_shared<Data>())
{
    data->costScalesWithCities = false;
    data->durationInSeconds = 60.0;
    data->selectableTarget = true;
}

DeployCity::DeployCity(const DeployCity& other) = default;

DeployCity::~DeployCity() = default;

void DeployCity::deserializeNode(const Node& node)
{
    if (node.first == "minCityDistance") {
        deployData->minCityDistance = readMinCityDistance(node);
    } else {
        Action::deserializeNode(node);
    }
}

std::string DeployCity::getDescription() const
{
    return formatDescription(*this, deployData->minCityDistance, factionOf(getPlayer()));
}

bool DeployCity::isExhausted() const
{
    const Actor* actor = findActor();
    if (actor != nullptr && actor->findPlayer() != nullptr && hasPlayerLost(*actor->findPlayer())) {
        return true;
    }
    return Action::isExhausted();
}

bool DeployCity::isValid(const Tile* target) const
{
    FERUN_ASSERT(target);
    Player& player = getPlayer();
    if (!hasFreeSlotsForCity(*target, player) || target->getCity() != nullptr || target->getUnit() != nullptr ||
        !seesTile(player, *target)) {
        return false;
    }
    return isFarFromCityCentres(*target, deployData->minCityDistance);
}

std::string DeployCity::getTileRefusal(const Tile& target) const
{
    Player& player = getPlayer();
    const char* key = nullptr;
    if (!hasFreeSlotsForCity(target, player)) {
        key = "GUI/NoRoomForCity";
    } else if (target.getCity() != nullptr) {
        key = "GUI/TileHasCity";
    } else if (target.getUnit() != nullptr) {
        key = "GUI/TileOccupied";
    } else if (!seesTile(player, target)) {
        key = "GUI/TileNotInSight";
    } else if (!isFarFromCityCentres(target, deployData->minCityDistance)) {
        return formatText("GUI/TooCloseToCity", std::to_string(deployData->minCityDistance - 1));
    } else {
        return {};
    }
    return languageOf(getWorld()).get(key, true);
}

double DeployCity::getScore(const Tile* target) const
{
    FERUN_ASSERT(target);
    Player& player = getPlayer();
    return scoreSite(getCitySiteScore(*target, player), *target, player);
}

double DeployCity::scoreSite(double site, const Tile& target, const Player& player)
{
    if (site < 0.25) {
        return 0.0;
    }
    return getDistanceFactor(getStartDistance(target, player)) * site;
}

std::uint32_t DeployCity::getStartDistance(const Tile& target, const Player& player)
{
    // A player without a start tile (a seat that joined a running game) scores as if the tile
    // were its start.
    const Tile* start = startTileOf(player);
    return start != nullptr ? start->getDistance(target) : 0;
}

double DeployCity::getDistanceFactor(std::uint32_t distance) { return std::pow(0.9, static_cast<double>(distance) * 0.0625); }

void DeployCity::end()
{
    Actor& actor = getActor();
    Tile* target = actor.getCurrentOrder().target;
    // The tile may have been taken or filled since the order was given: then the order ends
    // without a city.
    if (target != nullptr && isValid(target)) {
        foundCity(actor.getPlayer(), *target);
    }
    actor.endOrder();
    invalidateVisibilityOfAllPlayers(actor.getPlayer());
}

std::vector<Tile*> DeployCity::getSuggestedTargets() const { return pickBest(getScoredSites()); }

std::vector<std::pair<double, Tile*>> DeployCity::getScoredSites() const
{
    Player& player = getPlayer();
    const TileManager& tiles = tileManagerOf(getWorld());
    // A human's sites are scored on the spot, from one survey of the map on the world's workers;
    // a computer player's were kept by its strategy. The fall-off of each distance from the start
    // is worked out once per pass.
    std::vector<double> surveyed;
    if (!isComputerPlayer(player)) {
        surveyed = CitySiteSurvey(player, tiles, threadPoolOf(getWorld())).scoreExplored();
    }
    std::vector<double> factors;
    std::vector<std::pair<double, Tile*>> scored;
    tiles.forEach([&](Tile& tile) {
        if (!hasExploredTile(player, tile)) {
            return;
        }
        const double site = isComputerPlayer(player) ? getCitySiteScore(tile, player) : surveyed[tile.getID()];
        if (site < 0.25) {
            return;
        }
        const std::uint32_t distance = getStartDistance(tile, player);
        if (distance >= factors.size()) {
            factors.resize(distance + 1, std::numeric_limits<double>::quiet_NaN());
        }
        if (std::isnan(factors[distance])) {
            factors[distance] = getDistanceFactor(distance);
        }
        const double score = factors[distance] * site;
        if (score > 0.0) {
            scored.emplace_back(score, &tile);
        }
    });
    return scored;
}

// -- Siting rules --

std::int32_t DeployCity::readMinCityDistance(const Node& node)
{
    const auto distance = readValue<std::int32_t>(node.second);
    if (distance < 1 || distance > 9) {
        FERUN_THROW("Invalid minCityDistance " + ferun::core::toString(distance) + ": it must be 1 to 9.");
    }
    return distance;
}

bool DeployCity::hasFreeSlotsForCity(const Tile& tile, Player& player)
{
    const auto free = static_cast<std::int64_t>(tile.getBuildingSlots(&player)) -
                      static_cast<std::int64_t>(tile.getUsedBuildingSlots());
    return free >= 2;
}

bool DeployCity::isFarFromCityCentres(const Tile& tile, std::int32_t minCityDistance)
{
    const auto range = static_cast<std::uint32_t>(std::max(minCityDistance - 1, 0));
    if (range == 0) {
        return true;
    }
    const std::vector<Tile*>& around = tile.getNeighborsInRangeCached(range);
    return std::none_of(around.begin(), around.end(), [](const Tile* near) {
        const City* city = near->getCity();
        return city != nullptr && &city->getTile() == near;
    });
}

std::vector<Tile*> DeployCity::pickBest(std::vector<std::pair<double, Tile*>> scored)
{
    // Tile ids are unique, so the order is total and only the first two need to be in place.
    const auto count = std::min<std::size_t>(scored.size(), 2);
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(count), scored.end(),
                      [](const auto& a, const auto& b) {
                          if (a.first != b.first) {
                              return a.first > b.first;
                          }
                          return a.second->getID() < b.second->getID();
                      });
    std::vector<Tile*> best;
    for (std::size_t i = 0; i < count; ++i) {
        best.push_back(scored[i].second);
    }
    return best;
}

std::string DeployCity::formatDescription(const Action& action, std::int32_t minCityDistance, const Faction& faction)
{
    const std::string key = "Actions/" + action.getData().baseName + "Description";
    const std::string& text = languageOf(action.getWorld()).get(key, true);
    // Subtracted from zero rather than negated: a faction whose cities cost nothing reads "0",
    // where the negation of zero would read "-0".
    const double loyalty = 0.0 - faction.getCityType().getAttributeValue<attribute::LoyaltyPerCity>();
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        format % (minCityDistance - 1) % loyalty;
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Format text \"" + key + "\" is invalid: " + error.what());
        return text;
    }
}

void DeployCity::foundCity(Player& player, Tile& tile)
{
    City& city = *cityManagerOf(worldOf(player)).add(std::make_unique<City>(player, tile));
    city.found();
}

} // namespace brennix::world::action
