// What the parameters read of their world, defined here as the world object stands above them.
#include "Brennix/World/Parameter/ParameterReadings.h"

#include "Brennix/World/Application.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

#include <algorithm>
#include <map>

namespace brennix::world::parameter {

const ferun::core::Configuration& getConfiguration(const World& world) { return world.getConfiguration(); }

std::vector<std::string> getModNames(const World& world) { return world.getApplication().getModNames(); }

int getSerializerPass(const World& world) { return world.getSerializerPass(); }

const ferun::core::Version& getSerializerVersion(const World& world) { return world.getSerializerVersion(); }

bool isAuthoritative(const World& world) { return world.isAuthoritative(); }

std::uint32_t countHumanPlayers(const World& world)
{
    std::uint32_t humans = 0;
    world.getPlayerManager().forEach([&humans](const Player& player) { humans += player.isHuman() ? 1 : 0; });
    return humans;
}

std::pair<std::uint32_t, std::uint32_t> getLargestHumanHoldings(const World& world)
{
    // Per human player by id, so the counts never depend on where the players live in memory.
    std::map<std::uint64_t, std::uint32_t> cities;
    std::map<std::uint64_t, std::uint32_t> units;
    const auto count = [](std::map<std::uint64_t, std::uint32_t>& counts, const Player* owner) {
        if (owner != nullptr && owner->isHuman()) {
            ++counts[static_cast<std::uint64_t>(owner->getID())];
        }
    };
    world.getCityManager().forEach([&](const City& city) { count(cities, city.findPlayer()); });
    world.getUnitManager().forEach([&](const Unit& unit) { count(units, unit.findPlayer()); });
    std::uint32_t largestCities = 0;
    std::uint32_t largestUnits = 0;
    for (const auto& [id, number] : cities) {
        largestCities = std::max(largestCities, number);
    }
    for (const auto& [id, number] : units) {
        largestUnits = std::max(largestUnits, number);
    }
    return {largestCities, largestUnits};
}

ferun::core::Language& getLanguage(const Faction& faction) { return faction.getWorld().getLanguage(); }

std::string getResourceName(const Faction& faction) { return faction.ferun::core::XMLResource::getName(); }

} // namespace brennix::world::parameter
