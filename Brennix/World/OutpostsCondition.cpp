#include "Brennix/World/OutpostsCondition.h"

#include "Brennix/World/City.h"
#include "Brennix/World/ConditionParameters.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/World.h"

namespace brennix::world {

double OutpostsCondition::countOutposts(const World& world, const Player& player)
{
    double count = 0.0;
    world.getTileManager().forEach([&](const Tile& tile) {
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
