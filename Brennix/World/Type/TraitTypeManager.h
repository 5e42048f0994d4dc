#pragma once

#include "Brennix/World/Type/TraitType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The trait types, with an optional fallback type. Its blueprint's one key is "fallback".
class TraitTypeManager : public WorldResourceManager<TraitType> {
public:
    explicit TraitTypeManager(World& world);
    ~TraitTypeManager() override;
};

} // namespace brennix::world
