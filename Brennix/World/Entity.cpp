#include "Brennix/World/Entity.h"

#include "Brennix/World/World.h"

namespace brennix::world {

Entity::~Entity()
{
    if (!world->isTemporary()) {
        world->removeUpdatable(this);
    }
}

void Entity::onUpdated() { updated = false; }

void Entity::update(double)
{
    if (updated) {
        onUpdated();
    }
}

} // namespace brennix::world
