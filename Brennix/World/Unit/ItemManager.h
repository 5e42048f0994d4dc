#pragma once

#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

class Player;

// The items of the world. A carried item's actions count their cool-downs down in the turn of the holder's player; items nobody carries wait.
// Removals wait for update, which announces each with ItemRemovedMessage.
class ItemManager : public EntityManager<Item>, public ferun::core::Listenable<ItemListener> {
public:
    explicit ItemManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~ItemManager() override;

    void processTurn(const Player& player);

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Item& entity) override;

private:
    World& world;
};

} // namespace brennix::world
