#include "Brennix/Scene/Overlay/TileMarkers.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/TileMarker.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

namespace brennix::scene::overlay {

TileMarkers::TileMarkers(Overlay& root) : ferun::scene::Container(&root.getGameScene()), root(root)
{
    world::World& world = root.getGameScene().getWorld();
    world.getPlayerManager().getListeners().add(static_cast<world::PlayerListener&>(*this));
    world.getListeners().add(static_cast<world::WorldListener&>(*this));
}

TileMarkers::~TileMarkers()
{
    world::PlayerListener::clearFromListeners();
    world::WorldListener::clearFromListeners();
}

void TileMarkers::onMessage(const world::PlayerUpdatedMessage& message)
{
    const world::Player& player = message.getEntity();
    world::World& world = root.getGameScene().getWorld();
    const world::Player& controlled = world.getControlledPlayer();
    if (!enabled || !player.isAlly(controlled)) {
        return;
    }
    const std::vector<world::Player*> players = world.getPlayerManager().getAll();
    for (auto entry = markers.begin(); entry != markers.end();) {
        const world::Player* marking = nullptr;
        for (const world::Player* other : players) {
            if (other->isAlly(controlled) && other->isTileMarked(*entry->first)) {
                marking = other;
            }
        }
        if (marking != nullptr) {
            entry->second->setTargetColor(marking->getColor());
            ++entry;
        } else {
            entry->second->remove();
            root.getGameScene().addToDeletionQueue(std::move(entry->second));
            entry = markers.erase(entry);
        }
    }
    const world::TileManager& tiles = world.getTileManager();
    for (const std::uint32_t id : player.getMarkedTiles()) {
        const world::Tile* tile = tiles.find(id);
        if (tile != nullptr && markers.count(tile) == 0) {
            markers.emplace(tile, std::make_unique<TileMarker>(root, *tile, player.getColor()));
        }
    }
}

void TileMarkers::onMessage(const world::SendingCreationMessagesCompleteMessage&) { enabled = true; }

void TileMarkers::onMessage(const world::WorldDestroyedMessage&)
{
    markers.clear();
    enabled = false;
}

void TileMarkers::clear() { markers.clear(); }

} // namespace brennix::scene::overlay
