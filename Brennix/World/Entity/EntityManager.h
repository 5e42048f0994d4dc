#pragma once

#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Entity/UpdateMarks.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Updatable.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace brennix::world {

// A kind whose update is the entity's own: it publishes the entity's change and does nothing else.
// Checked on the kind a manager holds; no kind derived from those has an update of its own.
template <typename Kind>
constexpr bool keepsEntityUpdate = std::is_same_v<decltype(&Kind::update), void (Entity::*)(double)>;

// The world's store of one kind of entity: the engine's id-indexed vector, plus removal that
// waits for the manager's update, so nothing disappears in the middle of a world step. An
// entity queued for removal stays reachable by id until the update takes it out, announces it
// to the kind's listeners and destroys it.
template <typename T>
class EntityManager : public ferun::core::EntityManager<T>, public ferun::core::Updatable {
public:
    EntityManager() = default;
    // The entities go (in id order, as the engine's store would) while their marks still exist:
    // an entity that goes may raise another's flag.
    ~EntityManager() override
    {
        for (std::uint32_t id = 0; id < getAllocatedSize(); ++id) {
            ferun::core::EntityManager<T>::remove(id).reset();
        }
    }

    // Queues the entity; nothing else happens until update. Queuing it again before then
    // changes nothing (a unit removed by its own order and by its transport's goes once).
    void remove(T& entity)
    {
        if (queued.insert(&entity).second) {
            removalList.push_back(Removal{&entity, entity.getID()});
        }
    }

    // Takes the entity out at once without announcing it (the owner that removes it this way
    // announces and destroys it itself).
    std::unique_ptr<T> take(std::uint32_t id)
    {
        std::unique_ptr<T> entity = ferun::core::EntityManager<T>::remove(id);
        if (entity != nullptr) {
            queued.erase(entity.get());
        }
        return entity;
    }

    bool isQueuedForRemoval(const T& entity) const { return queued.count(const_cast<T*>(&entity)) != 0; }

    // A copy of the slots (same length, empty slots null), for steps that additions during the
    // step must not disturb.
    std::vector<T*> getEntities() const { return this->getAll(); }

    // The removal pass. The list is read again on every round, so entities that listeners queue
    // during the pass go in the same pass.
    void update(double) override { processRemovals(); }

    // Calls the function for every entity in id order. The slot is read again at each index, so
    // the walk survives additions (the vector may grow) and never reaches a freed entity.
    template <typename Function>
    void forEach(Function function) const
    {
        for (std::uint32_t id = 0; id < this->getAllocatedSize(); ++id) {
            if (T* entity = this->find(id)) {
                function(*entity);
            }
        }
    }

    std::size_t getAllocatedSize() const { return ferun::core::EntityManager<T>::getEntities().size(); }

    // Announces the removal of every stored entity with the kind's removal message, in id order,
    // leaving them stored (the world announces a whole game's removal before deleting any of it).
    void announceAll()
    {
        forEach([this](T& entity) { announceRemoval(entity); });
    }

    // Deletes every entity in id order without a message and forgets the removal queue and the
    // free ids: the next entity gets id 0 again.
    void clearEntities()
    {
        for (std::uint32_t id = 0; id < getAllocatedSize(); ++id) {
            take(id).reset();
        }
        clearRemovals();
        static_cast<ferun::core::EntityManager<T>&>(*this) = ferun::core::EntityManager<T>();
    }
    std::size_t getRemovalCount() const { return removalList.size() - removalCursor; }

    // The raise marks of the entities whose update only publishes their change, by id (none are
    // kept for other kinds).
    UpdateMarks& getUpdateMarks() { return updateMarks; }

protected:
    void onStored(T& entity) override
    {
        if constexpr (keepsEntityUpdate<T>) {
            entity.attachUpdateMark(updateMarks.join(entity.getID(), entity.isUpdated()));
        }
    }
    void onLeft(T& entity) override
    {
        if constexpr (keepsEntityUpdate<T>) {
            entity.attachUpdateMark(nullptr);
        }
    }

    // Sends the kind's removal message; the entity is still whole but no longer stored.
    virtual void announceRemoval(T& entity) { static_cast<void>(entity); }

    void processRemovals()
    {
        while (removalCursor < removalList.size()) {
            const Removal removal = removalList[removalCursor++];
            queued.erase(removal.entity);
            // Taken out another way meanwhile (and maybe freed): the id it was queued under no
            // longer holds it. The entity itself is not touched before that test.
            if (this->find(removal.id) != removal.entity) {
                continue;
            }
            std::unique_ptr<T> owned = ferun::core::EntityManager<T>::remove(removal.id);
            announceRemoval(*owned);
            owned.reset();
        }
        clearRemovals();
    }

    // Forgets the queue without removing anything.
    void clearRemovals()
    {
        removalList.clear();
        queued.clear();
        removalCursor = 0;
    }

private:
    struct Removal {
        T* entity;
        std::uint32_t id;
    };

    std::vector<Removal> removalList;
    // Membership only, never walked: its order reaches nothing.
    std::unordered_set<T*> queued;
    std::uint32_t removalCursor = 0;
    UpdateMarks updateMarks;
};

// The manager's entity of the id, for the marked entries of the world's update list.
template <typename Kind>
Entity* findPlainEntity(const void* manager, std::uint32_t id)
{
    return static_cast<const ferun::core::EntityManager<Kind>*>(manager)->find(id);
}

// The manager's entities in id order, then the manager. Entities whose update only publishes
// their change are one entry, walked through the manager's raise marks; others are read straight
// from the slots (nothing is added meanwhile).
template <typename Kind, typename List>
void appendUpdatables(EntityManager<Kind>& manager, List& list)
{
    using Entry = typename List::value_type;
    if constexpr (keepsEntityUpdate<Kind>) {
        UpdateMarks& marks = manager.getUpdateMarks();
        marks.startPass();
        Entry entry;
        entry.marks = &marks;
        entry.manager = static_cast<const ferun::core::EntityManager<Kind>*>(&manager);
        entry.find = &findPlainEntity<Kind>;
        entry.end = static_cast<std::uint32_t>(manager.getAllocatedSize());
        list.push_back(entry);
    } else {
        for (const std::unique_ptr<Kind>& slot : static_cast<const ferun::core::EntityManager<Kind>&>(manager).getEntities()) {
            if (Kind* entity = slot.get()) {
                Entry entry;
                entry.updatable = static_cast<ferun::core::Updatable*>(entity);
                list.push_back(entry);
            }
        }
    }
    Entry self;
    self.updatable = static_cast<ferun::core::Updatable*>(&manager);
    list.push_back(self);
}

} // namespace brennix::world
