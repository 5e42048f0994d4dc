#pragma once

#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

// The weapons of every unit, with their ids. The units own the lists that name them: a unit
// registers each weapon it makes from its type (add gives it its id) and takes its weapons out
// again, each announced with WeaponRemovedMessage, when it is destroyed or rearmed for another
// type. A weapon queued with remove goes at the next update, announced the same way.
class WeaponManager : public EntityManager<Weapon>, public ferun::core::Listenable<WeaponListener> {
public:
    explicit WeaponManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~WeaponManager() override;

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Weapon& entity) override;

private:
    World& world;
};

} // namespace brennix::world
