#include "Brennix/World/Type/City/BuildingTypeManager.h"

#include "Brennix/Constants.h"

namespace brennix::world {

BuildingTypeManager::BuildingTypeManager(World& world) : WorldResourceManager<BuildingType>(world, buildingsPrefix) {}

BuildingTypeManager::~BuildingTypeManager() = default;

} // namespace brennix::world
