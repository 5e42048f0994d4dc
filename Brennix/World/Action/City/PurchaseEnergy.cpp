#include "Brennix/World/Action/City/PurchaseEnergy.h"

#include "Brennix/World/Player.h"

namespace brennix::world::action {

double PurchaseEnergy::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getEnergyWeight() - strategy.getInfluenceWeight();
}

} // namespace brennix::world::action
