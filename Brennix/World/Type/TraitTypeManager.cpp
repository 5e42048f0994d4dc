#include "Brennix/World/Type/TraitTypeManager.h"

#include "Brennix/Constants.h"

namespace brennix::world {

TraitTypeManager::TraitTypeManager(World& world) : WorldResourceManager<TraitType>(world, traitsPrefix) {}

TraitTypeManager::~TraitTypeManager() = default;

} // namespace brennix::world
