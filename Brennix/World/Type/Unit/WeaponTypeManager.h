#pragma once

#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The weapon types, with an optional fallback type. Its blueprint's one key is "fallback".
class WeaponTypeManager : public WorldResourceManager<WeaponType> {
public:
    explicit WeaponTypeManager(World& world);
    ~WeaponTypeManager() override;
};

} // namespace brennix::world
