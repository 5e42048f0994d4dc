#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <type_traits>
#include <vector>

namespace ferun::core {

// Owns the entities of one type, each at the position given by its id. Ids are dense: an entity
// without an id takes the lowest free position, and positions freed by remove are reused, so a
// lookup is one bounds check and one index. The free positions wait in a min-heap, so adding and
// removing cost O(log n) and a map of hundreds of thousands of tiles and features loads in
// near-linear time. No lock: the owner changes it from one thread at a time.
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
    virtual ~EntityManager()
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
            // The heap may hold positions an entity with its own id has taken since: drop them.
            while (!freeIDs.empty()) {
                const std::uint32_t position = freeIDs.top();
                freeIDs.pop();
                queued[position] = false;
                if (!entities[position]) {
                    base.id = position;
                    entities[position] = std::move(entity);
                    onStored(*entities[position]);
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
            queued.push_back(false);
            onStored(*entities.back());
            return entities.back().get();
        }
        // Ids brought from outside size the vector: bound them before growing it.
        if (base.id > limits::maxEntityID) {
            FERUN_THROW("Entity ID " + toString(base.id) + " exceeds the limit of " +
                        toString(limits::maxEntityID) + ".");
        }
        if (base.id >= entities.size()) {
            const auto first = static_cast<std::uint32_t>(entities.size());
            entities.resize(std::size_t(base.id) + 1);
            queued.resize(std::size_t(base.id) + 1, false);
            for (std::uint32_t position = first; position < base.id; ++position) {
                markFree(position);
            }
        }
        std::unique_ptr<T>& slot = entities[base.id];
        if (slot) {
            FERUN_THROW("Entity already exists.");
        }
        slot = std::move(entity);
        onStored(*slot);
        return slot.get();
    }

    // Stores an entity under the id a stream gave it (a save, the host); the same bounds and
    // checks as an entity that brings its own id.
    T* add(std::unique_ptr<T> entity, std::uint32_t id)
    {
        FERUN_ASSERT(entity);
        FERUN_ASSERT(id != Entity::noID);
        static_cast<Entity&>(*entity).id = id;
        return add(std::move(entity));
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
        if (id >= entities.size() || !entities[id]) {
            return nullptr;
        }
        markFree(id);
        std::unique_ptr<T> taken = std::move(entities[id]);
        onLeft(*taken);
        return taken;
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
    // Told when an entity has taken its position (with its id set), and when remove has taken it
    // out (still whole, before the caller gets it). Not told when the manager itself goes.
    virtual void onStored(T& entity) { static_cast<void>(entity); }
    virtual void onLeft(T& entity) { static_cast<void>(entity); }

private:
    void markFree(std::uint32_t position)
    {
        if (!queued[position]) {
            queued[position] = true;
            freeIDs.push(position);
        }
    }

    // Free positions, lowest on top. A position is queued at most once (queued), so the heap
    // never outgrows the vector, however often entities come and go at the same id.
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> freeIDs;
    std::vector<bool> queued;
    Entities entities;
};

} // namespace ferun::core
