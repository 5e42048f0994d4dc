#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/World.h"

namespace brennix::world {

TemporaryScope::TemporaryScope(World& world) : world(world) { ++world.temporaryScopes; }

TemporaryScope::~TemporaryScope() { world.closeTemporaryScope(); }

} // namespace brennix::world
