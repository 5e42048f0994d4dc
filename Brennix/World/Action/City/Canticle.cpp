#include "Brennix/World/Action/City/Canticle.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Traits.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

double Canticle::getScore(const Tile*) const
{
    Player& player = getPlayer();
    const ai::PlayerStrategy& strategy = player.getStrategy();
    if (strategy.getInfluenceWeight() > 0.0) {
        return 0.0;
    }
    for (const Unit* unit : player.getUnits()) {
        if (unit->getTraits().find("Torvaskelandrites/CanticlesOfTheCorvandel") != nullptr &&
            unit->findTile() != nullptr && strategy.getTileData(*unit->findTile()).enemyStrengthNearby > 0.0) {
            return 1.0;
        }
    }
    return 0.0;
}

} // namespace brennix::world::action
