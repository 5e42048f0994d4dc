// How the computer players weigh a technology to research, from the player's strategy.

#include "Brennix/World/AI/ModifiersScore.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Upgrade.h"

#include <algorithm>

namespace brennix::world {

double Technology::getScore() const
{
    const Modifiers& own = upgrade.getStrategyModifiers();
    const auto& unlocks = upgrade.getUnlocks();
    if (own.isEmpty() && unlocks.empty()) {
        return 0.5;
    }
    const ai::PlayerStrategy& strategy = research.getPlayer().getStrategy();
    double best = ai::scoreModifiers(strategy, own).score;
    for (const auto& entry : unlocks) {
        best = std::max(best, ai::scoreModifiers(strategy, entry.second->getStrategyModifiers()).score);
    }
    return best;
}

} // namespace brennix::world
