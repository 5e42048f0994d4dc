#pragma once

#include "Brennix/World/Entity/EntityMessage.h"

namespace brennix::world {

// An entity of kind E has left its manager and is about to be destroyed. Listeners of L get it
// while the entity is still whole; over the network it travels as the entity's id, and the
// receiver takes the entity out, announces it and destroys it.
template <typename E, typename L>
class EntityRemovedMessage : public EntityMessage<E, L> {
public:
    using EntityMessage<E, L>::EntityMessage;
};

template <typename E, typename L>
class ActorRemovedMessage : public EntityRemovedMessage<E, L> {
public:
    using EntityRemovedMessage<E, L>::EntityRemovedMessage;
};

} // namespace brennix::world
