#include "Brennix/World/Effect/AddRandomBoonOfEclipseEffect.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Condition/UnitConditions.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/WeightedChoices.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Random.h"

#include <cstring>

namespace brennix::world {

void AddRandomBoonOfEclipseEffect::affect(Unit& unit, const ModifierParameters& parameters) const
{
    World& world = getWorld();
    WeightedChoices<std::string> choices;
    for (const char* boon : UnitConditions::getBoons()) {
        if (std::strcmp(boon, UnitConditions::skippedBoon) == 0) {
            continue;
        }
        const Player& player = unit.getPlayer();
        if (upgradesOf(player).contains(upgradeManagerOf(world).get(boon, true)) &&
            unit.getTraits().find(boon) == nullptr) {
            choices.setWeight(boon, 100);
        }
    }
    if (choices.getSum() == 0) {
        return;
    }
    const std::int32_t roll = ferun::core::Random::getInt(std::int32_t(0), choices.getSum() - 1);
    std::int32_t sum = 0;
    for (const auto& [name, weight] : choices.getWeights()) {
        sum += weight;
        if (sum > roll) {
            unit.getTraits().add(makeTrait(traitTypeManagerOf(world).get(name, true), parameters));
            return;
        }
    }
}

std::string AddRandomBoonOfEclipseEffect::getDescription(const ModifierParameters&) const { return {}; }

} // namespace brennix::world
