#include "Brennix/World/Action/City/Prayer.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Faction/Upgrades.h"

namespace brennix::world::action {

std::int32_t Prayer::getRank() const
{
    const Actor* actor = findActor();
    if (actor == nullptr || actor->findPlayer() == nullptr) {
        return -1;
    }
    const Modifiers& units = *getTacticData().unitModifiers;
    std::int32_t rank = -1;
    for (Unit* unit : unitsOf(*actor->findPlayer())) {
        const ModifierParameters parameters(*unit);
        if (units.isActive(parameters)) {
            ++rank;
        }
        if (rank >= data->rankMax) {
            break;
        }
    }
    return rank;
}

bool Prayer::isUnlocked() const
{
    return data->requiredUpgrade == nullptr || upgradesOf(getPlayer()).contains(*data->requiredUpgrade);
}

double Prayer::getInfluenceCost(const ModifierParameters& parameters) const
{
    const std::int32_t rank = getRank();
    if (rank < 0) {
        return 0.0;
    }
    const double cost = Tactic::getInfluenceCost(parameters);
    return data->scaleInfluenceCost ? cost * static_cast<double>(rank + 1) : cost;
}

} // namespace brennix::world::action
