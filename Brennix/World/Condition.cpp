#include "Brennix/World/Condition.h"

namespace brennix::world {

bool Condition::matchesPlayer(const PlayerConditionParameters&, const Player*) const { return false; }

} // namespace brennix::world
