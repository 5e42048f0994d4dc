#include "Brennix/World/Condition/OutpostsCondition.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/WorldQueries.h"

namespace brennix::world {

double OutpostsCondition::countOutposts(const World& world, const Player& player)
{
    double count = 0.0;
    tileManagerOf(world).forEach([&](const Tile& tile) {
        if (tile.getPlayer() == &player) {
            count += 1.0;
        }
    });
    return count;
}

bool OutpostsCondition::matchesCity(const CityConditionParameters& parameters, const Player*) const
{
    return matchesValue(countOutposts(getWorld(), parameters.city->getPlayer()));
}

bool OutpostsCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return matchesValue(countOutposts(getWorld(), *parameters.player));
}

} // namespace brennix::world
