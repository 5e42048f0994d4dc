#include "Brennix/World/World.h"

namespace brennix::world {

World::World(Application* application) : application(application) {}

World::~World() = default;

} // namespace brennix::world
