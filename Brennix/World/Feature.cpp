#include "Brennix/World/Feature.h"

#include "Brennix/World/FeatureManager.h"
#include "Brennix/World/World.h"

namespace brennix::world {

Feature::Feature(World& world, const FeatureType* type, Player* player, double duration)
    : Entity(world), duration(duration), player(player), type(type)
{
}

void Feature::processTurn()
{
    if (duration > 0.0) {
        ++age;
        if (static_cast<double>(age) >= duration) {
            getWorld().getFeatureManager().remove(*this);
        } else {
            updated = true;
        }
    }
    if (exploreCooldown > 0.0) {
        exploreCooldown -= 1.0;
        if (exploreCooldown == 0.0) {
            // A unit standing on the tile explores it again at once, once tiles exist.
            explored = false;
        }
        updated = true;
    }
}

} // namespace brennix::world
