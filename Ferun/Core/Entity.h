#pragma once

#include <cstdint>

namespace ferun::core {

template <typename T>
class EntityManager;

// An object that others, saves and network messages refer to by a small number, its id.
// The id is the entity's position in its manager, so a reference resolves by indexing.
class Entity {
public:
    // All bits set: the entity has not been given an id yet.
    static constexpr std::uint32_t noID = 0xFFFFFFFFu;

    Entity() = default;
    // An entity that brings its id: one loaded from a save or recreated from the host's message,
    // or a visual object that takes the id of the world entity it shows.
    explicit Entity(std::uint32_t id) : id(id) {}
    // A copy keeps the id of its original.
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;
    virtual ~Entity();

    std::uint32_t getID() const { return id; }

private:
    template <typename T>
    friend class EntityManager;

    std::uint32_t id = noID;
};

} // namespace ferun::core
