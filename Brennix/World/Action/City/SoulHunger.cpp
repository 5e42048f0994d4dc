#include "Brennix/World/Action/City/SoulHunger.h"

#include "Brennix/World/Player.h"

namespace brennix::world::action {

double SoulHunger::getScore(const Tile*) const
{
    // A weight that is no number is not greater than anything either.
    return getPlayer().getStrategy().getInfluenceWeight() > 0.25 ? 0.0 : 1.0;
}

} // namespace brennix::world::action
