#include "Brennix/World/AI/LevelUpAgent.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace brennix::world::ai {

action::Action* LevelUpAgent::choose(const Unit& unit)
{
    std::vector<std::pair<action::Action*, std::int64_t>> weighted;
    std::int64_t total = 0;
    for (action::Action* action : unit.getActions().getActions()) {
        if (action == nullptr || !action->canIncreaseRank()) {
            continue;
        }
        const double priority = action->getLevelUpPriority() * 100.0 + 1.0;
        // A priority that is no number, or below what a weight can hold, weighs nothing.
        const std::int64_t weight =
            std::isfinite(priority) ? static_cast<std::int64_t>(std::clamp(priority, -2147483648.0, 2147483647.0)) : 0;
        if (weight > 0) {
            weighted.emplace_back(action, weight);
            total += weight;
        }
    }
    if (total <= 0) {
        return nullptr;
    }
    const std::int64_t drawn = ferun::core::Random::getInt(std::int64_t{0}, total - 1);
    std::int64_t sum = 0;
    for (const auto& [action, weight] : weighted) {
        sum += weight;
        if (sum > drawn) {
            return action;
        }
    }
    return nullptr;
}

bool LevelUpAgent::isEligible(const Unit& unit) const { return unit.isHero() && unit.getAvailableLevelUps() != 0; }

void LevelUpAgent::processUnit(Unit& unit)
{
    if (action::Action* action = choose(unit)) {
        std::lock_guard<std::mutex> lock(mutex);
        chosen.push_back(action);
    }
}

void LevelUpAgent::apply()
{
    std::sort(chosen.begin(), chosen.end(), [](const action::Action* left, const action::Action* right) {
        return left->getID() < right->getID();
    });
    for (action::Action* action : chosen) {
        action->setRank(action->getRank() + 1);
    }
    chosen.clear();
}

void LevelUpAgent::reset()
{
    UnitAgent::reset();
    chosen.clear();
}

} // namespace brennix::world::ai
