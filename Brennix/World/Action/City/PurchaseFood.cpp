#include "Brennix/World/Action/City/PurchaseFood.h"

#include "Brennix/World/Player.h"

namespace brennix::world::action {

double PurchaseFood::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getFoodWeight() - strategy.getInfluenceWeight();
}

} // namespace brennix::world::action
