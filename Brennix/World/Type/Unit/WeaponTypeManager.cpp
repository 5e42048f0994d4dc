#include "Brennix/World/Type/Unit/WeaponTypeManager.h"

#include "Brennix/Constants.h"

namespace brennix::world {

WeaponTypeManager::WeaponTypeManager(World& world) : WorldResourceManager<WeaponType>(world, weaponsPrefix) {}

WeaponTypeManager::~WeaponTypeManager() = default;

} // namespace brennix::world
