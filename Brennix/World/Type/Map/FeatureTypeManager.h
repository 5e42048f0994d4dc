#pragma once

#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The feature types, with an optional fallback type. Its blueprint's one key is "fallback".
class FeatureTypeManager : public WorldResourceManager<FeatureType> {
public:
    explicit FeatureTypeManager(World& world);
    ~FeatureTypeManager() override;
};

} // namespace brennix::world
