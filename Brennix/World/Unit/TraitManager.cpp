#include "Brennix/World/Unit/TraitManager.h"

namespace brennix::world {

TraitManager::~TraitManager() = default;

void TraitManager::announceRemoval(Trait& entity)
{
    getListeners().send(TraitRemovedMessage(entity, world));
}

void TraitManager::processTurn(const Player& player)
{
    // The traits as they were before the step: one added during it waits for the next turn.
    // Before the count-down the holders apply the per-turn modifiers of their active traits of
    // this player; that step joins with the trait holders.
    for (Trait* trait : getEntities()) {
        if (trait != nullptr && trait->getSourcePlayer() == &player) {
            trait->processTurn();
        }
    }
}

} // namespace brennix::world
