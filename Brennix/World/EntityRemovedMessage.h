#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

class World;

// An entity of kind E has left its manager and is about to be destroyed. Listeners of L get it
// while the entity is still whole; over the network it travels as the entity's id.
template <typename E, typename L>
class EntityRemovedMessage : public ferun::core::Message<L> {
public:
    EntityRemovedMessage(E& entity, World& world) : entity(entity), world(world) {}

    E& getEntity() const { return entity; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const { packet.encodeEntityID(&entity); }

private:
    E& entity;
    World& world;
};

} // namespace brennix::world
