#include "Brennix/World/Entity/Entity.h"

namespace brennix::world {

Entity::~Entity() { leaveUpdateList(*world, this); }

void Entity::onUpdated() { updated = false; }

void Entity::update(double)
{
    if (updated) {
        onUpdated();
    }
}

} // namespace brennix::world
