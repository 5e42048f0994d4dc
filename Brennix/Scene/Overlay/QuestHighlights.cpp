#include "Brennix/Scene/Overlay/QuestHighlights.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/TileMarker.h"
#include "Brennix/Scene/Scene.h"

#include <algorithm>

namespace brennix::scene::overlay {

QuestHighlights::QuestHighlights(Overlay& root) : ferun::scene::Container(&root.getGameScene()), root(root) {}

QuestHighlights::~QuestHighlights() = default;

void QuestHighlights::set(const std::vector<const world::Tile*>& tiles)
{
    for (auto entry = markers.begin(); entry != markers.end();) {
        if (std::find(tiles.begin(), tiles.end(), entry->first) == tiles.end()) {
            entry->second->remove();
            root.getGameScene().addToDeletionQueue(std::move(entry->second));
            entry = markers.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const world::Tile* tile : tiles) {
        if (tile != nullptr && markers.count(tile) == 0) {
            markers.emplace(tile, std::make_unique<TileMarker>(root, *tile, ferun::core::Vector(1, 1, 0, 1)));
        }
    }
}

void QuestHighlights::clear() { markers.clear(); }

} // namespace brennix::scene::overlay
