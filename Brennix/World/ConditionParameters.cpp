#include "Brennix/World/ConditionParameters.h"

#include "Brennix/World/Condition.h"

namespace brennix::world {

bool ConditionParameters::matches(const Condition&, const Player*) const { return false; }

bool UniversalConditionParameters::matches(const Condition&, const Player*) const { return true; }

const UniversalConditionParameters& UniversalConditionParameters::getInstance()
{
    static const UniversalConditionParameters instance;
    return instance;
}

bool PlayerConditionParameters::matches(const Condition& condition, const Player* askingPlayer) const
{
    return condition.matchesPlayer(*this, askingPlayer);
}

} // namespace brennix::world
