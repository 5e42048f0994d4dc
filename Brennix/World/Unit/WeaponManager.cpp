#include "Brennix/World/Unit/WeaponManager.h"

namespace brennix::world {

WeaponManager::~WeaponManager() = default;

void WeaponManager::announceRemoval(Weapon& entity) { getListeners().send(WeaponRemovedMessage(entity, world)); }

} // namespace brennix::world
