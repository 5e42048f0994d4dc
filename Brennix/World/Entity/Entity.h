#pragma once

#include "Brennix/World/Entity/UpdateFlag.h"
#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Updatable.h"

namespace brennix::world {

class World;

// Takes a destroyed entity out of the world's update list, unless a temporary scope is open
// (temporaries never joined it). The world object's folder defines it, as it stands above the
// entities.
void leaveUpdateList(World& world, ferun::core::Updatable* updatable);

// Every object of the world with an identity: its id in its manager, its world, and the
// "updated" flag through which a changed entity publishes its kind's Updated message at most
// once per pass of the world's update list. Setters only raise the flag.
class Entity : public ferun::core::Entity, public ferun::core::Updatable {
public:
    explicit Entity(World& world) : world(&world) {}
    // A copy keeps its original's id and world but is in no update list of its own.
    Entity(const Entity& other) = default;
    Entity& operator=(const Entity& other) = default;
    // Leaves the world's update list, so a pass in progress never reaches a freed entity
    // (unless a temporary scope is open: temporaries never joined the list).
    ~Entity() override;

    // Publishes the change and clears the flag; the base only clears.
    virtual void onUpdated();
    void update(double elapsedTime) override;

    void setUpdated() { updated = true; }
    bool isUpdated() const { return static_cast<bool>(updated); }
    // Given by the manager that stores the entity, taken back when it leaves (null).
    void attachUpdateMark(std::uint8_t* mark) { updated.attach(mark); }
    World& getWorld() const { return *world; }

protected:
    UpdateFlag updated;

private:
    World* world;
};

} // namespace brennix::world
