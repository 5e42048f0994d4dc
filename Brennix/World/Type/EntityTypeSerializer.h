#pragma once

#include <memory>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class World;

// How an entity manager's entities are written and re-created in the first pass of a save or a
// world sent to a client: what comes before each entity's id (nothing, or the name of the
// template it was copied from) and how the entity is made again from it.
template <typename T>
class EntityTypeSerializer {
public:
    virtual ~EntityTypeSerializer() = default;
    // A new, unregistered entity; may throw for a template name nobody knows.
    virtual std::unique_ptr<T> create(ferun::core::Packet& packet, World& world) const = 0;
    virtual void writeType(ferun::core::Packet& packet, const T& entity) const = 0;
};

// Entities made from the world alone: nothing is written before the id.
template <typename T>
class DefaultEntityTypeSerializer : public EntityTypeSerializer<T> {
public:
    std::unique_ptr<T> create(ferun::core::Packet&, World& world) const override { return std::make_unique<T>(world); }
    void writeType(ferun::core::Packet&, const T&) const override {}
};

} // namespace brennix::world
