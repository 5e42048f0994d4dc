#include "Brennix/World/Unit/ItemManager.h"

#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Itemizable.h"

namespace brennix::world {

ItemManager::~ItemManager() = default;

void ItemManager::announceRemoval(Item& entity)
{
    getListeners().send(ItemRemovedMessage(entity, world));
}

void ItemManager::processTurn(const Player& player)
{
    for (Item* item : getEntities()) {
        if (item != nullptr && item->getHolder() != nullptr && &item->getHolder()->getHoldingActor().getPlayer() == &player) {
            item->processTurn();
        }
    }
}

} // namespace brennix::world
