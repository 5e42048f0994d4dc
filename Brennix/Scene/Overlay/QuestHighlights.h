#pragma once

#include "Ferun/Scene/Container.h"

#include <map>
#include <memory>
#include <vector>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

class Overlay;
class TileMarker;

// Yellow markers on the tiles of the active quests, set by the quest list.
class QuestHighlights : public ferun::scene::Container {
public:
    explicit QuestHighlights(Overlay& root);
    ~QuestHighlights() override;

    // Markers of tiles no longer named sink away; tiles newly named get one (a repeated tile
    // one only).
    void set(const std::vector<const world::Tile*>& tiles);
    // Every marker goes at once (the scene tiles are about to go).
    void clear();

    // Keyed by tile; only the markers that have not been removed.
    const std::map<const world::Tile*, std::unique_ptr<TileMarker>>& getMarkers() const { return markers; }

private:
    Overlay& root;
    std::map<const world::Tile*, std::unique_ptr<TileMarker>> markers;
};

} // namespace brennix::scene::overlay
