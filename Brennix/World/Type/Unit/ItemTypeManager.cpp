#include "Brennix/World/Type/Unit/ItemTypeManager.h"

#include "Brennix/Constants.h"

namespace brennix::world {

ItemTypeManager::ItemTypeManager(World& world) : WorldResourceManager<ItemType>(world, itemsPrefix) {}

ItemTypeManager::~ItemTypeManager() = default;

} // namespace brennix::world
