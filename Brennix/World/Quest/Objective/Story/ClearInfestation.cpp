#include "Brennix/World/Quest/Objective/Story/ClearInfestation.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"

namespace brennix::world::quest::objective {

void ClearInfestation::addToListeners() { getWorld().getFeatureManager().getListeners().add(*this); }

void ClearInfestation::removeFromListeners() { getWorld().getFeatureManager().getListeners().remove(*this); }

std::string ClearInfestation::getDescription() const { return formatDescription(getOwnDescriptionKey(), {"Hive", "0", "1"}); }

void ClearInfestation::processTurn()
{
    // The spawning rhythm of the hive: 3, 2, 1, 3, ... once started.
    if (countdown != 0) {
        countdown = countdown == 1 ? 3 : countdown - 1;
    }
}

void ClearInfestation::start()
{
    World& world = getWorld();
    const Player& player = getPlayer();
    Tile* target = nullptr;
    double best = 0.0;
    world.getTileManager().forEach([&](Tile& tile) {
        if (!player.hasExplored(tile) || tile.getLevel() < 2 || tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
            return;
        }
        const double score = ferun::core::Random::getReal(0.0, 1.0);
        if (score > best) {
            best = score;
            target = &tile;
        }
    });
    FERUN_ASSERT(target);
    FeatureManager& features = world.getFeatureManager();
    const FeatureType& type = world.getFeatureTypeManager().get("Hive", true);
    Feature& hive = *features.add(std::make_unique<Feature>(*target, type, &world.getPlayerManager().getNeutral()));
    hiveID = hive.getID();
    if (world.isLive()) {
        features.getListeners().send(FeatureAddedMessage(hive, world));
    }
    countdown = ferun::core::Random::getInt(2u, 3u);
    Objective::start();
}

void ClearInfestation::onMessage(const FeatureRemovedMessage& message)
{
    const Feature* feature = message.findEntity();
    if (feature == nullptr || hiveID == noFeature || feature->getID() != hiveID) {
        return;
    }
    hiveID = noFeature;
    complete();
}

Feature* ClearInfestation::findHive() const
{
    return hiveID != noFeature ? getWorld().getFeatureManager().find(hiveID) : nullptr;
}

} // namespace brennix::world::quest::objective
