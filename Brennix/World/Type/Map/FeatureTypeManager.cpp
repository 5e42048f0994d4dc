#include "Brennix/World/Type/Map/FeatureTypeManager.h"

#include "Brennix/Constants.h"

namespace brennix::world {

FeatureTypeManager::FeatureTypeManager(World& world) : WorldResourceManager<FeatureType>(world, featuresPrefix) {}

FeatureTypeManager::~FeatureTypeManager() = default;

} // namespace brennix::world
