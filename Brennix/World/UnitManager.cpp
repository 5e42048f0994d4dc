#include "Brennix/World/UnitManager.h"

namespace brennix::world {

UnitManager::~UnitManager() = default;

void UnitManager::announceRemoval(Unit& entity) { getListeners().send(UnitRemovedMessage(entity, world)); }

} // namespace brennix::world
