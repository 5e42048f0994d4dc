#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

class World;

// An entity of kind E was added to the world, or changed; listeners of L hear it while the
// entity is whole. Over the network each travels as the entity's id, its state following in the
// entity's own record.
template <typename E, typename L>
class EntityAddedMessage : public ferun::core::Message<L> {
public:
    EntityAddedMessage(E& entity, World& world) : entity(entity), world(world) {}

    E& getEntity() const { return entity; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const { packet.encodeEntityID(&entity); }

private:
    E& entity;
    World& world;
};

template <typename E, typename L>
class EntityUpdatedMessage : public ferun::core::Message<L> {
public:
    EntityUpdatedMessage(E& entity, World& world) : entity(entity), world(world) {}

    E& getEntity() const { return entity; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const { packet.encodeEntityID(&entity); }

private:
    E& entity;
    World& world;
};

} // namespace brennix::world
