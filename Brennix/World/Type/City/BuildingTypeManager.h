#pragma once

#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The building types, with an optional fallback type. Its blueprint's one key is "fallback".
class BuildingTypeManager : public WorldResourceManager<BuildingType> {
public:
    explicit BuildingTypeManager(World& world);
    ~BuildingTypeManager() override;
};

} // namespace brennix::world
