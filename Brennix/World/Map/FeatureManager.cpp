#include "Brennix/World/Map/FeatureManager.h"

namespace brennix::world {

FeatureManager::~FeatureManager() = default;

void FeatureManager::announceRemoval(Feature& entity)
{
    getListeners().send(FeatureRemovedMessage(entity, world));
}

void FeatureManager::processTurn(const Player& player)
{
    // The slots themselves, read again at each id: a feature added by a step is reached too.
    forEach([&player](Feature& feature) {
        if (feature.getPlayer() == &player) {
            feature.processTurn();
        }
    });
}

} // namespace brennix::world
