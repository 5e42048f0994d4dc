#include "Brennix/World/Action/City/PurchaseOre.h"

#include "Brennix/World/Player.h"

namespace brennix::world::action {

double PurchaseOre::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getOreWeight() - strategy.getInfluenceWeight();
}

} // namespace brennix::world::action
