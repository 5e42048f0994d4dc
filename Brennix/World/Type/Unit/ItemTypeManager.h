#pragma once

#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The item types, with an optional fallback type. Its blueprint's one key is "fallback".
class ItemTypeManager : public WorldResourceManager<ItemType> {
public:
    explicit ItemTypeManager(World& world);
    ~ItemTypeManager() override;
};

} // namespace brennix::world
