#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace ferun::core {

// Owns the entities of one type, each at the position given by its id. Ids are dense: an entity
// without an id takes the lowest free position, and positions freed by remove are reused, so a
// lookup is one bounds check and one index. No lock: the owner changes it from one thread at a
// time.
template <typename T>
class EntityManager {
    static_assert(std::is_base_of_v<Entity, T>, "entities derive from ferun::core::Entity");

public:
    using Entities = std::vector<std::unique_ptr<T>>;

    EntityManager() = default;
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;
    EntityManager(EntityManager&&) noexcept = default;
    EntityManager& operator=(EntityManager&&) noexcept = default;
    // Entities are destroyed in position order, whatever order the library's vector uses.
    ~EntityManager()
    {
        for (std::unique_ptr<T>& entity : entities) {
            entity.reset();
        }
    }

    // Takes ownership and returns the stored entity. An entity without an id gets the lowest free
    // one; an entity that brings its id (from a save or the host) is stored at that position.
    T* add(std::unique_ptr<T> entity)
    {
        FERUN_ASSERT(entity);
        Entity& base = *entity;
        if (base.id == Entity::noID) {
            for (std::size_t position = 0; position < entities.size(); ++position) {
                if (!entities[position]) {
                    base.id = static_cast<std::uint32_t>(position);
                    entities[position] = std::move(entity);
                    return entities[position].get();
                }
            }
            // Every id up to the cap is taken only if a caller leaks entities; refuse rather than
            // hand out noID as a real id.
            if (entities.size() > limits::maxEntityID) {
                FERUN_THROW("Too many entities.");
            }
            base.id = static_cast<std::uint32_t>(entities.size());
            entities.push_back(std::move(entity));
            return entities.back().get();
        }
        // Ids brought from outside size the vector: bound them before growing it.
        if (base.id > limits::maxEntityID) {
            FERUN_THROW("Entity ID " + toString(base.id) + " exceeds the limit of " +
                        toString(limits::maxEntityID) + ".");
        }
        if (base.id >= entities.size()) {
            entities.resize(std::size_t(base.id) + 1);
        }
        std::unique_ptr<T>& slot = entities[base.id];
        if (slot) {
            FERUN_THROW("Entity already exists.");
        }
        slot = std::move(entity);
        return slot.get();
    }

    T& get(std::uint32_t id) const
    {
        if (id >= entities.size() || !entities[id]) {
            FERUN_THROW("Entity does not exist.");
        }
        return *entities[id];
    }

    // The entity at id, or null for an id out of range or a free position. Silent.
    T* find(std::uint32_t id) const { return id < entities.size() ? entities[id].get() : nullptr; }

    // Takes the entity out of its position; the caller destroys it after announcing the removal.
    // The position stays, empty, for the next entity without an id.
    std::unique_ptr<T> remove(std::uint32_t id)
    {
        if (id >= entities.size()) {
            return nullptr;
        }
        return std::move(entities[id]);
    }

    // One entry per position, null where the position is free.
    std::vector<T*> getAll() const
    {
        std::vector<T*> all(entities.size(), nullptr);
        for (std::size_t position = 0; position < entities.size(); ++position) {
            all[position] = entities[position].get();
        }
        return all;
    }

    // The positions themselves, for owners that walk them (free positions are null).
    const Entities& getEntities() const { return entities; }

protected:
    Entities entities;
};

} // namespace ferun::core
