#include "Brennix/World/Action/City/PurchaseResearch.h"

#include "Brennix/World/Player.h"

namespace brennix::world::action {

double PurchaseResearch::getScore(const Tile*) const
{
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    return strategy.getResearchWeight() - strategy.getInfluenceWeight();
}

} // namespace brennix::world::action
